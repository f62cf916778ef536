// The main window's menus, its two tool-bar layouts and its status bar.
#include <QActionGroup>
#include <QCheckBox>
#include <QFileDialog>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QToolButton>

#include "app/log_texts.h"
#include "ui/antispam_texts.h"
#include "ui/antispam_window.h"
#include "app/dial_up_texts.h"
#include "ui/list_images.h"
#include "ui/imap_tab.h"
#include "ui/main_window.h"
#include "ui/maintenance_texts.h"
#include "ui/message_box.h"
#include "ui/qt_text.h"
#include "ui/ui_texts.h"
#include "ui/wizard_texts.h"
#include "webconsole/webconsole_texts.h"

namespace plumeroc::ui {
namespace {

// Adds an entry with the given caption to the menu and runs the callable each time it is
// triggered. The connection is bound to context, so the callable is no longer called once context
// is destroyed. The action is returned so the caller can set a shortcut or an object name, or keep
// it for later enabling.
QAction* addEntry(QMenu* menu, std::string_view caption, QObject* context, std::function<void()> run) {
  QAction* action = menu->addAction(qs(caption));
  QObject::connect(action, &QAction::triggered, context, [run = std::move(run)] { run(); });
  return action;
}

}  // namespace

// Each server command fetches serverOperations() at the moment it runs. While that is null, the
// command does nothing, which matches refreshActivity disabling every action kept in
// serverActions_.
void MainWindow::checkNow() {
  if (auto* ops = core_.transfers().serverOperations()) ops->check();
}

void MainWindow::retrieveAll() {
  if (auto* ops = core_.transfers().serverOperations()) ops->retrieveAll();
}

void MainWindow::sendNow() {
  if (auto* ops = core_.transfers().serverOperations()) ops->send();
}

// Builds the File, Messages, View and Log menus, then adds to the tools menu. It fills
// blockAction_, serverActions_, operationStops_ and viewActions_, which refreshActivity,
// applyLayout and applyVisibility later index or enable.
void MainWindow::buildMenus() {
  QMenu* file = menuBar()->addMenu(qs(texts::kMenuFile));
  addEntry(file, texts::kMenuConfiguration, this, [this] { openSettings(); });
  addEntry(file, texts::kMenuOpenFile, this, [this] {
    const QString chosen = QFileDialog::getOpenFileName(this, qs(texts::kOpenFileTitle), {}, qs(texts::kOpenFileFilter));
    // A cancelled dialog gives an empty name, and then nothing is routed.
    if (chosen.isEmpty()) return;
    // The chosen file goes through route() as an OpenMessage request, the same path a request from
    // outside the program takes.
    app::OutsideRequest request;
    request.kind = app::OutsideRequest::Kind::OpenMessage;
    request.path = cp(chosen);
    route(request);
  });
  addEntry(file, texts::kMenuImportExport, this, [this] { openExportImportWizard(); });
  // The MIME import has its own entry besides the wizard's way into it.
  addEntry(file, texts::kMenuMimeImport, this, [this] { openMimeImport(); });
  addEntry(file, texts::kMenuAntispam, this, [this] { openAntispamWindow(); })->setObjectName("openAntispam");
  addEntry(file, webconsole::texts::kMenuEntry, this, [this] { openWebConsole(); });
  file->addSeparator();
  QAction* reduce = addEntry(file, texts::kMenuReduce, this, [this] {
    // The reading and compose windows go too; the next showing brings them back.
    core_.hideMessageWindows();
    hideToTray();
  });
  reduce->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
  // Each use flips the current checkBlocked_ value, so the same entry both blocks and unblocks the
  // automatic check.
  blockAction_ = addEntry(file, texts::kMenuBlockCheck, this, [this] { setAutomaticCheckBlocked(!checkBlocked_); });
  addEntry(file, app::texts::kMainConnectEntry, this, [this] {
    // The entry does nothing unless both a dial-up handler and a connectivity watcher exist;
    // toggleByUser is told whether the machine is online now.
    if (dialUp_ && connectivity_) dialUp_->toggleByUser(connectivity_->online());
  });
  file->addSeparator();
  addEntry(file, texts::kMenuQuit, this, [this] { quitProgram(); });

  QMenu* messages = menuBar()->addMenu(qs(texts::kMenuMessages));
  messages->setObjectName("messagesMenu");
  QAction* check = addEntry(messages, texts::kMenuCheck, this, [this] { checkNow(); });
  check->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
  QAction* retrieve = addEntry(messages, texts::kMenuRetrieveAll, this, [this] { retrieveAll(); });
  retrieve->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  QAction* send = addEntry(messages, texts::kMenuSend, this, [this] { sendNow(); });
  send->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
  // This assignment replaces the whole vector, while buildToolBars only appends to it. buildMenus
  // must therefore run first, or the tool-bar actions would drop out of refreshActivity's
  // enabling.
  serverActions_ = {check, retrieve, send};
  messages->addSeparator();
  // The order is check, retrieve, send, delete, the same as the running flags in refreshActivity.
  // operationStops_[i] is shown only while running[i] is true, so both orders must stay aligned.
  const std::array<std::pair<std::string_view, app::Operation>, 4> stops = {{
      {texts::kMenuStopCheck, app::Operation::Check},
      {texts::kMenuStopRetrieve, app::Operation::Retrieve},
      {texts::kMenuStopSend, app::Operation::Send},
      {texts::kMenuStopDelete, app::Operation::Delete},
  }};
  for (std::size_t i = 0; i < stops.size(); ++i) {
    const app::Operation op = stops[i].second;
    // op is captured by value, so each entry stops only its own operation. refreshActivity then
    // hides the entry again once the flag clears.
    operationStops_[i] = addEntry(messages, stops[i].first, this, [this, op] {
      core_.transfers().stopOperation(op);
      refreshActivity();
    });
  }

  QMenu* view = menuBar()->addMenu(qs(texts::kMenuView));
  // A QActionGroup is exclusive by default, so checking one view entry unchecks the other three.
  auto* views = new QActionGroup(this);
  const std::array<std::pair<std::string_view, app::TabView>, 4> choices = {{
      {texts::kViewAll, app::TabView::All},
      {texts::kViewAccounts, app::TabView::AccountsOnly},
      {texts::kViewFolders, app::TabView::FoldersOnly},
      {texts::kViewGeneral, app::TabView::GeneralOnly},
  }};
  for (const auto& [caption, choice] : choices) {
    QAction* action = addEntry(view, caption, this, [this, v = choice] { core_.presentation().setTabView(v); });
    action->setCheckable(true);
    views->addAction(action);
    // applyLayout and applyVisibility check viewActions_[view], using the TabView value as the
    // index. The position of each entry in choices is therefore what ties it to its view.
    viewActions_.push_back(action);
  }

  QMenu* log = menuBar()->addMenu(qs(texts::kMenuLog));
  addEntry(log, texts::kLogRead, this, [this] { showAttention(); });
  addEntry(log, texts::kLogReportSimple, this, [this] { reportLog(); });
  addEntry(log, texts::kLogViewTotal, this, [this] {
    // The log is shown only when loadLogFile reports success. On failure the entry does nothing
    // visible.
    if (core_.log().loadLogFile()) showAttention();
  });
  log->addAction(qs(texts::kLogReportTotal));  // kept in its place; it has never done anything
  addEntry(log, texts::kLogClean, this, [this] {
    core_.log().cleanLog();
    inform(this, texts::kProgramName, app::texts::kLogDeleted, QMessageBox::Information);
  });

  // The connection entry of "&Outils" says, as the menu drops down, which way it goes.
  QMenu* tools = toolsMenu();
  // This does the same as the File menu's connect entry; only its caption changes as the menu
  // opens.
  QAction* connection = addEntry(tools, app::texts::kToolsConnectEntry, this, [this] {
    if (dialUp_ && connectivity_) dialUp_->toggleByUser(connectivity_->online());
  });
  connection->setObjectName("toolsConnection");
  // Each time the tools menu is about to open, the online state is read once. That value sets this
  // entry's text and, through showConnection, the tool-bar connection icon. Without a watcher,
  // both show offline.
  connect(tools, &QMenu::aboutToShow, this, [this, connection] {
    const bool online = connectivity_ && connectivity_->online();
    connection->setText(qs(online ? app::texts::kMenuDisconnect : app::texts::kMenuConnect));
    showConnection(online);
  });
  tools->addSeparator();
}

// Keeps at most one visible antispam window: a visible one is raised and focused instead of
// creating another. A hidden child does not count, so a new window is made.
void MainWindow::openAntispamWindow() {
  for (auto* open : findChildren<AntispamWindow*>())
    if (open->isVisible()) {
      open->raise();
      open->activateWindow();
      return;
    }
  auto* window = new AntispamWindow(core_, {}, this);
  // WA_DeleteOnClose frees the window when it closes, so findChildren stops finding it.
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->show();
}

// Each shared action (check, send, stop, configure, import/export, web console and connection) is
// created once and added to both bars. Enabling one therefore affects both layouts. Only the
// retrieval button and its menu exist separately in each bar.
void MainWindow::buildToolBars() {
  QAction* check = new QAction(toolIcon(ToolImage::Check), qs(texts::kToolCheck), this);
  connect(check, &QAction::triggered, this, [this] { checkNow(); });
  QAction* send = new QAction(toolIcon(ToolImage::Send), qs(texts::kToolSend), this);
  connect(send, &QAction::triggered, this, [this] { sendNow(); });
  QAction* stop = new QAction(toolIcon(ToolImage::Stop), qs(texts::kToolStop), this);
  stop->setToolTip(qs(texts::kToolStopHint));
  connect(stop, &QAction::triggered, this, [this] { stopEverything(); });
  QAction* configure = new QAction(toolIcon(ToolImage::Configuration), qs(texts::kToolConfiguration), this);
  connect(configure, &QAction::triggered, this, [this] { openConfigurationWizard(false); });
  QAction* importExport = new QAction(style()->standardIcon(QStyle::SP_DialogSaveButton), qs(texts::kToolImportExport), this);
  importExport->setObjectName("toolImportExport");
  importExport->setToolTip(qs(texts::kToolImportExportHint));
  connect(importExport, &QAction::triggered, this, [this] { openExportImportWizard(); });
  QAction* everywhere = new QAction(style()->standardIcon(QStyle::SP_DriveNetIcon), qs(webconsole::texts::kToolButton), this);
  everywhere->setObjectName("toolWebConsole");
  connect(everywhere, &QAction::triggered, this, [this] { openWebConsole(); });
  connectionAction_ = new QAction(qs(app::texts::kMainConnectEntry), this);
  connectionAction_->setObjectName("toolConnection");
  // The action passes connected_ as showConnection last set it. It then zeroes connectionSample_,
  // so that followConnection reads the real state on the next tick instead of waiting out the
  // sample count.
  connect(connectionAction_, &QAction::triggered, this, [this] {
    if (!dialUp_) return;
    dialUp_->toggleByUser(connected_);
    connectionSample_ = 0;  // the machine is read again at the next tick
  });
  // The connection icon and tool tip start as offline until followConnection first reads the
  // machine.
  showConnection(false);
  serverActions_.push_back(check);
  serverActions_.push_back(send);
  stopActions_.push_back(stop);

  // Each layout has its own retrieval button, with its own menu of accounts.
  const auto makeBar = [&](const char* name, bool withText, QMenu*& retrieveMenu) {
    QToolBar* bar = addToolBar(withText ? qs(texts::kToolConfiguration) : QString());
    bar->setObjectName(name);
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    bar->setToolButtonStyle(withText ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
    bar->toggleViewAction()->setVisible(false);
    bar->addAction(check);
    auto* retrieve = new QToolButton(bar);
    retrieve->setObjectName("MENURETRIEVE");
    QAction* retrieveAction = new QAction(toolIcon(ToolImage::Retrieve), qs(texts::kToolRetrieve), retrieve);
    connect(retrieveAction, &QAction::triggered, this, [this] { retrieveAll(); });
    retrieve->setDefaultAction(retrieveAction);
    retrieve->setToolButtonStyle(bar->toolButtonStyle());
    retrieveMenu = new QMenu(retrieve);
    retrieve->setMenu(retrieveMenu);
    // MenuButtonPopup makes a click on the button retrieve all accounts, while its arrow opens the
    // per-account menu.
    retrieve->setPopupMode(QToolButton::MenuButtonPopup);
    bar->addWidget(retrieve);
    // Each bar's own retrieve action joins serverActions_, so refreshActivity enables both copies.
    serverActions_.push_back(retrieveAction);
    bar->addAction(send);
    bar->addAction(stop);
    bar->addAction(connectionAction_);
    bar->addSeparator();
    bar->addAction(configure);
    bar->addAction(importExport);
    bar->addAction(everywhere);
    return bar;
  };
  toolBarText_ = makeBar("ToolBar1", true, retrieveMenuText_);
  // The folder selector of the layout with text.
  toolBarText_->addSeparator();
  folderSelector_ = new QComboBox(toolBarText_);
  folderSelector_->setObjectName("folderSelector");
  folderSelector_->setMinimumContentsLength(24);
  folderSelector_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  toolBarText_->addWidget(folderSelector_);
  // activated is emitted only on a user's choice. The item data holds a tab index, which is
  // checked against the current count because the tabs may have been rebuilt since.
  connect(folderSelector_, &QComboBox::activated, this, [this](int item) {
    const int tab = folderSelector_->itemData(item).toInt();
    if (tab >= 0 && tab < tabs_->count()) tabs_->setCurrentIndex(tab);
  });
  // On every tab change the selector follows the current tab. An IMAP tab is synchronised only
  // after startupDone_, so pages built during startup do not each start a synchronisation.
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
    refreshFolderSelector();
    // An IMAP tab shown: its folders as the server has them now.
    if (auto* imap = dynamic_cast<ImapTab*>(tabs_->widget(index)); imap && startupDone_) imap->synchronise();
  });
  // The icon-only layout is built second and gets no folder selector.
  toolBarIcons_ = makeBar("ToolBar2", false, retrieveMenuIcons_);
}

