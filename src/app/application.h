#pragma once
// The program's main window without its pixels (`MainWindow`): it owns, on the main thread, what
// every part of the program shares — the configuration, the message catalogue,
// every list of the main window, the log, the operation flags, the task queue, the registries of
// open message windows — and runs the start-up loading, the saves at close and the timers' tick
// handlers. Windows and the web console read its models and call its commands; what it must
// show modally goes through UiCallbacks.
#include <cstddef>
#include <ctime>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/activity_log.h"
#include "app/app_state.h"
#include "app/database_purge_job.h"
#include "app/folder_tree.h"
#include "app/list_model.h"
#include "app/menus.h"
#include "app/message_catalog.h"
#include "app/server_operations.h"
#include "app/tabs.h"
#include "app/ui_callbacks.h"
#include "app/view_state.h"
#include "config/configuration.h"
#include "contacts/agenda.h"
#include "contacts/contact_book.h"
#include "filtering/antispam_lists.h"
#include "filtering/filter_rules.h"
#include "filtering/reply_templates.h"
#include "platform/main_thread.h"
#include "platform/program_paths.h"
#include "store/left_on_server.h"
#include "store/stored_message.h"
#include "text/column_sort.h"

namespace plumeroc::app {

// Where a message the retrieval stored came from and went, beside the message itself.
struct Arrival {
  std::string folder;  // the folder of the data directory it was stored in: its list shows it
  std::string server;  // for the row of the new messages list
  std::string user;
  std::string receptionText;
};

// What the close of the main window came to; the window acts on it.
enum class CloseOutcome {
  HiddenToTray,    // a plain close: the window goes to the tray
  QuitAbandoned,   // the user said no, or sending was started instead
  ShowStopWindow,  // operations run: open the stop window with them ticked
  Quit,            // end the process (exit code 0)
  EndNow,          // the session ends: end the process at once
};

class Application {
 public:
  using Clock = std::function<std::time_t()>;

  // `workers` may be null until the engine exists: stops and starts then do nothing.
  Application(platform::ProgramPaths paths, config::ScrambleKeys keys, platform::MainThread& mainThread,
              UiCallbacks& ui, WorkerControl* workers = nullptr, Clock clock = {});
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;
  // The worker threads, when they are made after the core (they need it).
  void setWorkers(WorkerControl* workers) { workers_ = workers; }

  // ---- The main window's life ----
  // Start-up: data directory, LOG.OVT, the first-start check, ARCHIVE/.
  void create();
  // The first showing loads everything in the program's order; later ones only show
  // the open message windows again. On a first start (firstStart()) the window shows its welcome
  // window before calling this; the first showing clears the flag.
  void show();
  // The close: saves the view state and the identifier lists, then hides to the tray or, when a
  // quit was requested, goes through the quit questions.
  CloseOutcome close();
  // Hides every open reading and compose window (the close, and the reduction to the tray);
  // the next showing shows them again.
  void hideMessageWindows();
  // The end of the desktop session: database.OVT is saved and the process must end at once.
  void endSession();
  // Stops the running workers and clears the four flags.
  void stopWorkers();
  // The stop buttons ("Arrêter"): every worker is stopped, running or not.
  void stopAllOperations();
  // The individual stops of the menu ("&Arrêter la vérification", ...): that worker only.
  void stopOperation(Operation op);

  // ---- Configuration ----
  // Loads the database, the configuration and everything built from it; false when conf.ini was
  // missing and the defaults were taken.
  bool loadConfigurationAndStore();
  // Writes conf.ini, dossier.ini, ConfSmtp.cof and confpop3.ini. Throws
  // std::system_error when a file cannot be written (the error reaches the error report).
  bool saveConfiguration();

  // ---- The settings window ----
  // Before it opens: while a check or a retrieval runs, or an IMAP operation is registered, the
  // user is asked whether to stop them (and they are stopped); false when the user said no.
  bool beforeSettings();
  // After it closed and saved (through saveConfiguration): the retrieval menus again and, when the
  // accounts, the folders or the window's layout changed, the tabs.
  void afterSettings(bool rebuildTabs);

  // ---- Tabs, lists and menus ----
  // Builds the account and folder tabs, the tree, the transfer targets, and fills
  // every list from the store.
  void buildTabsAndLists();
  // Removes the account and folder tabs and the transfer menu entries.
  void removeDynamicTabs();
  // The per-account retrieval entries.
  void updateRetrievalMenus();
  // The outbox list, read again from BOITEENVOI/.
  void reloadOutbox();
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

  // ---- Timers (the windows call these on each tick) ----
  // Every second: tab captions and information texts.
  void onStatusTimer();
  // After a minute: starts the database purge once and stops.
  void onPurgeTimer();
  // The purge ran to its end (its result is in the database).
  bool purgeFinished() const { return purgeFinished_; }

