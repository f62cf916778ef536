// The main window's secondary windows and timers: the tasks window and the information tab's
// transfers that follow the server operations, the junk assistant, the outbox list's commands,
// the agenda alert, the "reduce" start, the tooltip delay and the log report.
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QMenu>
#include <QProxyStyle>
#include <QStyleFactory>
#include <ctime>

#include "app/agenda_alert.h"
#include "app/list_commands.h"
#include "platform/date_text.h"
#include "ui/dialog_texts.h"
#include "ui/error_box.h"
#include "ui/junk_assistant.h"
#include "ui/main_window.h"
#include "ui/plumeroc_application.h"
#include "ui/qt_text.h"
#include "ui/ui_texts.h"
#include "ui/web_console_window.h"

namespace plumeroc::ui {
namespace {

// Qt asks the style how long a pointer rests before its tooltip shows.
class ToolTipDelayStyle final : public QProxyStyle {
 public:
  // Over a fresh copy of the style in use: the proxy owns its base, the application its style.
  ToolTipDelayStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}
  static inline int delayMs = -1;
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returned) const override {
    if (hint == QStyle::SH_ToolTip_WakeUpDelay && delayMs >= 0) return delayMs;
    return QProxyStyle::styleHint(hint, option, widget, returned);
  }
};

}  // namespace

void MainWindow::setUpExtraWindows() {
  agendaAlert_ = std::make_unique<AgendaAlertWindow>([this] { app::dismissAgendaAlert(core_, std::time(nullptr)); });
  agendaTimer_.setInterval(contacts::kAgendaTimerMs);
  connect(&agendaTimer_, &QTimer::timeout, this, [this] { agendaTick(); });
  startupTimer_.setSingleShot(true);
  startupTimer_.setInterval(500);
  connect(&startupTimer_, &QTimer::timeout, this, [this] { hideToTray(); });
}

void MainWindow::openWebConsole() {
  // The console's closing command ends the program as the end of the session does: the
  // database is saved and nothing is asked.
  if (!webConsole_) webConsole_ = std::make_unique<WebConsoleWindow>(core_, [this] { endSession(); });
  webConsole_->show();
  webConsole_->raise();
  webConsole_->activateWindow();
}

void MainWindow::watchTransfers(app::TransferOperations& transfers) {
  transfers_ = &transfers;
  tasksWindow_ = std::make_unique<PendingTasksWindow>(core_, transfers);
  refreshTransfers();
}

void MainWindow::pauseCheckTimer() { checkTimer_.stop(); }

void MainWindow::resumeCheckTimer() {
  if (!checkBlocked_ && core_.timers().checkMs > 0 && !checkTimer_.isActive()) checkTimer_.start(core_.timers().checkMs);
}

void MainWindow::showJunkAssistant() {
  if (!transfers_ || transfers_->models().junk.empty()) return;
  JunkAssistant::Hooks hooks{.shown = [this] { pauseCheckTimer(); }, .closed = [this] { resumeCheckTimer(); }};
  JunkAssistant assistant(core_, *transfers_, std::move(hooks), this, countdownTickMs);
  if (junkAssistantObserver) junkAssistantObserver(assistant);
  assistant.exec();
}

void MainWindow::startReduced() { startupTimer_.start(); }

void MainWindow::reportLog() {
  const auto* application = dynamic_cast<PlumerocApplication*>(QCoreApplication::instance());
  std::string support = application ? application->supportAddress() : std::string();
  if (support.empty()) support = kDefaultSupportAddress;
  app::OutsideRequest request;
  request.kind = app::OutsideRequest::Kind::WriteTo;
  request.to = support;
  request.subject = std::string(texts::kLogReportSubject) + platform::dateText(std::time(nullptr));
  route(request);
}

void MainWindow::applyToolTipDelay() {
  const auto delay = config::toolTipDelayMs(core_.config().configuration().settings.toolTipMode);
  if (!delay) return;
  ToolTipDelayStyle::delayMs = *delay;
  if (!dynamic_cast<ToolTipDelayStyle*>(QApplication::style())) QApplication::setStyle(new ToolTipDelayStyle);
}

