#pragma once
// The main window, a view of the application core: the tabs and their lists, the folder
// tree, the menus and the two tool-bar layouts, the status bar and the activity log; the tray
// icon and the new-mail notifications belong to it. What it shows comes from the core's models,
// what it does goes through the core's commands.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPointer>
#include <QProgressBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/dial_up_manager.h"
#include "app/imap_operations.h"
#include "app/new_mail_notification.h"
#include "app/outside_request.h"
#include "app/transfer_operations.h"
#include "ui/agenda_alert_window.h"
#include "ui/attention_window.h"
#include "ui/message_list_view.h"
#include "ui/notification_sound.h"
#include "ui/notification_windows.h"
#include "ui/tasks_window.h"
#include "ui/tray_icon.h"

class QCheckBox;
class QMenu;
class QPushButton;
class QSplitter;

namespace plumeroc::ui {

class CleanupWindow;
class MessageCommandsUi;
class AddressBookWindow;
class AgendaWindow;
class CustomerServiceWindow;
class WebConsoleWindow;

class JunkAssistant;

class MainWindow final : public QMainWindow {
 public:
  // What the message windows do; the program sets them. While one is empty the window logs
  // what it would open.
  struct MessageWindowHooks {
    // "&Ouvrir (lire)" on a row (already marked read): the stored message's base path.
    std::function<void(const std::string& basePath)> openStored;
    // A message file from outside (a later launch, the command line, "&Ouverture d'un message").
    std::function<void(const std::string& path)> openFile;
    // A new message: to an address, or with files attached.
    std::function<void(const app::OutsideRequest&)> compose;
    // "&Transferer": the selected rows of a list moved to entry `target` of the transfer table.
    std::function<void(std::size_t target, app::ListModel& source, const std::vector<std::size_t>& rows)> transfer;
    // "&Lire" on an outbox row: the item's ".mail" path.
    std::function<void(const std::string& mailPath)> openOutbox;
    // "Ecrire un mail", "&Ecrire un message" (menu and tray): an empty compose window.
    std::function<void()> newMessage;
    // "&Transmettre" on a row: the stored message's base path (its container not unpacked yet).
    std::function<void(const std::string& basePath)> forward;
    // Ctrl+B on a row: the stored message opened to answer it.
    std::function<void(const std::string& basePath)> reply;
  };

  explicit MainWindow(app::Application& core);
  ~MainWindow() override;

  // The first showing: the loading window with its progress while the core loads everything in
  // its order, then the tabs, the menus and the timers.
  void loadAtFirstShowing();
  // Set once the first showing is over: later showings ask the start-up password.
  void setStartupDone() { startupDone_ = true; }

  // Puts the idle icon in the tray and hides the window; without a tray the window is minimised,
  // so that it can always be found again.
  void hideToTray();
  // Hides the tray icon and shows the window in front (asking the start-up password when set).
  void restoreFromTray();
  bool inTray() const { return inTray_; }
  // A later launch handed its request: the window comes forward and does what it asks.
  void handleRequest(const std::string& request);
  // The program's own arguments at its first start.
  void handleCommandLine(const std::vector<std::string>& arguments);
  // The quit commands: the close that really ends the program, after the core's questions.
  void quitProgram();
  // The desktop session ends: database.OVT is saved and the program ends, without a question.
  void endSession();
  bool sessionEnding() const { return sessionEnding_; }

  // The settings window, modal; on its close the core saves and the tabs are built again when
  // the accounts, folders or layouts changed.
  void openSettings();
  // The configuration wizard, modal (the tool button "Configuration", and the welcome window's
  // guided choice), then the settings window, after which the tabs are built again.
  void openConfigurationWizard(bool fromWelcome);
  // The welcome window of a first start, then the window the user chose: the settings window or
  // the configuration wizard.
  void runWelcome();
  // "Importation mail au format MIME", modal; after its import the configuration is saved and the
  // tabs are built again.
  void openMimeImport();
  // The repair window, modal ("Réparer VLX" of the settings window); a repair ends the program.
  void openRepair();
  // "Assistant importation et exportation !", modal, on its first page (the tool button
  // "Importer exporter" and the file menu).
  void openExportImportWizard();
  // The filtering assistant, modal; the tabs follow the user folders its rules made
  // (main_window_filtering.cpp).
  void openFilteringAssistant();
  // The clean-up window, not modal, one for the run.
  void openCleanupWindow();
  CleanupWindow* cleanupWindow() const;
  // The reply template manager, modal.
  void openTemplateManager();
  // The end of a retrieval in which archive rules filed messages: one report window per rule.
  void showRuleReports();
  // The address book, the agenda and the customer-service window, made at their first opening
  // and kept (main_window_contacts.cpp).
  AddressBookWindow& addressBook();
  AgendaWindow& agendaWindow();
  CustomerServiceWindow& customerService();
  // "&Gérer Plumeroc du monde entier": the web console's window, made once for the run.
  void openWebConsole();
  // How a repair or an import of the configuration ends the process (at once, nothing saved);
  // tests put their own.
  std::function<void()> endProgramAfterMaintenance;
  // The anti-spam window (the file menu's "Outil &Anti-Spam"), one at a time.
  void openAntispamWindow();
  // The stop window; "Arrêter !" ends the program.
  void openStopWindow(bool fromQuit);
  void showAttention();
  // Tells the user about new mail by the means the settings choose.
  void announceNewMail(const NewMailFacts& facts);
  // Follows the server operations' new-mail state: the tray icon while a check runs, and the
  // notifications the core decides at the end of a check. The state outlives the window.
  void watchNewMail(app::NewMailState& state);
  // Loads the notification image (BMP) into both notification windows.
  void loadNotificationImage();
  void setAutomaticCheckBlocked(bool blocked);
  bool automaticCheckBlocked() const { return checkBlocked_; }
  bool notificationAcknowledged() const { return acknowledged_; }

