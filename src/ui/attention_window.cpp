/*
 * Builds an always-on-top tool window that lists the activity log's attention lines in bold red.
 * It subscribes to the log when constructed and reloads the whole list on each Attention change.
 * It unsubscribes in its destructor, so the log never calls into a destroyed window. Transparency
 * is applied again on every show, so it follows the current settings.
 */
#include "ui/attention_window.h"

#include <QGroupBox>
#include <QVBoxLayout>

#include "ui/qt_text.h"
#include "ui/ui_texts.h"
#include "ui/window_opacity.h"

namespace plumeroc::ui {

AttentionWindow::AttentionWindow(app::ActivityLog& log, const config::Settings& settings, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), log_(log), settings_(settings) {
  setObjectName("attentionWindow");
  setWindowTitle(qs(texts::kAttentionCaption));
  resize(520, 300);
  auto* group = new QGroupBox(qs(texts::kAttentionGroup), this);
  list_ = new QListWidget(group);
  list_->setObjectName("attentionList");
  QFont bold = list_->font();
  bold.setBold(true);
  list_->setFont(bold);
  QPalette pal = list_->palette();
  pal.setColor(QPalette::Text, Qt::red);
  list_->setPalette(pal);
  auto* inner = new QVBoxLayout(group);
  inner->addWidget(list_);
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(group);
  subscription_ = log_.subscribe([this](app::ActivityLog::Change change) {
    // Other kinds of log change leave the list as it is.
    if (change == app::ActivityLog::Change::Attention) refresh();
  });
  refresh();
}

AttentionWindow::~AttentionWindow() { log_.unsubscribe(subscription_); }

void AttentionWindow::showEvent(QShowEvent* event) {
  applyTransparency(*this, settings_);
  QWidget::showEvent(event);
}

void AttentionWindow::refresh() {
  // Rebuilt whole from the log each time rather than appended to, so it always matches
  // log_.attention().
  list_->clear();
  for (const std::string& line : log_.attention()) list_->addItem(qs(line));
}

}  // namespace plumeroc::ui
