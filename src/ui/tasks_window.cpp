/*
 * A tool window that mirrors the transfer operations' tasks state. The constructor subscribes to
 * task changes, and each change calls refresh, which rewrites the label and the list from the core
 * and shows or hides the window to match. The destructor drops the subscription.
 */
#include "ui/tasks_window.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "ui/dialog_texts.h"
#include "ui/qt_text.h"
#include "ui/window_opacity.h"

namespace plumeroc::ui {

PendingTasksWindow::PendingTasksWindow(app::Application& core, app::TransferOperations& transfers, QWidget* parent)
    : QWidget(parent, Qt::Tool), core_(core), transfers_(transfers) {
  setObjectName("tasksWindow");
  setWindowTitle(qs(texts::kTasksCaption));
  label_ = new QLabel(this);
  label_->setObjectName("tasksLabel");
  list_ = new QListWidget(this);
  list_->setObjectName("tasksList");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label_);
  layout->addWidget(list_, 1);
  resize(300, 200);
  // The callback captures this, so the unsubscribe in the destructor must run before the window is
  // gone.
  subscription_ = transfers_.subscribeTasks([this](const app::TasksWindow::Change&) { refresh(); });
  refresh();
}

PendingTasksWindow::~PendingTasksWindow() { transfers_.unsubscribeTasks(subscription_); }

void PendingTasksWindow::refresh() {
  const app::TasksWindow& state = transfers_.tasksWindow();
  label_->setText(qs(state.label));
  list_->clear();
  for (const std::string& task : core_.transfers().tasks()) list_->addItem(qs(task));
  // Transparency is applied only when the window goes from hidden to shown, and raise puts it
  // above other windows.
  if (state.visible && !isVisible()) {
    applyTransparency(*this, core_.config().configuration().settings);
    show();
    raise();
  } else if (!state.visible && isVisible()) {
    hide();
  }
}

}  // namespace plumeroc::ui
