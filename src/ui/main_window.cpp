/*
 * Builds the main window around the core: a folder tree beside the tab widget, above the log list,
 * plus menus, tool bars, status bar, tray icon and notification windows. It subscribes to the
 * core's log, progress bar and tab set so the widgets follow them. The periodic timers start in
 * startTimers from the core's timer state once loadAtFirstShowing has loaded the store, and each
 * timeout hands its work to the core. Tray, close and activation events go through restoreFromTray
 * and hideToTray, which ask for the start-up password once startupDone_ is set. Outside requests
 * go to callbacks in messageWindows, or to a log line when none is set.
 */
#include "ui/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>

#include "app/app_texts.h"
#include "app/log_texts.h"
#include "platform/file_io.h"
#include "app/mail_import_job.h"
#include "ui/configuration_wizard.h"
#include "ui/message_box.h"
#include "ui/message_commands_ui.h"
#include "ui/message_list_view.h"
#include "ui/mime_import_window.h"
#include "ui/qt_text.h"
#include "ui/settings_window.h"
#include "ui/startup_windows.h"
#include "ui/stop_window.h"
#include "ui/ui_texts.h"
#include "ui/web_console_window.h"
#include "ui/window_opacity.h"

namespace plumeroc::ui {

MainWindow::MainWindow(app::Application& core) : core_(core) {
  setObjectName("mainWindow");
  setWindowTitle(qs(texts::kProgramName));
  // Room for the tabs of a few accounts; made smaller on a smaller screen (screen_fit.h).
  resize(1240, 760);

  tabs_ = new QTabWidget(this);
  tabs_->setObjectName("PageControl");
  tabs_->installEventFilter(this);  // its width, once shown, decides the tabs' texts
  tree_ = new QTreeWidget(this);
  tree_->setObjectName("Dossiers");
  tree_->setHeaderLabel(qs(texts::kTreeTitle));
  tree_->setContextMenuPolicy(Qt::CustomContextMenu);
  tabSplitter_ = new QSplitter(Qt::Horizontal, this);
  tabSplitter_->addWidget(tree_);
  tabSplitter_->addWidget(tabs_);
  tabSplitter_->setStretchFactor(1, 1);
  // 210 pixels for the tree and 690 for the tabs at first; the stretch factor gives later growth
  // to the tabs.
  tabSplitter_->setSizes({210, 690});
  logList_ = new QListWidget(this);
  logList_->setObjectName("log");
  QPalette pal = logList_->palette();
  pal.setColor(QPalette::Text, QColor(0, 128, 128));  // teal, as the log has always been
  logList_->setPalette(pal);
  auto* splitter = new QSplitter(Qt::Vertical, this);
  splitter->addWidget(tabSplitter_);
  splitter->addWidget(logList_);
  splitter->setStretchFactor(0, 4);
  splitter->setStretchFactor(1, 1);
  // The tabs get four parts of any growth for each part the log gets.
  splitter->setSizes({420, 110});
  setCentralWidget(splitter);

  tray_ = std::make_unique<TrayIcon>(TrayIcon::Actions{
      .configuration = [this] { restoreFromTray(); openSettings(); },
      .newMessages =
          [this] {
            restoreFromTray();
            checkNow();
            // Every tab is scanned and each NewMessages tab found is selected in turn, so the last
            // one wins.
            for (std::size_t i = 0; i < core_.presentation().tabs().size(); ++i)
              if (core_.presentation().tabs()[i].kind == app::TabKind::NewMessages)
                tabs_->setCurrentIndex(static_cast<int>(i));
          },
      .write = [this] { writeNewMessage(); },
      .retrieve = [this] { retrieveAll(); },
      .check = [this] { checkNow(); },
      .toggleAutomaticCheck = [this] { setAutomaticCheckBlocked(!checkBlocked_); },
      .open = [this] { restoreFromTray(); },
      .close = [this] { quitProgram(); },
  });
  buildMenus();
  buildToolBars();
  buildComposeEntries();
  buildFilteringEntries();
  buildContactEntries();
  // Needs the messagesMenu made by buildMenus, so the menus must exist first. The current list
  // view is looked up in the current tab's page each time and is null when no page is shown.
  messageCommands_ = new MessageCommandsUi(
      core_, *this, *menuBar()->findChild<QMenu*>("messagesMenu"),
      [this]() -> MessageListView* { return tabs_->currentWidget() ? tabs_->currentWidget()->findChild<MessageListView*>() : nullptr; },
      [this] { sendNow(); },
      [this](const std::string& base) {
        // With no callback installed in messageWindows, opening or forwarding does nothing.
        if (messageWindows.openStored) messageWindows.openStored(base);
      },
      [this](const std::string& base) {
        if (messageWindows.forward) messageWindows.forward(base);
      });
  // Installed here so that code holding only messageWindows can reach the transfer command.
  messageWindows.transfer = [this](std::size_t target, app::ListModel& list, const std::vector<std::size_t>& rows) {
    messageCommands_->transfer(target, list, rows);
  };
  buildStatusBar();

  app::ActivityLog& log = core_.log();
  // Walking backward and inserting each line at the top keeps the list's order: lines [c, b, a] go
  // in as a, then b above it, then c, giving c, b, a.
  for (auto it = log.lines().rbegin(); it != log.lines().rend(); ++it) logList_->insertItem(0, qs(*it));
  status_->setText(qs(log.statusText()));
  logSubscription_ = log.subscribe([this](app::ActivityLog::Change change) {
    const app::ActivityLog& l = core_.log();
    // A LogLine notice adds only the front line, so each notice is taken to bring one new line.
    if (change == app::ActivityLog::Change::LogLine && !l.lines().empty())
      logList_->insertItem(0, qs(l.lines().front()));
    else if (change == app::ActivityLog::Change::StatusText)
      status_->setText(qs(l.statusText()));
  });
  progressSubscription_ = core_.presentation().statusProgress().subscribe([this](const app::Progress::Change&) {
    const app::Progress& p = core_.presentation().statusProgress();
    // The range never collapses to 0..0, which QProgressBar would show as a busy indicator, and
    // the position is clamped to it.
    progress_->setRange(0, std::max(p.maximum(), 1));
    progress_->setValue(std::min(p.position(), std::max(p.maximum(), 1)));
  });
  tabsSubscription_ =
      core_.presentation().tabs().subscribe([this](const app::TabSet::Change& change) { tabsChanged(change.kind); });

  const NotificationCallbacks callbacks{
      .showMainWindow = [this] { restoreFromTray(); },
      .presence =
          [this] {
            // A sign of the user's presence counts as acknowledgement only when waitForPresence is
            // set.
            if (core_.config().configuration().settings.waitForPresence) acknowledged_ = true;
            if (newMail_) newMail_->touched(core_.config().configuration().settings);
          },
      .closed = [this] { notificationClosed(); },
  };
  popup_ = std::make_unique<PopupWindow>(callbacks);
  banner_ = std::make_unique<BannerWindow>(callbacks);
  attention_ = std::make_unique<AttentionWindow>(core_.log(), core_.config().configuration().settings);

  statusTimer_.setInterval(app::TimerState::kStatusMs);
  connect(&statusTimer_, &QTimer::timeout, this, [this] { statusTick(); });
  purgeTimer_.setInterval(app::TimerState::kPurgeMs);
  // The purge timer stops itself once the core clears its purge flag after a run.
  connect(&purgeTimer_, &QTimer::timeout, this, [this] {
    core_.onPurgeTimer();
    if (!core_.timers().purge) purgeTimer_.stop();
  });
  connectionTimer_.setInterval(app::TimerState::kConnectionMs);
  connect(&connectionTimer_, &QTimer::timeout, this, [this] { connectionTick(); });
  connect(&checkTimer_, &QTimer::timeout, this, [this] {
    // Without server operations the tick is skipped, and the timer keeps running.
    if (auto* ops = core_.transfers().serverOperations()) ops->onCheckTimer();
  });
  connect(&sendTimer_, &QTimer::timeout, this, [this] {
    if (auto* ops = core_.transfers().serverOperations()) ops->onSendTimer();
  });

  setUpExtraWindows();
  connectFolderTree();
  buildPages();
  applyLayout();
  refreshActivity();
}

MainWindow::~MainWindow() {
  if (newMail_) newMail_->unsubscribe(newMailSubscription_);
  core_.presentation().tabs().unsubscribe(tabsSubscription_);
  core_.presentation().statusProgress().unsubscribe(progressSubscription_);
  core_.log().unsubscribe(logSubscription_);
  releasePages();
}

void MainWindow::loadAtFirstShowing() {
  LoadingWindow loading(this);
  app::Progress& progress = core_.presentation().loadingWindow().progress;
  // The loading runs on this thread: the window is repainted now and then, and nothing else
  // (input, a later launch, the end of the session) is handled until it is done. The bar follows
  // the progress only then, not at every step: a store of 100,000 messages steps it 100,000 times,
  // and each setValue has the style work out whether the bar must be repainted (seconds in all).
  QElapsedTimer sincePaint;
  sincePaint.start();
  // At most one update every 40 ms. Only repaint and timer work is processed, with no input and no
  // socket traffic, so nothing can re-enter the loading.
  const int subscription = progress.subscribe([&](const app::Progress::Change&) {
    if (sincePaint.elapsed() < 40) return;
    loading.progress()->setRange(0, std::max(progress.maximum(), 1));
    loading.progress()->setValue(std::min(progress.position(), std::max(progress.maximum(), 1)));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
    sincePaint.restart();
  });
  loading.show();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
  // The whole load runs inside this call, firing the progress subscription above as it goes.
  core_.show();
  // The lambda captures locals by reference, so it must be unsubscribed before they go out of
  // scope.
  progress.unsubscribe(subscription);
  loading.hide();

  rebuildRetrievalMenus();
  applyLayout();
  loadNotificationImage();
  applyToolTipDelay();
  statusTick();
  // The timers start only after the store is loaded, so no check or send runs on a half-loaded
  // store.
  startTimers();
}

void MainWindow::startTimers() {
  const app::TimerState& t = core_.timers();
  if (t.status) statusTimer_.start();
  if (t.purge) purgeTimer_.start();
  if (t.connection) connectionTimer_.start();
  // Stopping first makes a changed period take effect; a blocked check stays stopped.
  checkTimer_.stop();
  if (t.checkMs > 0 && !checkBlocked_) checkTimer_.start(t.checkMs);
  sendTimer_.stop();
  if (t.sendMs > 0) sendTimer_.start(t.sendMs);
}

void MainWindow::hideToTray() {
  // Without a tray the window cannot hide, so it is shown if hidden and then minimised.
  if (TrayIcon::available()) {
    inTray_ = true;
    tray_->setState(TrayState::Idle);
    hide();
  } else {
    inTray_ = false;
    if (!isVisible()) show();
    showMinimized();
  }
}

void MainWindow::restoreFromTray() {
  const config::Settings& s = core_.config().configuration().settings;
  // The password is asked only after start-up and only when the window is out of sight. A wrong or
  // cancelled password sends it back to the tray.
  if (startupDone_ && s.askStartupPassword && (inTray_ || !isVisible() || isMinimized())) {
    if (!checkStartupPassword(core_.paths().userFolder, s.startupPassword, this)) {
      hideToTray();
      return;
    }
  }
  tray_->setState(TrayState::Hidden);
  inTray_ = false;
  // A restored window clears any pending acknowledgement.
  acknowledged_ = false;
  showNormal();
  raise();
  activateWindow();
}

void MainWindow::handleRequest(const std::string& request) {
  restoreFromTray();
  // The observer sees the request after it has been routed.
  route(app::parseOutsideRequest(request));
  if (requestObserver) requestObserver(request);
}

void MainWindow::handleCommandLine(const std::vector<std::string>& arguments) {
  if (const auto request = app::commandLineRequest(arguments)) route(*request);
}

void MainWindow::route(const app::OutsideRequest& request) {
  using Kind = app::OutsideRequest::Kind;
  switch (request.kind) {
    // restoreFromTray has already brought the window forward, which is all this kind needs.
    case Kind::BringForward:
      return;
    case Kind::OpenMessage:
      if (messageWindows.openFile)
        messageWindows.openFile(request.path);
      else
        core_.log().logOnly(std::string(texts::kWouldOpen) + request.path);
      return;
    case Kind::WriteTo:
    case Kind::SendFiles:
      break;
  }
  // The compose callback takes both WriteTo and SendFiles; without it the request only leaves a
  // log line.
  if (messageWindows.compose) {
    messageWindows.compose(request);
    return;
  }
  std::string line;
  if (request.kind == Kind::WriteTo) {
    line = std::string(texts::kWouldWrite) + request.to + std::string(texts::kWouldWriteSubject) + request.subject;
  } else {
    line = texts::kWouldSendFiles;
    // Each file name is followed by a "|".
    for (const auto& file : request.files) line += file + "|";
  }
  core_.log().logOnly(line);
}

void MainWindow::quitProgram() {
  // close runs closeEvent, where the core's close decides the outcome now that a quit is
  // requested.
  core_.requestQuit();
  close();
}

void MainWindow::endSession() {
  // Guards against a second call; the first call alone ends the core's session.
  if (sessionEnding_) return;
  sessionEnding_ = true;
  core_.endSession();
  tray_->setState(TrayState::Hidden);
  QApplication::exit(0);
}

QMenu* MainWindow::toolsMenu() {
  // The tools menu is created on the first call and found on later ones.
  if (auto* menu = menuBar()->findChild<QMenu*>("toolsMenu", Qt::FindDirectChildrenOnly)) return menu;
  QMenu* menu = menuBar()->addMenu(qs(texts::kMenuTools));
  menu->setObjectName("toolsMenu");
  return menu;
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // Ignored by default, and accepted only at the end of a session or on a Quit or EndNow outcome.
  event->ignore();
  if (sessionEnding_) {
    event->accept();
    return;
  }
  // The questions of a quit have the window in front of them, unless the start-up password
  // keeps it hidden: a quit abandoned must not open the window without the password.
  const config::Settings& s = core_.config().configuration().settings;
  // Same condition as in restoreFromTray, so a refused quit cannot show the window without the
  // password.
  const bool locked = startupDone_ && s.askStartupPassword && (inTray_ || !isVisible() || isMinimized());
  if (core_.quitRequested() && !locked) restoreFromTray();
  switch (core_.close()) {
    case app::CloseOutcome::HiddenToTray:
      hideToTray();
      return;
    case app::CloseOutcome::QuitAbandoned:
      refreshActivity();
      return;
    case app::CloseOutcome::ShowStopWindow:
      openStopWindow(true);
      return;
    case app::CloseOutcome::Quit:
    case app::CloseOutcome::EndNow:
      break;
  }
  tray_->setState(TrayState::Hidden);
  closeNotifications();
  attention_->hide();
  event->accept();
  QApplication::exit(0);
}

void MainWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // Bringing the window to the front closes the notifications and clears every acknowledgement.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    closeNotifications();
    acknowledged_ = false;
    if (newMail_) newMail_->clearAcknowledged();
  } else if (event->type() == QEvent::WindowStateChange && isMinimized() && TrayIcon::available() &&
             tray_->state() != TrayState::Hidden) {
    // While the icon is in the tray, minimising goes there.
    hideToTray();
  }
}

