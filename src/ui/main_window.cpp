#include "ui/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>

#include "app/log_texts.h"
#include "platform/file_io.h"
#include "ui/message_box.h"
#include "ui/qt_text.h"
#include "ui/settings_window.h"
#include "ui/startup_windows.h"
#include "ui/ui_texts.h"
#include "ui/window_opacity.h"

namespace plumeroc::ui {

TForm1::TForm1(Context context) : ctx_(std::move(context)) {
  setObjectName("TForm1");
  setWindowTitle(qs(texts::kProgramName));
  resize(900, 600);

  tabs_ = new QTabWidget(this);
  tabs_->setObjectName("PageControl");
  logList_ = new QListWidget(this);
  logList_->setObjectName("log");
  QPalette pal = logList_->palette();
  pal.setColor(QPalette::Text, QColor(0, 128, 128));  // teal, as the log has always been
  logList_->setPalette(pal);
  auto* splitter = new QSplitter(Qt::Vertical, this);
  splitter->addWidget(tabs_);
  splitter->addWidget(logList_);
  splitter->setStretchFactor(0, 4);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({420, 110});
  setCentralWidget(splitter);

  buildMenus();
  buildStatusBar();

  for (auto it = ctx_.log.lines().rbegin(); it != ctx_.log.lines().rend(); ++it) logList_->insertItem(0, qs(*it));
  status_->setText(qs(ctx_.log.statusText()));
  logSubscription_ = ctx_.log.subscribe([this](app::ActivityLog::Change change) {
    if (change == app::ActivityLog::Change::LogLine && !ctx_.log.lines().empty())
      logList_->insertItem(0, qs(ctx_.log.lines().front()));
    else if (change == app::ActivityLog::Change::StatusText)
      status_->setText(qs(ctx_.log.statusText()));
  });

  tray_ = std::make_unique<TrayIcon>(TrayIcon::Actions{
      .configuration = [this] { restoreFromTray(); openSettings(); },
      .newMessages = [this] { restoreFromTray(); },
      .write = {},
      .retrieve = {},
      .check = {},
      .toggleAutomaticCheck = [this] { setAutomaticCheckBlocked(!checkBlocked_); },
      .open = [this] { restoreFromTray(); },
      .close = [this] { quitProgram(); },
  });
  const NotificationCallbacks callbacks{
      .showMainWindow = [this] { restoreFromTray(); },
      .presence = [this] {
        if (ctx_.config.settings.pres1) acknowledged_ = true;
      },
      .closed = [this] { notificationClosed(); },
  };
  popup_ = std::make_unique<PopupWindow>(callbacks);
  banner_ = std::make_unique<BannerWindow>(callbacks);
  attention_ = std::make_unique<AttentionWindow>(ctx_.log, ctx_.config.settings);
}

TForm1::~TForm1() { ctx_.log.unsubscribe(logSubscription_); }

void TForm1::buildMenus() {
  QMenu* file = menuBar()->addMenu(qs(texts::kMenuFile));
  QAction* configuration = file->addAction(qs(texts::kMenuConfiguration));
  connect(configuration, &QAction::triggered, this, [this] { openSettings(); });
  QAction* reduce = file->addAction(qs(texts::kMenuReduce));
  reduce->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
  connect(reduce, &QAction::triggered, this, [this] { hideToTray(); });
  blockAction_ = file->addAction(qs(texts::kMenuBlockCheck));
  connect(blockAction_, &QAction::triggered, this, [this] { setAutomaticCheckBlocked(!checkBlocked_); });
  file->addSeparator();
  QAction* quit = file->addAction(qs(texts::kMenuQuit));
  connect(quit, &QAction::triggered, this, [this] { quitProgram(); });

  QMenu* log = menuBar()->addMenu(qs(texts::kMenuLog));
  connect(log->addAction(qs(texts::kLogRead)), &QAction::triggered, this, [this] { showAttention(); });
  connect(log->addAction(qs(texts::kLogViewTotal)), &QAction::triggered, this, [this] {
    if (!ctx_.log.loadLogFile()) return;
    showAttention();
  });
  log->addAction(qs(texts::kLogReportTotal));  // kept in its place; it has never done anything
  connect(log->addAction(qs(texts::kLogClean)), &QAction::triggered, this, [this] {
    ctx_.log.cleanLog();
    inform(this, texts::kProgramName, app::texts::kLogDeleted, QMessageBox::Information);
  });

  QToolBar* tools = addToolBar(qs(texts::kToolConfiguration));
  tools->setObjectName("ToolBar");
  tools->setMovable(false);
  tools->setContextMenuPolicy(Qt::PreventContextMenu);
  tools->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  QAction* configure = tools->addAction(qs(texts::kToolConfiguration));
  connect(configure, &QAction::triggered, this, [this] { openSettings(); });
}

void TForm1::buildStatusBar() {
  status_ = new QLabel(this);
  status_->setObjectName("statusText");
  logon_ = new QLabel(qs(ctx_.paths.logon), this);
  logon_->setObjectName("logonName");
  progress_ = new QProgressBar(this);
  progress_->setRange(0, 10);
  progress_->setValue(0);
  progress_->setMaximumWidth(240);
  statusBar()->addWidget(status_, 1);
  statusBar()->addWidget(logon_);
  statusBar()->addPermanentWidget(progress_);
}

void TForm1::hideToTray() {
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

void TForm1::restoreFromTray() {
  if (startupDone_ && ctx_.config.settings.openprotect && (inTray_ || !isVisible() || isMinimized())) {
    if (!checkStartupPassword(ctx_.paths.userFolder, ctx_.config.settings.openpass, this)) {
      hideToTray();
      return;
    }
  }
  tray_->setState(TrayState::Hidden);
  inTray_ = false;
  acknowledged_ = false;
  showNormal();
  raise();
  activateWindow();
}

void TForm1::handleRequest(const std::string& request) {
  restoreFromTray();
  if (requestObserver) requestObserver(request);
}

void TForm1::quitProgram() {
  quitRequested_ = true;
  close();
}

void TForm1::endSession() {
  sessionEnding_ = true;
  close();
}

void TForm1::closeEvent(QCloseEvent* event) {
  ctx_.log.LogCle("Tform1 FormClose");
  if (sessionEnding_) {
    tray_->setState(TrayState::Hidden);
    event->accept();
    QApplication::exit(0);
    return;
  }
  event->ignore();
  if (!quitRequested_) {
    hideToTray();
    return;
  }
  // Shown first, so that the question has the window in front of it.
  showNormal();
  if (!askYesNo(this, texts::kProgramName, texts::kQuitQuestion, QMessageBox::Question)) {
    quitRequested_ = false;
    return;
  }
  tray_->setState(TrayState::Hidden);
  closeNotifications();
  attention_->hide();
  event->accept();
  QApplication::exit(0);
}

void TForm1::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    closeNotifications();
    acknowledged_ = false;
  } else if (event->type() == QEvent::WindowStateChange && isMinimized() && TrayIcon::available() &&
             tray_->state() != TrayState::Hidden) {
    // While the icon is in the tray, minimising goes there.
    hideToTray();
  }
}

