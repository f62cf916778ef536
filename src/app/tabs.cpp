/*
 * Builds and keeps the ordered tab list of the main window. The constructor creates the fixed
 * lists and their tabs, and setSpamTab inserts or removes the spam tab. addAccountTab and
 * addUserFolderTab append tabs whose lists TabSet owns in dynamicLists_ while the tabs hold raw
 * pointers to them. That is why removeDynamicTabs sends ListsGoing before freeing them and Rebuilt
 * after. applyView and setInformationTabShown only change visibility and then send a Visibility
 * change.
 */
#include "app/tabs.h"

#include <algorithm>

#include "app/app_texts.h"
#include "store/store_layout.h"
#include "text/case.h"
#include "text/name_filters.h"

namespace plumeroc::app {
namespace {

std::vector<std::string> columns(std::initializer_list<std::string_view> captions) {
  return {captions.begin(), captions.end()};
}

// The shown caption starts as the title; a status refresh replaces it later through setCaption.
Tab makeTab(TabKind kind, std::string_view name, std::string_view title, int image = -1) {
  Tab t;
  t.kind = kind;
  t.name = std::string(name);
  t.title = std::string(title);
  t.caption = t.title;
  t.image = image;
  return t;
}

Tab fixedTab(TabKind kind, std::string_view name, std::string_view title, ListModel* list,
             std::string_view folder = {}) {
  Tab t = makeTab(kind, name, title);
  t.list = list;
  t.folder = std::string(folder);
  return t;
}

}  // namespace

std::vector<std::string> messageListColumns() { return columns({"", "ID :", "Date :", "Titre :", "De :", "A :"}); }

// The spam list is built here even while its tab is absent, so setSpamTab only adds or removes the
// Tab that points at it.
TabSet::TabSet()
    : serverListing_("ListView1",
                     columns({"", "Serveur", "Username : ", "Titre :", "De :", "Date : ", "ID :", "Bytes :", "P :"}),
                     8),
      accountSummary_("ListView2", columns({"Serveur", "Username", "Status :", "Il y'a des messages de :"})),
      newMessages_("ListView3", columns({"", "ID :", "Serveur", "Username :", "Date :", "Titre :", "De :", "A :"})),
      outbox_("ListView5", columns({"De : ", "A :", "Titre du message :"})),
      favourites_("ListView4", columns({"", "ID :", "Date :", "Titre :", "De :", "A : "})),
      spamList_(std::string(kSpamListName),
                columns({"Serveur", "De :", "A :", "Titre :", "Date :", "R\xE9""cup\xE9rable ?", "ID ?"})) {
  tabs_.push_back(fixedTab(TabKind::ServerListing, "TabSheet1", texts::kServerListingTab, &serverListing_));
  tabs_.push_back(fixedTab(TabKind::AccountSummary, "TabSheet2", texts::kAccountSummaryTab, &accountSummary_));
  tabs_.push_back(fixedTab(TabKind::NewMessages, "TabSheet3", texts::kNewMessagesTab, &newMessages_));
  tabs_.push_back(fixedTab(TabKind::Outbox, "TabSheet5", texts::kOutboxTab, &outbox_));
  tabs_.push_back(
      fixedTab(TabKind::Favourites, "TabSheet4", texts::kFavouritesTab, &favourites_, store::kFavoritesFolder));
  tabs_.push_back(fixedTab(TabKind::Information, "TabSheet6", texts::kInformationTab, nullptr));
}

bool TabSet::hasSpamTab() const {
  return std::any_of(tabs_.begin(), tabs_.end(), [](const Tab& t) { return t.kind == TabKind::Spam; });
}

void TabSet::setSpamTab(bool present) {
  // Adding a tab that is there, or removing one that is not, does nothing, so the spam tab never
  // appears twice.
  if (present == hasSpamTab()) return;
  if (present) {
    Tab t = fixedTab(TabKind::Spam, kSpamTabName, texts::kSpamTab, &spamList_, store::kSpamFolder);
    // With the six fixed tabs, index 4 is favourites, so spam lands between the outbox and
    // favourites; the min keeps the insert within the vector when fewer tabs exist.
    tabs_.insert(tabs_.begin() + static_cast<std::ptrdiff_t>(std::min(kSpamTabPosition, tabs_.size())), std::move(t));
  } else {
    std::erase_if(tabs_, [](const Tab& t) { return t.kind == TabKind::Spam; });
  }
}

void TabSet::setInformationTabShown(bool shown) {
  // Remembered so that applyView can restore this visibility under the views that show fixed tabs.
  informationShown_ = shown;
  for (auto& t : tabs_)
    if (t.kind == TabKind::Information) t.visible = shown;
  observers_.notify({ChangeKind::Visibility});
}

void TabSet::removeDynamicTabs() {
  // Observers must let go of the account and folder lists here, before dynamicLists_ frees them,
  // or they would keep pointers to freed lists.
  observers_.notify({ChangeKind::ListsGoing});
  std::erase_if(tabs_, [](const Tab& t) { return t.isDynamic(); });
  // Done only after the tabs pointing into these lists are erased.
  dynamicLists_.clear();
  observers_.notify({ChangeKind::Rebuilt});
}

Tab& TabSet::addDynamic(Tab tab) {
  tabs_.push_back(std::move(tab));
  return tabs_.back();
}

Tab& TabSet::addUserFolderTab(const config::UserFolder& folder, std::size_t index) {
  // Each list lives in its own allocation, so the tab's pointer stays valid when dynamicLists_
  // grows.
  auto& list = dynamicLists_.emplace_back(
      std::make_unique<ListModel>(std::string(kFolderListPrefix) + folder.dirName, messageListColumns()));
  Tab t = makeTab(TabKind::UserFolder, std::string(kFolderTabPrefix) + folder.dirName, folder.tabName, 2);
  t.folder = folder.dirName;
  t.index = index;
  t.list = list.get();
  return addDynamic(std::move(t));
}

Tab& TabSet::addAccountTab(const config::Account& account, std::size_t index) {
  const std::string f = text::accountFolderName(account.server, account.user);
  Tab t = makeTab(account.isImap() ? TabKind::ImapAccount : TabKind::Pop3Account, std::string(kAccountTabPrefix) + f,
                  account.name, account.isImap() ? 5 : 7);
  t.folder = f;
  t.index = index;
  if (account.isImap()) {
    // An IMAP tab gets two lists: the stored messages under listName, and the server's messages
    // under listName + "2" with five columns of its own.
    const std::string listName = std::string(kAccountListPrefix) + f + std::string(kImapListSuffix);
    // Its stored messages are listed as every account's are, in the same columns.
    t.list = dynamicLists_.emplace_back(std::make_unique<ListModel>(listName, messageListColumns())).get();
    t.serverList = dynamicLists_
                       .emplace_back(std::make_unique<ListModel>(listName + "2",
                                                                 columns({"", "Date :", "A :", "De :", "Sujet :"})))
                       .get();
  } else {
    t.list = dynamicLists_
                 .emplace_back(std::make_unique<ListModel>(std::string(kAccountListPrefix) + f, messageListColumns()))
                 .get();
  }
  return addDynamic(std::move(t));
}

std::optional<std::size_t> TabSet::indexOf(std::string_view name) const {
  for (std::size_t i = 0; i < tabs_.size(); ++i)
    if (tabs_[i].name == name) return i;
  return std::nullopt;
}

const Tab* TabSet::tabOfFolder(std::string_view folder) const {
  for (const auto& t : tabs_)
    if ((t.isDynamic() || t.kind == TabKind::Favourites) && !t.folder.empty() &&
        text::equalsIgnoreCase(t.folder, folder))
      return &t;
  return nullptr;
}

std::vector<const ListModel*> TabSet::storedMessageLists() const {
  std::vector<const ListModel*> lists;
  for (const auto& t : tabs_)
    if (t.isDynamic() || t.kind == TabKind::Favourites || t.kind == TabKind::Spam) lists.push_back(t.list);
  return lists;
}

// No bounds check: index must be below size().
void TabSet::setCaption(std::size_t index, std::string caption) { tabs_[index].caption = std::move(caption); }

void TabSet::applyView(TabView view) {
  for (auto& t : tabs_) {
    if (t.kind == TabKind::Information) {
      // Hidden by the views that leave out the fixed tabs, never shown by any of them.
      if (view == TabView::AccountsOnly || view == TabView::FoldersOnly)
        t.visible = false;
      else
        t.visible = informationShown_;
      continue;
    }
    switch (view) {
      case TabView::All:
        t.visible = true;
        break;
      case TabView::AccountsOnly:
        t.visible = t.kind == TabKind::Pop3Account || t.kind == TabKind::ImapAccount;
        break;
      case TabView::FoldersOnly:
        t.visible = t.kind == TabKind::UserFolder;
        break;
      case TabView::GeneralOnly:
        // GeneralOnly shows every fixed tab, the spam tab included.
        t.visible = !t.isDynamic();
        break;
    }
  }
  observers_.notify({ChangeKind::Visibility});
}

}  // namespace plumeroc::app