void MainWindow::buildStatusBar() {
  status_ = new QLabel(this);
  status_->setObjectName("statusText");
  logon_ = new QLabel(qs(core_.paths().logon), this);
  logon_->setObjectName("logonName");
  progress_ = new QProgressBar(this);
  progress_->setObjectName("statusProgress");
  // The progress bar counts in ten steps, from 0 to 10.
  progress_->setRange(0, 10);
  progress_->setValue(0);
  progress_->setMaximumWidth(240);
  statusBar()->addWidget(status_, 1);
  statusBar()->addWidget(logon_);
  statusBar()->addPermanentWidget(progress_);
  // With the filter installed, events for these three widgets first pass through this window's
  // eventFilter.
  for (QWidget* w : {static_cast<QWidget*>(status_), static_cast<QWidget*>(logon_), static_cast<QWidget*>(progress_)})
    w->installEventFilter(this);
}

// Clears both retrieval menus and refills them from the core's retrievalMenus list. Each menu
// keeps only the entries whose name is its prefix followed directly by a digit.
void MainWindow::rebuildRetrievalMenus() {
  const auto fill = [this](QMenu* menu, std::string_view allAccounts, std::string_view prefix) {
    menu->clear();
    QAction* all = menu->addAction(qs(allAccounts));
    connect(all, &QAction::triggered, this, [this] { retrieveAll(); });
    all->setEnabled(core_.transfers().serverOperations() != nullptr);
    menu->addSeparator();
    for (const app::MenuEntry& entry : core_.presentation().retrievalMenus()) {
      // "MNU_RETR" + i belongs to the layout with text, "MNU_RET" + i to the other.
      const std::string_view rest = std::string_view(entry.name).substr(std::min(entry.name.size(), prefix.size()));
      if (!entry.name.starts_with(prefix) || rest.empty() || rest.front() < '0' || rest.front() > '9') continue;
      QAction* action = menu->addAction(qs(entry.caption));
      action->setObjectName(qs(entry.name));
      action->setEnabled(core_.transfers().serverOperations() != nullptr);
      // The account is captured by value. The operations are fetched again when the entry is
      // clicked, because they may have gone since the menu was filled.
      connect(action, &QAction::triggered, this, [this, account = entry.target] {
        if (auto* ops = core_.transfers().serverOperations()) ops->retrieveAccount(account);
      });
    }
  };
  fill(retrieveMenuText_, texts::kRetrieveAllAccounts, "MNU_RETR");
  fill(retrieveMenuIcons_, texts::kRetrieveAllAccountsPlain, "MNU_RET");
}

