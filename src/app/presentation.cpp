/*
 * Builds and refreshes what the main window shows, from the configuration and the stored mail: the
 * tabs and their lists, the transfer targets and menus, the folder tree and the status.
 * buildTabsAndLists runs the whole order: old dynamic tabs out, then the spam tab, one tab per
 * user folder and per account, targets and menus, lists filled, view applied and tree rebuilt.
 * Narrower calls redo one part. registerStoredMessage adds an arrival to the catalogue, its
 * folder's list and the new-messages list.
 */
#include "app/presentation.h"

#include <utility>

#include "app/app_texts.h"
#include "app/list_loading.h"
#include "app/message_moves.h"
#include "app/status_refresh.h"
#include "platform/file_io.h"
#include "store/container_mover.h"
#include "store/store_layout.h"
#include "text/case.h"
#include "text/match_list.h"

namespace plumeroc::app {

Presentation::Presentation(std::string dataDir, const config::Configuration& configuration, StoredMail& storedMail,
                           const UserData& userData, ActivityLog& log, UiCallbacks& ui, Clock clock)
    : dataDir_(std::move(dataDir)),
      configuration_(configuration),
      storedMail_(storedMail),
      userData_(userData),
      log_(log),
      ui_(ui),
      clock_(std::move(clock)) {}

void Presentation::buildTabsAndLists() {
  log_.markTrace("Tform1 windcompte");
  // A second build therefore replaces the dynamic tabs of the first instead of adding to them.
  if (tabs_.hasDynamicTabs()) removeDynamicTabs();
  log_.logAndShow(texts::kBuildingTabs);
  const config::Settings& settings = configuration_.settings;
  // Before the tree and the targets are made, so that the tab indices they keep stay true.
  tabs_.setSpamTab(settings.spamFiltering);
  for (std::size_t i = 0; i < configuration_.folders.size(); ++i) {
    const Tab& t = tabs_.addUserFolderTab(configuration_.folders[i], i);
    // A directory is created only for names that isMessageFolderName accepts.
    if (store::isMessageFolderName(t.folder)) platform::ensureDirectory(store::messageFolder(dataDir_, t.folder));
  }
  for (std::size_t i = 0; i < configuration_.accounts.size(); ++i) {
    const Tab& t = tabs_.addAccountTab(configuration_.accounts[i], i);
    if (store::isMessageFolderName(t.folder)) platform::ensureDirectory(store::messageFolder(dataDir_, t.folder));
  }
  // Built only once every tab exists; registerStoredMessage finds an arrival's list through these
  // targets.
  transferTargets_ = transferTargets(tabs_, configuration_.accounts);
  transferMenus_ = transferMenuEntries(transferTargets_);
  fillLists();
  loading_.visible = false;
  tabs_.applyView(viewState_.view);
  rebuildTree();
  tabs_.rebuilt();
}

void Presentation::fillLists() {
  // Each folder is listed once: the listings give the stored-message count (the progress bar's
  // maximum and the clean-up's store size) before any list is filled.
  std::vector<const Tab*> folderTabs;
  // These stay parallel to folderTabs and to containers, so containers[i] belongs to
  // folderTabs[i]. The order is accounts, then user folders, then favourites, whatever order the
  // tabs have.
  std::vector<std::string> folderNames;
  const auto listFolder = [&](const Tab& t) {
    folderTabs.push_back(&t);
    folderNames.push_back(t.folder);
  };
  for (const auto& t : tabs_.tabs())
    if (t.kind == TabKind::Pop3Account || t.kind == TabKind::ImapAccount) listFolder(t);
  for (const auto& t : tabs_.tabs())
    if (t.kind == TabKind::UserFolder) listFolder(t);
  for (const auto& t : tabs_.tabs())
    if (t.kind == TabKind::Favourites) listFolder(t);
  if (store::hasInterruptedMoves(dataDir_)) {  // a crash cut moves short: finished before listing
    // The catalogue is only touched once the database is ready.
    storedMail_.awaitDatabase();
    finishInterruptedMoves(dataDir_, storedMail_.catalog());
  }
  auto containers = folderContainers(dataDir_, folderNames);
  // Before the loading window hears of the progress: the desktop handles events as it repaints
  // that window, and nothing may reach the catalogue while the load runs.
  storedMail_.awaitDatabase();
  std::size_t storedCount = 0;
  for (const auto& c : containers) storedCount += c.size();
  // The count is the sum over all listed folders: 120 containers in an account and 30 in the
  // favourites give 150, the bar's maximum.
  storedMail_.setStoredCount(storedCount);
  loading_.progress.set(0, static_cast<int>(storedCount));

  // The clean-up exceptions apply to these lists; fillSpamList builds its context with no
  // exemptions.
  const text::MatchList exemptions(configuration_.cleanupExceptions);
  ListLoadContext context = listContext(exemptions);
  for (std::size_t i = 0; i < folderTabs.size(); ++i) {
    const Tab& tab = *folderTabs[i];
    if (tab.kind == TabKind::Pop3Account || tab.kind == TabKind::ImapAccount) {
      const config::Account& a = configuration_.accounts[tab.index];
      log_.logAndShow(std::string(texts::kLoadingAccountMails) + a.server + " : " + a.user);
    } else if (tab.kind == TabKind::Favourites) {
      log_.logAndShow(texts::kLoadingFavourites);
    }
    // Each folder's containers are moved in and not used again. Accounts log their server and
    // user, the favourites a fixed text, and user folders nothing.
    fillMessageList(context, *tab.list, std::move(containers[i]), tab.folder);
  }
}

void Presentation::removeDynamicTabs() {
  log_.markTrace("Tform1 Killwind");
  log_.logAndShow(texts::kRemovingTabs);
  transferMenus_.clear();
  // The targets and menus are cleared before the tabs they point into go away.
  transferTargets_.clear();
  tabs_.removeDynamicTabs();
}

void Presentation::updateRetrievalMenus() { retrievalMenus_ = retrievalMenuEntries(configuration_.accounts); }

void Presentation::reloadOutbox() { fillOutboxList(dataDir_, tabs_.outbox(), outboxPaths_); }

ListLoadContext Presentation::listContext(const text::MatchList& exemptions) {
  // The stored count and the clock's time are taken once, so a whole fill uses the same moment.
  return {dataDir_,
          storedMail_.catalog(),
          log_,
          ui_,
          sortDirection_,
          loading_.progress,
          configuration_.settings,
          exemptions,
          userData_.contacts(),
          storedMail_.storedCount(),
          clock_()};
}

void Presentation::fillSpamList() {
  const text::MatchList noExemptions;
  ListLoadContext context = listContext(noExemptions);
  app::fillSpamList(context, tabs_.spamList());
}

void Presentation::setSpamTab(bool present) {
  tabs_.setSpamTab(present);
  if (present)
    fillSpamList();
  else
    tabs_.spamList().clear();
  rebuildTree();
  tabs_.rebuilt();
}

void Presentation::fillAccountSummary() {
  std::vector<ListRow> rows;
  // One row per account: the server as caption, icon -1, the user as first sub-item and three
  // empty ones.
  for (const auto& a : configuration_.accounts) rows.push_back({a.server, -1, {a.user, "", "", ""}});
  tabs_.accountSummary().assign(std::move(rows));
}

void Presentation::sortList(ListModel& list, std::size_t column) {
  sortByHeaderClick(list, column, sortDirection_, log_);
}

void Presentation::setTabView(TabView view) {
  viewState_.view = view;
  tabs_.applyView(view);
}

bool Presentation::hideTreeNode(const std::vector<std::size_t>& path) {
  return app::hideTreeNode(tree_, path, viewState_.hiddenNodes);
}

void Presentation::showAllTreeNodes() {
  // Emptying the hidden set and rebuilding shows every node again.
  viewState_.hiddenNodes.clear();
  rebuildTree();
}

void Presentation::rebuildTree() { tree_ = buildFolderTree(tabs_, viewState_.hiddenNodes); }

bool Presentation::registerStoredMessage(const store::StoredMessage& message, const Arrival& arrival) {
  storedMail_.catalog().add(message);
  ListRow row = messageRowOf(message);
  // The arrival row places the stored row's first two sub-items around the server and user. It
  // adds subject, sender, recipients and reception text, and keeps the message path.
  ListRow arrived{row.caption,
                  row.icon,
                  {row.subItems[0], arrival.server, arrival.user, row.subItems[1], message.subject, message.sender,
                   message.recipients, arrival.receptionText},
                  message.path};
  ListModel* list = nullptr;
  // The folder is matched without regard to case, and the first matching target wins.
  for (const auto& target : transferTargets_)
    if (text::equalsIgnoreCase(target.folder, arrival.folder)) {
      list = target.list;
      break;
    }
  // The message still appears among the new messages without a matching target; the false result
  // then tells the caller it reached no folder list.
  if (list) insertByDate(*list, std::move(row), sortDirection_, log_);
  tabs_.newMessages().append(std::move(arrived));
  return list != nullptr;
}

ListRow Presentation::messageRowOf(const store::StoredMessage& message) const {
  // The clock is read on each call, so every row carries the time it was made.
  return messageRow(message, loadedOnText(clock_()));
}

void Presentation::refreshStatus(std::size_t openReadingWindows) {
  const StatusRefresh refresh = app::refreshStatus(tabs_, configuration_.settings, openReadingWindows);
  // Only the information text and the new-mail icon of the refresh are kept.
  information_ = refresh.information;
  newMailIcon_ = refresh.newMailIcon;
}

}  // namespace plumeroc::app
