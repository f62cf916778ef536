#pragma once
// "Taches à éffectuer": shown when a start is refused, with the operation that runs and the
// tasks queued behind it; it follows the core's tasks queue and closes when the queue is empty.
#include <QWidget>

#include "app/application.h"
#include "app/transfer_operations.h"

class QLabel;
class QListWidget;

namespace plumeroc::ui {

class PendingTasksWindow final : public QWidget {
 public:
  PendingTasksWindow(app::Application& core, app::TransferOperations& transfers, QWidget* parent = nullptr);
  ~PendingTasksWindow() override;

  // Label, list and visibility as the core has them.
  void refresh();
  QLabel* label() const { return label_; }
  QListWidget* list() const { return list_; }

 private:
  app::Application& core_;
  app::TransferOperations& transfers_;
  QLabel* label_;
  QListWidget* list_;
  int subscription_ = 0;
};

}  // namespace plumeroc::ui