void MainWindow::showEvent(QShowEvent* event) {
  applyTransparency(*this, core_.config().configuration().settings);
  QMainWindow::showEvent(event);
  // Later showings bring the open message windows back.
  if (startupDone_ && !event->spontaneous()) core_.show();
  // The agenda timer starts at the first showing and keeps running after that.
  if (!agendaTimer_.isActive()) agendaTimer_.start();
}

void MainWindow::closeNotifications() {
  popup_->closeNotification();
  banner_->closeNotification();
}

void MainWindow::notificationClosed() {
  // The tray leaves the new-mail image only when it shows that image; a hidden icon stays hidden.
  if (tray_->state() == TrayState::NewMail) tray_->setState(TrayState::Idle);
  if (newMail_) newMail_->closed();
}

void MainWindow::watchNewMail(app::NewMailState& state) {
  newMail_ = &state;
  // Seeded from the current state, so an already raised notification is not announced again.
  newMailShown_ = state.raised();
  newMailSubscription_ = state.subscribe([this](const app::NewMailState::Change&) { newMailChanged(); });
}

void MainWindow::newMailChanged() {
  // The searching and idle images show only while the icon is in the tray; new mail shows it.
  switch (newMail_->tray()) {
    case app::NewMailState::Tray::Searching:
      if (tray_->state() != TrayState::Hidden) tray_->setState(TrayState::Searching);
      break;
    case app::NewMailState::Tray::Idle:
      if (tray_->state() == TrayState::Searching || tray_->state() == TrayState::NewMail)
        tray_->setState(TrayState::Idle);
      break;
    case app::NewMailState::Tray::NewMail:
      break;
  }
  // Announces only when raised changes. Going from false to true announces once; going back only
  // records the change.
  if (newMail_->raised() == newMailShown_) return;
  newMailShown_ = newMail_->raised();
  const auto& n = newMail_->current();
  // With no current notification, nothing more is shown.
  if (!n) return;
  if (n->trayNewMail) tray_->setState(TrayState::NewMail);
  if (n->balloon) tray_->showBalloon(n->balloonTitle, n->balloonText);
  if (n->popup) popup_->announce(n->popupText, n->scrollingText);
  if (n->banner) banner_->announce(n->scrollingText);
  if (n->sound) sound_.play(n->soundFile);
}