  // The one-second status tick: the core's refresh, then the tab captions, the information tab
  // and the new-mail tray icon.
  void statusTick();
  // The 500 ms tick: the stop buttons and activity boxes follow the running operations, the
  // server commands are enabled while the program can start them; then the queued tasks.
  void connectionTick();

  // The server operations' state the window follows: the tasks window, the information tab's
  // transfer labels and gauges, and the junk assistant (main_window_windows.cpp).
  void watchTransfers(app::TransferOperations& transfers);
  // The IMAP operations the IMAP tabs start (their pages are built again with them).
  void watchImap(app::ImapOperations& operations);
  // The dial-up connection: the settings' connection list, the menu's connect or disconnect and
  // the connection tool button, which follow whether the machine is online.
  void watchDialUp(app::DialUpManager& dialUp, platform::Connectivity& connectivity) {
    dialUp_ = &dialUp;
    connectivity_ = &connectivity;
    connectionSample_ = 0;
  }
  // Whether the connection tool button shows the machine connected; its click goes the other way.
  bool connectedIndicator() const { return connected_; }
  // The junk assistant, modal; the check timer waits while it is up.
  void showJunkAssistant();
  void pauseCheckTimer();
  void resumeCheckTimer();
  // "reduce": half a second after the start the window goes to the tray.
  void startReduced();
  // "Créer un rapport d'erreur ( log simple )": a message to the support address.
  void reportLog();
  // The tooltip delay of "MODEBULLE".
  void applyToolTipDelay();
  // The agenda timer's tick: today's note, if any, in the alert window.
  void agendaTick();
  PendingTasksWindow* tasksWindow() { return tasksWindow_.get(); }
  AgendaAlertWindow& agendaAlert() { return *agendaAlert_; }
  QTimer& agendaTimer() { return agendaTimer_; }
  QTimer& checkTimer() { return checkTimer_; }
  // Shown while a test drives the junk assistant (set just before it runs its loop).
  std::function<void(JunkAssistant&)> junkAssistantObserver;
  // The length of one counted second of the junk assistant (tests shorten it).
  int countdownTickMs = 1000;