void MainWindow::applyLayout() {
  const config::Settings& s = core_.config().configuration().settings;
  // Exactly one of the two bars is visible, chosen by the toolBarWithText setting.
  toolBarText_->setVisible(s.toolBarWithText);
  toolBarIcons_->setVisible(!s.toolBarWithText);
  // Either way the tabs stay on one row (a tab bar does not wrap onto several rows here) and every
  // tab is to show: the names are shortened in their middle to fit (showCaptions), and only when
  // even that is not enough does the row scroll. The bar itself never shortens a caption, which
  // would cut the counts.
  tabs_->setUsesScrollButtons(true);
  tabs_->tabBar()->setElideMode(Qt::ElideNone);
  tabs_->tabBar()->setExpanding(false);
  tree_->setVisible(s.folderTreeOnLeft);
  // The check mark is set only when the stored view falls within viewActions_.
  const auto view = static_cast<std::size_t>(core_.presentation().viewState().view);
  if (view < viewActions_.size()) viewActions_[view]->setChecked(true);
}

// Each tick reaps finished IMAP work and refreshes the buttons and transfers. It then follows the
// connection and finally passes the tick on to the server operations, when they exist.
void MainWindow::connectionTick() {
  if (imap_) imap_->reap();
  refreshActivity();
  refreshTransfers();
  followConnection();
  if (auto* ops = core_.transfers().serverOperations()) ops->onConnectionTimer();
}