void MainWindow::openSettings() {
  if (core_.beforeSettings()) showSettings(false);
}

void MainWindow::openConfigurationWizard(bool fromWelcome) {
  if (!core_.beforeSettings()) return;
  bool endChosen = false;
  {
    // The wizard lives in this block, so it is destroyed before the settings window opens.
    ConfigurationWizard wizard(core_,
                               fromWelcome ? ConfigurationWizard::Opening::Welcome
                                           : ConfigurationWizard::Opening::MainWindow,
                               this);
    wizard.exec();
    endChosen = wizard.endChosen();
  }
  if (endChosen) move(40, 10);
  // What the wizard wrote is saved by the settings window, and the tabs follow the accounts.
  showSettings(true);
}

void MainWindow::runWelcome() {
  WelcomeWindow welcome(core_.paths().logon, [this] {
    checkTimer_.stop();
    // Choosing this in the welcome window stops the check timer and sets a 5-minute check period.
    core_.config().configuration().settings.checkIntervalMinutes = 5;
  });
  welcome.exec();
  // The session may end while the welcome window is modal; then no other window opens.
  if (sessionEnding_) return;
  if (welcome.expertChosen())
    openSettings();
  else
    openConfigurationWizard(true);
}

void MainWindow::openMimeImport() {
  // The window stays hidden while the core reprocesses the imported mail, then reappears with
  // rebuilt menus.
  MimeImportWindow window(core_, [this] {
    hide();
    app::afterMimeImport(core_);
    rebuildRetrievalMenus();
    showNormal();
  }, this);
  window.exec();
}