void MainWindow::agendaTick() {
  const auto note = app::agendaAlert(core_, std::time(nullptr));
  if (!note) return;
  // The alert comes back every half hour while today's note is there.
  agendaTimer_.setInterval(contacts::kAgendaTimerAfterAlertMs);
  agendaAlert_->showNote(*note);
}

// ---- The outbox list ----

void MainWindow::openOutboxRow(MessageListView& view) {
  const auto rows = view.selectedRows();
  if (rows.empty()) return;
  const std::string mail = app::outboxItemPath(core_, rows.front());
  if (mail.empty()) return;
  if (messageWindows.openOutbox)
    messageWindows.openOutbox(mail);
  else
    core_.log().logOnly(std::string(texts::kWouldOpen) + mail);
}

void MainWindow::outboxMenu(MessageListView& view, QPoint at) {
  const auto rows = view.selectedRows();
  QMenu menu;
  QAction* read = menu.addAction(qs(texts::kOutboxRead));
  QAction* remove = menu.addAction(qs(texts::kOutboxDelete));
  QAction* send = menu.addAction(qs(texts::kOutboxSend));
  for (QAction* action : {read, remove, send}) action->setEnabled(!rows.empty());
  send->setEnabled(!rows.empty() && core_.transfers().serverOperations() != nullptr);
  QAction* chosen = menu.exec(at);
  if (!chosen || rows.empty()) return;
  if (chosen == read)
    openOutboxRow(view);
  else if (chosen == remove)
    app::deleteOutboxItems(core_, rows);
  else if (chosen == send)
    {
    // The current row, when it is one of the selected ones.
    const int current = view.currentIndex().row();
    std::size_t row = rows.front();
    for (const std::size_t r : rows)
      if (current >= 0 && r == static_cast<std::size_t>(current)) row = r;
    app::sendOutboxItem(core_, row);
  }
}

// ---- The information tab's transfers ----

QWidget* MainWindow::makeTransferPanel(QWidget* parent) {
  auto* panel = new QWidget(parent);
  auto* layout = new QGridLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  const auto row = [&](int at, std::string_view caption, TransferWidgets& widgets, const char* name) {
    layout->addWidget(new QLabel(qs(caption), panel), at, 0);
    widgets.counter = new QLabel(panel);
    widgets.speed = new QLabel(panel);
    widgets.timeLeft = new QLabel(panel);
    widgets.gauge = new QProgressBar(panel);
    widgets.gauge->setObjectName(name);
    widgets.gauge->setTextVisible(false);
    layout->addWidget(widgets.counter, at, 1);
    layout->addWidget(widgets.speed, at, 2);
    layout->addWidget(widgets.timeLeft, at, 3);
    layout->addWidget(widgets.gauge, at + 1, 0, 1, 4);
  };
  row(0, texts::kActivityRetrieve, reception_, "receptionGauge");
  row(2, texts::kActivitySend, sending_, "sendingGauge");
  sendingState_ = new QLabel(panel);
  sendingState_->setObjectName("sendingState");
  layout->addWidget(sendingState_, 4, 0, 1, 4);
  layout->setColumnStretch(3, 1);
  return panel;
}

void MainWindow::refreshTransfers() {
  if (!transfers_) return;
  const app::TransferModels& models = transfers_->models();
  const auto show = [](TransferWidgets& widgets, const app::TransferLabels& labels) {
    if (!widgets.gauge) return;
    widgets.counter->setText(qs(labels.counter));
    widgets.speed->setText(qs(labels.speed));
    widgets.timeLeft->setText(qs(labels.timeLeft));
    // The gauge counts in kilobytes so that any size fits its range.
    const auto kilo = [](std::uint64_t bytes) { return static_cast<int>(std::min<std::uint64_t>(bytes / 1024, 1u << 30)); };
    widgets.gauge->setRange(0, std::max(kilo(labels.size), 1));
    widgets.gauge->setValue(std::min(kilo(labels.received), std::max(kilo(labels.size), 1)));
  };
  show(reception_, models.reception);
  show(sending_, models.sending);
  if (sendingState_) sendingState_->setText(qs(models.sendingState));
}

}  // namespace plumeroc::ui