  // ---- Models ----
  const platform::ProgramPaths& paths() const { return paths_; }
  // The thread that owns all this; workers reach it through sync().
  platform::MainThread& mainThread() { return mainThread_; }
  const config::ConfigFiles& files() const { return files_; }
  config::Configuration& configuration() { return config_; }
  const config::Configuration& configuration() const { return config_; }
  MessageCatalog& catalog() { return catalog_; }
  store::LeftOnServerList& leftOnServer() { return leftOnServer_; }
  TabSet& tabs() { return tabs_; }
  const TabSet& tabs() const { return tabs_; }
  const std::vector<std::string>& outboxPaths() const { return outboxPaths_; }
  const std::vector<TreeNode>& folderTree() const { return tree_; }
  const ViewState& viewState() const { return viewState_; }
  const std::vector<MenuEntry>& retrievalMenus() const { return retrievalMenus_; }
  const std::vector<TransferTarget>& transferTargetTable() const { return transferTargets_; }
  const std::vector<MenuEntry>& transferMenus() const { return transferMenus_; }
  ActivityLog& log() { return log_; }
  // The modal questions and messages of the commands.
  UiCallbacks& ui() { return ui_; }
  const InformationTexts& information() const { return information_; }
  bool newMailIcon() const { return newMailIcon_; }
  Progress& statusProgress() { return statusProgress_; }
  LoadingWindow& loadingWindow() { return loading_; }
  const TimerState& timers() const { return timers_; }
  text::ColumnSortDirection& sortDirection() { return sortDirection_; }
  std::size_t storedMessageCount() const { return storedCount_; }

  // The starters of the server operations; null until the engine side sets them.
  void setServerOperations(ServerOperations* operations) { serverOperations_ = operations; }
  ServerOperations* serverOperations() const { return serverOperations_; }

  OperationFlags& flags() { return flags_; }
  std::vector<std::string>& tasks() { return tasks_; }
  ImapThreadTable& imapThreads() { return imapThreads_; }
  WindowRegistries& windows() { return windows_; }

  filtering::TemplateList& templates() { return templates_; }
  contacts::ContactBook& contacts() { return contacts_; }
  contacts::NoteList& agenda() { return agenda_; }
  filtering::AntispamLists& antispam() { return antispam_; }
  filtering::RuleList& rules() { return rules_; }

  bool quitRequested() const { return quitRequested_; }
  void requestQuit() { quitRequested_ = true; }
  bool startupDone() const { return startupDone_; }
  bool firstStart() const { return firstStart_; }
  bool sessionEnding() const { return sessionEnding_; }
  // "startth": what to start once loading is done (0 nothing, 1 a check, 2 a retrieval).
  int startupAction() const { return startupAction_; }
  // Once the start is over (welcome window, start-up password): "startth" 1 runs one automatic
  // check, 2 the retrieval of every account, through the server operations.
  void runStartupAction();

 private:
  void firstShowing();
  void showMessageWindows();
  void loadUserLists();
  void fillLists();
  void rebuildTree();
  void finishLoading();
  void saveIdentifierLists(bool withLeftOnServer);
  CloseOutcome quitPath();
  void reportUnreadable(std::string_view path);
  // Waits for the load of database.OVT that loadConfigurationAndStore started, if it runs, and reports the file
  // when it could not be read.
  void awaitDatabase();
  std::time_t now() const { return clock_(); }

  platform::ProgramPaths paths_;
  config::ConfigFiles files_;
  platform::MainThread& mainThread_;
  UiCallbacks& ui_;
  WorkerControl* workers_;
  ServerOperations* serverOperations_ = nullptr;
  Clock clock_;

  ActivityLog log_;
  config::Configuration config_;
  MessageCatalog catalog_;
  // After the catalogue: ended (waited for) before it goes.
  std::future<bool> databaseLoading_;
  store::LeftOnServerList leftOnServer_;
  // The identifier lists are written back only when they were read (or found missing): an
  // unreadable file is never replaced by an empty list.
  bool databaseLoaded_ = false;
  bool leftOnServerLoaded_ = false;
  TabSet tabs_;
  std::vector<std::string> outboxPaths_;
  ViewState viewState_;
  std::vector<TreeNode> tree_;
  std::vector<MenuEntry> retrievalMenus_;
  std::vector<TransferTarget> transferTargets_;
  std::vector<MenuEntry> transferMenus_;
  text::ColumnSortDirection sortDirection_;
  std::size_t storedCount_ = 0;
  InformationTexts information_;
  bool newMailIcon_ = false;
  Progress statusProgress_;
  LoadingWindow loading_;
  TimerState timers_;

  OperationFlags flags_;
  std::vector<std::string> tasks_;
  ImapThreadTable imapThreads_;
  WindowRegistries windows_;

  filtering::TemplateList templates_;
  contacts::ContactBook contacts_;
  contacts::NoteList agenda_;
  filtering::AntispamLists antispam_;
  filtering::RuleList rules_;

  bool quitRequested_ = false;
  bool startupDone_ = false;
  bool firstStart_ = false;
  bool sessionEnding_ = false;
  int startupAction_ = 0;

  bool purgeFinished_ = false;
  // Last: it is ended first, while everything its steps touch still exists.
  std::unique_ptr<DatabasePurgeJob> purge_;
};

}  // namespace plumeroc::app
