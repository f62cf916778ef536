#pragma once
// The main window's contents as data: the tabs and their lists, the folder tree, the menus built
// from the accounts and folders, the view state, the information texts, the new-mail icon, the
// status bar's gauge and the loading window. It fills the lists from the stored mail and shows
// what the transfers store; it reads the configuration, the stored mail and the address book and
// is known by none of them.
#include <cstddef>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "app/activity_log.h"
#include "app/app_state.h"
#include "app/folder_tree.h"
#include "app/list_model.h"
#include "app/menus.h"
#include "app/stored_mail.h"
#include "app/tabs.h"
#include "app/ui_callbacks.h"
#include "app/user_data.h"
#include "app/view_state.h"
#include "config/configuration.h"
#include "store/stored_message.h"
#include "text/column_sort.h"

namespace plumeroc::text {
class MatchList;
}  // namespace plumeroc::text

namespace plumeroc::app {

struct ListLoadContext;

// Where a message the retrieval stored came from and went, beside the message itself.
struct Arrival {
  std::string folder;  // the folder of the data directory it was stored in: its list shows it
  std::string server;  // for the row of the new messages list
  std::string user;
  std::string receptionText;
};

class Presentation {
 public:
  using Clock = std::function<std::time_t()>;

  Presentation(std::string dataDir, const config::Configuration& configuration, StoredMail& storedMail,
               const UserData& userData, ActivityLog& log, UiCallbacks& ui, Clock clock);
  Presentation(const Presentation&) = delete;
  Presentation& operator=(const Presentation&) = delete;

  // Builds the account and folder tabs, the tree, the transfer targets, and fills
  // every list from the store.
  void buildTabsAndLists();
  // Removes the account and folder tabs and the transfer menu entries.
  void removeDynamicTabs();
  // The per-account retrieval entries.
  void updateRetrievalMenus();
  // The outbox list, read again from BOITEENVOI/.
  void reloadOutbox();
  // The spam list, read from SPAM/.
  void fillSpamList();
  // The spam tab added (its list filled) or removed, the tree made again, the tabs told.
  void setSpamTab(bool present);
  // The account summary: one row per account (server, user, three empty cells).
  void fillAccountSummary();
  // A click on a column header of a list.
  void sortList(ListModel& list, std::size_t column);
  // The "Voir" commands.
  void setTabView(TabView view);
  // "Cacher" on the tree node at path (child indices from the roots), and "Revoir tout".
  bool hideTreeNode(const std::vector<std::size_t>& path);
  void showAllTreeNodes();
  // Adds a stored message to the catalogue (unless it has its line already), to the list of its
  // folder (one sorted insert) and to the new messages list. False when no list shows its folder
  // (the line is written all the same).
  bool registerStoredMessage(const store::StoredMessage& message, const Arrival& arrival);
  // The row of an account, user-folder or favourites list for a message, loaded now.
  ListRow messageRowOf(const store::StoredMessage& message) const;
  // The status timer's work: tab captions, information texts and the new-mail icon.
  void refreshStatus(std::size_t openReadingWindows);
  // filtrage.ovt as read at start-up; the tree is made from it by buildTabsAndLists.
  void setViewState(ViewState state) { viewState_ = std::move(state); }

  TabSet& tabs() { return tabs_; }
  const TabSet& tabs() const { return tabs_; }
  const std::vector<std::string>& outboxPaths() const { return outboxPaths_; }
  const std::vector<TreeNode>& folderTree() const { return tree_; }
  const ViewState& viewState() const { return viewState_; }
  const std::vector<MenuEntry>& retrievalMenus() const { return retrievalMenus_; }
  const std::vector<TransferTarget>& transferTargetTable() const { return transferTargets_; }
  const std::vector<MenuEntry>& transferMenus() const { return transferMenus_; }
  const InformationTexts& information() const { return information_; }
  bool newMailIcon() const { return newMailIcon_; }
  Progress& statusProgress() { return statusProgress_; }
  LoadingWindow& loadingWindow() { return loading_; }
  text::ColumnSortDirection& sortDirection() { return sortDirection_; }

 private:
  void fillLists();
  void rebuildTree();
  // What a list filling works with; `exemptions` are the clean-up's.
  ListLoadContext listContext(const text::MatchList& exemptions);

  std::string dataDir_;
  const config::Configuration& configuration_;
  StoredMail& storedMail_;
  const UserData& userData_;
  ActivityLog& log_;
  UiCallbacks& ui_;
  Clock clock_;

  TabSet tabs_;
  std::vector<std::string> outboxPaths_;
  ViewState viewState_;
  std::vector<TreeNode> tree_;
  std::vector<MenuEntry> retrievalMenus_;
  std::vector<TransferTarget> transferTargets_;
  std::vector<MenuEntry> transferMenus_;
  text::ColumnSortDirection sortDirection_;
  InformationTexts information_;
  bool newMailIcon_ = false;
  Progress statusProgress_;
  LoadingWindow loading_;
};

}  // namespace plumeroc::app
