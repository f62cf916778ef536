#pragma once
// The tabs of the main window and the lists they hold: the fixed tabs (server listing, account
// summary, new messages, outbox, favourites, information, and the spam tab while anti-spam is
// on), then one tab per user folder and one per account, named after what they show:
//   POP3 account  tab "k58i" + F, list "k59i" + F                       (F: account folder name)
//   IMAP account  tab "k58i" + F, lists "k59i" + F + kImapListSuffix and the same + "2"
//   user folder   tab "y58i" + D, list "y59i" + D                       (D: its directory name)
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/list_model.h"
#include "app/observers.h"
#include "config/accounts.h"
#include "config/user_folders.h"

namespace plumeroc::app {

inline constexpr std::string_view kAccountTabPrefix = "k58i";
inline constexpr std::string_view kAccountListPrefix = "k59i";
inline constexpr std::string_view kFolderTabPrefix = "y58i";
inline constexpr std::string_view kFolderListPrefix = "y59i";
inline constexpr std::string_view kImapListSuffix = "IMAPXLKIKIKILEZOKJEI";
inline constexpr std::string_view kSpamTabName = "ANTISPAM";
inline constexpr std::string_view kSpamListName = "AntiSpamlistview";
// Where the spam tab goes among the tabs.
inline constexpr std::size_t kSpamTabPosition = 4;

enum class TabKind {
  ServerListing,
  AccountSummary,
  NewMessages,
  Outbox,
  Favourites,
  Information,
  Spam,
  Pop3Account,
  ImapAccount,
  UserFolder,
};

// The tab views of the "Voir" commands, as stored in line 1 of filtrage.ovt.
enum class TabView { All = 0, AccountsOnly = 1, FoldersOnly = 2, GeneralOnly = 3 };

struct Tab {
  TabKind kind = TabKind::ServerListing;
  std::string name;     // the component name
  std::string title;    // the caption at rest: fixed text, display name or folder tab name
  std::string caption;  // the caption shown (the status refresh adds the counts)
  int image = -1;
  bool visible = true;
  std::string folder;               // the message folder below the data directory, when the tab lists one
  std::size_t index = 0;            // of the account or user folder
  ListModel* list = nullptr;        // the list of messages (an IMAP tab: the stored ones)
  ListModel* serverList = nullptr;  // an IMAP tab's server list

  bool isDynamic() const {
    return kind == TabKind::Pop3Account || kind == TabKind::ImapAccount || kind == TabKind::UserFolder;
  }
};

class TabSet {
 public:
  // ListsGoing comes just before the account and folder lists are destroyed: observers of
  // those lists let go of them then.
  enum class ChangeKind { Rebuilt, Captions, Visibility, ListsGoing };
  struct Change {
    ChangeKind kind;
  };

  TabSet();
  TabSet(const TabSet&) = delete;
  TabSet& operator=(const TabSet&) = delete;

  const std::vector<Tab>& tabs() const { return tabs_; }
  std::size_t size() const { return tabs_.size(); }
  const Tab& operator[](std::size_t i) const { return tabs_[i]; }

  ListModel& serverListing() { return serverListing_; }
  ListModel& accountSummary() { return accountSummary_; }
  ListModel& newMessages() { return newMessages_; }
  ListModel& outbox() { return outbox_; }
  ListModel& favourites() { return favourites_; }
  ListModel& spamList() { return spamList_; }
  const ListModel& serverListing() const { return serverListing_; }
  const ListModel& accountSummary() const { return accountSummary_; }
  const ListModel& newMessages() const { return newMessages_; }
  const ListModel& outbox() const { return outbox_; }
  const ListModel& favourites() const { return favourites_; }
  const ListModel& spamList() const { return spamList_; }

  // The spam tab is there while anti-spam is on. The caller tells the observers (rebuilt()) once
  // what goes with the tab (its list, the tree) is ready.
  bool hasSpamTab() const;
  void setSpamTab(bool present);
  void setInformationTabShown(bool shown);

  bool hasDynamicTabs() const { return !dynamicLists_.empty(); }
  // Removing the dynamic tabs: every "k58i" and "y58i" tab goes, with its lists.
  void removeDynamicTabs();
  Tab& addUserFolderTab(const config::UserFolder& folder, std::size_t index);
  Tab& addAccountTab(const config::Account& account, std::size_t index);

  // Position of the tab with that component name.
  std::optional<std::size_t> indexOf(std::string_view name) const;
  // The tab of a message folder: an account or user folder (the first, case ignored), FAVORIS.
  const Tab* tabOfFolder(std::string_view folder) const;
  // Every list filled from a message folder: accounts' and user folders' lists, favourites, spam.
  std::vector<const ListModel*> storedMessageLists() const;

  void setCaption(std::size_t index, std::string caption);
  // Applies a "Voir" command: hides every tab but all, the account tabs, the user-folder tabs or
  // the fixed ones. The information tab is never shown by it.
  void applyView(TabView view);
  // Tells observers the captions changed (after a status refresh).
  void captionsChanged() { observers_.notify({ChangeKind::Captions}); }
  void rebuilt() { observers_.notify({ChangeKind::Rebuilt}); }

  int subscribe(Observers<Change>::Observer observer) { return observers_.subscribe(std::move(observer)); }
  void unsubscribe(int id) { observers_.unsubscribe(id); }

 private:
  Tab& addDynamic(Tab tab);

  ListModel serverListing_;
  ListModel accountSummary_;
  ListModel newMessages_;
  ListModel outbox_;
  ListModel favourites_;
  ListModel spamList_;
  std::vector<std::unique_ptr<ListModel>> dynamicLists_;
  std::vector<Tab> tabs_;
  bool informationShown_ = true;
  Observers<Change> observers_;
};

// The columns of the message lists (column 0 is the caption column).
std::vector<std::string> messageListColumns();

}  // namespace plumeroc::app