void MainWindow::showSettings(bool rebuild) {
  SettingsWindow settings(
      core_.config().configuration(), core_.config().files(), core_.paths().logon,
      {.stopWorkers = [this] { core_.transfers().stopWorkers(); },
       .accountsChanged = [this] { core_.presentation().fillAccountSummary(); },
       .informationTabChanged = [this](bool shown) { core_.presentation().tabs().setInformationTabShown(shown); },
       .saveConfiguration = [this] { core_.saveConfiguration(); },
        .openRepair = [this] { openRepair(); },
       .dialUpConnections = [this] { return dialUp_ ? dialUp_->connections() : std::vector<std::string>{}; }},
      this);
  settings.exec();
  // The wizard's forced rebuild or the settings window's own need makes the core rebuild.
  core_.afterSettings(rebuild || settings.rebuildNeeded());
  rebuildRetrievalMenus();
  applyLayout();
  applyToolTipDelay();
  showNormal();
  applyTransparency(*this, core_.config().configuration().settings);
  // The check timer runs again, with the period just saved.
  if (checkBlocked_) setAutomaticCheckBlocked(false);
  startTimers();
}

void MainWindow::openStopWindow(bool fromQuit) {
  StopWindow window(core_, fromQuit, this);
  window.exec();
  // Closing the stop window without choosing stop leaves the program running.
  if (!window.stopChosen()) return;
  tray_->setState(TrayState::Hidden);
  closeNotifications();
  QApplication::exit(0);
}