void TForm1::showEvent(QShowEvent* event) {
  applyTransparency(*this, ctx_.config.settings);
  QMainWindow::showEvent(event);
}

void TForm1::closeNotifications() {
  popup_->closeNotification();
  banner_->closeNotification();
}

void TForm1::notificationClosed() {
  if (tray_->state() == TrayState::NewMail) tray_->setState(TrayState::Idle);
}

void TForm1::openSettings() {
  TForm2 settings(ctx_.config, ctx_.files, ctx_.paths.logon,
                  {.stopWorkers = {}, .accountsChanged = {}, .extraTabChanged = {}}, this);
  settings.exec();
  // The account tabs are built by the application core once it exists; until then a change of
  // accounts or folders has nothing to rebuild here.
  showNormal();
  applyTransparency(*this, ctx_.config.settings);
}

void TForm1::showAttention() {
  attention_->show();
  attention_->raise();
}

void TForm1::announceNewMail(const NewMailFacts& facts) {
  const config::Settings& s = ctx_.config.settings;
  if (s.notifSystray) {
    tray_->setState(TrayState::NewMail);
    tray_->showBalloon(facts.count);
  }
  if (s.notifPopup) popup_->announce(facts);
  if (s.notifBandeau) banner_->announce(facts);
  if ((s.notifPopup || s.notifBandeau) && s.option1) acknowledged_ = true;
  if (s.notifWav) sound_.play(s.notifWavfile);
}

void TForm1::loadNotificationImage() {
  const config::Settings& s = ctx_.config.settings;
  QPixmap image;
  if (s.notifBmp && !s.notifBmpfile.empty())
    image.load(QString::fromStdString(platform::nativePath(s.notifBmpfile).string()));
  popup_->setBackground(image);
  banner_->setBackground(image);
}

void TForm1::setAutomaticCheckBlocked(bool blocked) {
  checkBlocked_ = blocked;
  blockAction_->setText(qs(blocked ? texts::kMenuRestartCheck : texts::kMenuBlockCheckPlain));
  tray_->setAutomaticCheckBlocked(blocked);
}

}  // namespace plumeroc::ui