  app::Application& core() { return core_; }
  TrayIcon& tray() { return *tray_; }
  PopupWindow& popup() { return *popup_; }
  BannerWindow& banner() { return *banner_; }
  AttentionWindow& attention() { return *attention_; }
  QTabWidget* tabs() { return tabs_; }
  QTreeWidget* folderTree() { return tree_; }
  QListWidget* logList() { return logList_; }
  QLabel* statusLabel() { return status_; }
  QToolBar* toolBar(bool withText) { return withText ? toolBarText_ : toolBarIcons_; }
  // The view of a list of the core, while its tab exists.
  MessageListView* listView(const app::ListModel& list) const;
  // Runs after each request handed over (tests and diagnostics watch it).
  std::function<void(const std::string&)> requestObserver;
  MessageWindowHooks messageWindows;
  // The commands on stored messages, the archive and search windows (message_commands_ui.h).
  MessageCommandsUi& messageCommands() { return *messageCommands_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The settings window after the checks of its callers; rebuild: build the tabs again whatever
  // the window changed.
  void showSettings(bool rebuild);
  // Before the settings window or the wizard: the running operations stopped, when the user agrees.
  // Stops every server operation (the stop buttons).
  void stopEverything();

  // Menus and tool bars (main_window_menus.cpp).
  void buildMenus();
  void buildToolBars();
  void buildStatusBar();
  void rebuildRetrievalMenus();
  // The tool bar of the "BARRE" layout and the folder tree of "LISTVIEW".
  void applyLayout();
  void startTimers();
  // The stop buttons, activity boxes and server commands, as the operations stand.
  void refreshActivity();
  // The connection tool button: the machine's state read at the first tick, whenever the dial-up
  // state moved, and every 10 seconds (reading it costs a process, too much for every tick).
  void followConnection();
  void showConnection(bool online);
  void checkNow();
  void retrieveAll();
  void sendNow();

  // Tabs, lists and the folder tree (main_window_tabs.cpp).
  void tabsChanged(app::TabSet::ChangeKind kind);
  void buildPages();
  void releasePages();
  QWidget* makePage(const app::Tab& tab);
  enum class ListUse { Plain, Messages, ServerListing, Outbox, Spam };
  MessageListView* makeList(app::ListModel& list, ListUse use, QWidget* parent);
  bool pagesMatch() const;
  void connectFolderTree();
  QWidget* makeImapPage(const app::Tab& tab);
  QWidget* makeInformationPage();
  void applyCaptions();
  void showCaptions();
  void applyVisibility();
  void refreshFolderSelector();
  void rebuildFolderTree();
  void refreshInformation();
  void listMenu(MessageListView& view, QPoint at);
  void listingMenu(MessageListView& view, QPoint at);
  void openRow(MessageListView& view);
  void route(const app::OutsideRequest& request);

  // The outbox list's commands and the information tab's transfers (main_window_windows.cpp).
  void outboxMenu(MessageListView& view, QPoint at);
  void openOutboxRow(MessageListView& view);
  QWidget* makeTransferPanel(QWidget* parent);
  void refreshTransfers();
  void setUpExtraWindows();
  // Writing, forwarding and answering from the main window (main_window_compose.cpp).
  void buildComposeEntries();
  // The "&Outils" menu and the clean-up tool button (main_window_filtering.cpp).
  void buildFilteringEntries();
  void buildContactEntries();
  // The "&Outils" menu, made by the first that asks for it.
  QMenu* toolsMenu();
  void writeNewMessage();
  void forwardRow(MessageListView& view);
  void replyToSelected();

  void closeNotifications();
  void notificationClosed();
  void newMailChanged();

  app::Application& core_;
  QTabWidget* tabs_;
  QTreeWidget* tree_;
  QSplitter* tabSplitter_;
  QListWidget* logList_;
  QLabel* status_;
  QLabel* logon_;
  QProgressBar* progress_;
  QToolBar* toolBarText_ = nullptr;
  QToolBar* toolBarIcons_ = nullptr;
  QComboBox* folderSelector_ = nullptr;
  QMenu* retrieveMenuText_ = nullptr;
  QMenu* retrieveMenuIcons_ = nullptr;
  QAction* blockAction_ = nullptr;
  app::DialUpManager* dialUp_ = nullptr;
  platform::Connectivity* connectivity_ = nullptr;
  QAction* connectionAction_ = nullptr;
  bool connected_ = false;
  // Ticks left before the machine's state is read again, and the dial-up state it was read in.
  int connectionSample_ = 0;
  int sampledDialState_ = -1;
  std::vector<QAction*> serverActions_;  // enabled only while server operations can start
  std::vector<QAction*> stopActions_;    // the tool bars' "Arrêter"
  std::array<QAction*, 4> operationStops_{};  // check, retrieval, sending, deletion
  std::vector<QAction*> viewActions_;
  MessageCommandsUi* messageCommands_ = nullptr;  // a child of the window
  QPointer<CleanupWindow> cleanup_;

  // The pages of the tabs, in the core's tab order, and the views of their lists.
  std::vector<MessageListView*> views_;
  std::string currentTab_;  // the component name of the current tab, kept over a rebuild
  QPointer<QLabel> infoHeaders_, infoTabs_, infoSlowdown_, infoOpenMails_;
  std::array<QPointer<QCheckBox>, 4> activity_{};
  QPointer<QPushButton> infoStop_;

  QTimer statusTimer_, purgeTimer_, connectionTimer_, checkTimer_, sendTimer_;
  std::unique_ptr<TrayIcon> tray_;
  std::unique_ptr<PopupWindow> popup_;
  std::unique_ptr<BannerWindow> banner_;
  std::unique_ptr<AttentionWindow> attention_;
  NotificationSound sound_;
  int logSubscription_ = 0;
  int progressSubscription_ = 0;
  int tabsSubscription_ = 0;
  app::NewMailState* newMail_ = nullptr;
  int newMailSubscription_ = 0;
  std::size_t newMailShown_ = 0;  // the notifications raised so far, all shown
  bool startupDone_ = false;
  bool sessionEnding_ = false;
  bool inTray_ = false;
  bool acknowledged_ = false;
  bool checkBlocked_ = false;

  app::TransferOperations* transfers_ = nullptr;
  app::ImapOperations* imap_ = nullptr;
  std::unique_ptr<PendingTasksWindow> tasksWindow_;
  std::unique_ptr<AgendaAlertWindow> agendaAlert_;
  AddressBookWindow* addressBook_ = nullptr;
  AgendaWindow* agendaWindow_ = nullptr;
  CustomerServiceWindow* customerService_ = nullptr;
  std::unique_ptr<WebConsoleWindow> webConsole_;
  QTimer agendaTimer_, startupTimer_;
  struct TransferWidgets {
    QPointer<QLabel> counter, speed, timeLeft;
    QPointer<QProgressBar> gauge;
  };
  TransferWidgets reception_, sending_;
  QPointer<QLabel> sendingState_;
};

}  // namespace plumeroc::ui