void MainWindow::showAttention() {
  attention_->show();
  attention_->raise();
}

void MainWindow::announceNewMail(const NewMailFacts& facts) {
  const config::Settings& s = core_.config().configuration().settings;
  if (s.announceInTray) {
    tray_->setState(TrayState::NewMail);
    tray_->showBalloon(facts.count);
  }
  if (s.announceByPopup) popup_->announce(facts);
  if (s.announceByBanner) banner_->announce(facts);
  // A popup or banner counts as acknowledged right away only when notifyWhileWaiting is set.
  if ((s.announceByPopup || s.announceByBanner) && s.notifyWhileWaiting) acknowledged_ = true;
  if (s.playSound) sound_.play(s.soundFile);
}

void MainWindow::loadNotificationImage() {
  const config::Settings& s = core_.config().configuration().settings;
  QPixmap image;
  // When the setting is off or the file name is empty, a null pixmap clears both backgrounds.
  if (s.showNotificationImage && !s.notificationImageFile.empty())
    image.load(QString::fromStdString(platform::nativePath(s.notificationImageFile).string()));
  popup_->setBackground(image);
  banner_->setBackground(image);
}

void MainWindow::setAutomaticCheckBlocked(bool blocked) {
  checkBlocked_ = blocked;
  blockAction_->setText(qs(blocked ? texts::kMenuRestartCheck : texts::kMenuBlockCheckPlain));
  tray_->setAutomaticCheckBlocked(blocked);
  if (blocked) {
    checkTimer_.stop();
  } else if (core_.timers().checkMs > 0 && !checkTimer_.isActive() && startupDone_) {
    checkTimer_.start(core_.timers().checkMs);
  }
}

void MainWindow::statusTick() {
  core_.onStatusTimer();
  refreshInformation();
  // While mail waits on the servers the tray keeps the new-mail icon.
  if (core_.presentation().newMailIcon() &&
      (tray_->state() == TrayState::Idle || tray_->state() == TrayState::Searching))
    tray_->setState(TrayState::NewMail);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  // The tabs' width decides their captions, so they are recomputed on every resize and showing.
  if (watched == tabs_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) showCaptions();
  // A click on the status bar or its progress bar shows the information tab.
  if (event->type() == QEvent::MouseButtonPress && (watched == status_ || watched == progress_ || watched == logon_)) {
    // The information tab is selected only while it is visible.
    for (std::size_t i = 0; i < core_.presentation().tabs().size(); ++i)
      if (core_.presentation().tabs()[i].kind == app::TabKind::Information && core_.presentation().tabs()[i].visible)
        tabs_->setCurrentIndex(static_cast<int>(i));
  }
  // The base result is returned, so every event still reaches its target.
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace plumeroc::ui
