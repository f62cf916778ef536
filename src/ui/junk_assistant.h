#pragma once
// The junk assistant ("Mail(s) poubelle(s) détécté(s)"), shown modally at the end of a check that
// set spam aside: the rows of the core's junk list, ticked for deletion by default. Its button
// has the core delete the ticked ones on their servers and whiten the others; the count-down of
// [SPAM] TIMEOFF ends it on its own, pressing the button when [SPAM] Auto is on. It closes no
// other way.
#include <QDialog>
#include <QTimer>
#include <functional>

#include "app/application.h"
#include "app/transfer_operations.h"

class QLabel;
class QPushButton;
class QTreeWidget;

namespace plumeroc::ui {

class JunkAssistant final : public QDialog {
 public:
  struct Hooks {
    std::function<void()> shown;   // the check timer stops while the window is up
    std::function<void()> closed;  // and runs again after
  };
  // `tickMs` is the length of one counted second.
  JunkAssistant(app::Application& core, app::TransferOperations& transfers, Hooks hooks, QWidget* parent = nullptr,
                int tickMs = 1000);
  ~JunkAssistant() override;

  // The button: deletion of the ticked rows, whitening of the others, then the window closes.
  void finish();
  QTreeWidget* list() const { return list_; }
  QLabel* banner() const { return banner_; }
  QPushButton* button() const { return button_; }
  bool countingDown() const { return timer_.isActive(); }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override {}  // Escape does not close it

 private:
  void fill();
  void tick();
  void end();

  app::Application& core_;
  app::TransferOperations& transfers_;
  Hooks hooks_;
  QLabel* banner_;
  QTreeWidget* list_;
  QPushButton* button_;
  QTimer timer_;
  int left_ = 0;
  bool ending_ = false;
  bool hooksShown_ = false;
};

}  // namespace plumeroc::ui
