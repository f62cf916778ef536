/*
 * A stays-on-top window that shows one note read-only and hides itself through a single-shot
 * timer. The dismiss button stops that timer, runs the dismiss callback, then hides. Since it
 * hides rather than closes, the same window can later show another note.
 */
#include "ui/agenda_alert_window.h"

#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/dialog_texts.h"
#include "ui/qt_text.h"

namespace plumeroc::ui {

AgendaAlertWindow::AgendaAlertWindow(std::function<void()> dismiss, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), onDismiss_(std::move(dismiss)) {
  setObjectName("agendaAlert");
  setWindowTitle(qs(texts::kAlertCaption));
  auto* frame = new QGroupBox(qs(texts::kAlertFrame), this);
  text_ = new QPlainTextEdit(frame);
  text_->setReadOnly(true);
  auto* frameLayout = new QVBoxLayout(frame);
  frameLayout->addWidget(text_);
  dismiss_ = new QPushButton(qs(texts::kAlertDismiss), this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frame, 1);
  layout->addWidget(dismiss_);
  resize(320, 200);
  // Single-shot, so it hides once per showNote. Each call restarts it with the new duration.
  closeTimer_.setSingleShot(true);
  connect(&closeTimer_, &QTimer::timeout, this, &QWidget::hide);
  connect(dismiss_, &QPushButton::clicked, this, [this] {
    // Stopping first keeps a pending timeout from firing after the dismissal.
    closeTimer_.stop();
    if (onDismiss_) onDismiss_();
    hide();
  });
}

void AgendaAlertWindow::showNote(const contacts::Note& note, int shownMs) {
  setWindowTitle(qs(note.title));
  // Notes keep their line breaks as CR LF.
  QString body = qs(note.text);
  body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text_->setPlainText(body);
  show();
  raise();
  // The timer starts only after show, so the full delay counts from when the note appears.
  closeTimer_.start(shownMs);
}

}  // namespace plumeroc::ui