// Reads the online state only once every kSampleTicks calls, unless the dial-up state changes in
// between. dialState packs outcome × 4, plus 2 when the program dialled, plus 1 while it waits.
// For example, outcome 1 with the program dialling and no waiting gives 6.
void MainWindow::followConnection() {
  if (!connectivity_) return;
  constexpr int kSampleTicks = 20;
  const int dialState =
      dialUp_ ? static_cast<int>(dialUp_->outcome()) * 4 + (dialUp_->dialledByProgram() ? 2 : 0) +
                    (dialUp_->waitingForState() ? 1 : 0)
              : 0;
  // After a read sets the counter to 20, the next 20 calls only count down. The 21st call reads
  // again, or an earlier one does if dialState changes.
  if (connectionSample_ > 0 && dialState == sampledDialState_) {
    --connectionSample_;
    return;
  }
  connectionSample_ = kSampleTicks;
  sampledDialState_ = dialState;
  showConnection(connectivity_->online());
}

void MainWindow::showConnection(bool online) {
  // connected_ keeps what is shown, which the tool-bar connection action passes to toggleByUser.
  connected_ = online;
  connectionAction_->setIcon(toolIcon(online ? ToolImage::Connected : ToolImage::NotConnected));
  connectionAction_->setToolTip(qs(online ? app::texts::kMenuDisconnect : app::texts::kMenuConnect));
}

// Stops the transfers and every IMAP operation, then refreshActivity disables the stop buttons
// once nothing runs.
void MainWindow::stopEverything() {
  core_.transfers().stopAllOperations();
  if (imap_) imap_->stopAll();
  refreshActivity();
}

// The stop buttons stay enabled while any transfer flag is set or IMAP is busy. The four
// per-operation stop entries and activity boxes follow their own flags. Server actions, both
// retrieval menus and the tray commands are enabled only while serverOperations() exists.
// infoStop_ and activity_ are checked because they exist only once the information page is built.
void MainWindow::refreshActivity() {
  const app::OperationFlags& f = core_.transfers().flags();
  // An IMAP operation is stopped by the same buttons.
  const bool any = f.any() || (imap_ && !imap_->idle());
  for (QAction* stop : stopActions_) stop->setEnabled(any);
  if (infoStop_) infoStop_->setEnabled(any);
  const std::array<bool, 4> running = {f.checking, f.retrieving, f.sending, f.deleting};
  for (std::size_t i = 0; i < running.size(); ++i) {
    operationStops_[i]->setVisible(running[i]);
    if (activity_[i]) activity_[i]->setChecked(running[i]);
  }
  app::ServerOperations* ops = core_.transfers().serverOperations();
  for (QAction* action : serverActions_) action->setEnabled(ops != nullptr);
  // The retrieval menu entries are enabled here as well, because rebuildRetrievalMenus sets their
  // state only when it fills them.
  for (QMenu* menu : {retrieveMenuText_, retrieveMenuIcons_})
    for (QAction* action : menu->actions()) action->setEnabled(ops != nullptr);
  tray_->setServerCommandsEnabled(ops != nullptr);
}

}  // namespace plumeroc::ui
