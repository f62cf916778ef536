#pragma once
// "Arrêter une opération": what runs on the servers, with a box per operation. Its button ends
// the program at once, whatever the boxes say.
#include <QCheckBox>
#include <QDialog>
#include <QTimer>
#include <array>

#include "app/application.h"

namespace plumeroc::ui {

class StopWindow final : public QDialog {
 public:
  // fromQuit: opened by the quit path, which ticks every running operation.
  StopWindow(app::Application& core, bool fromQuit, QWidget* parent = nullptr);

  // "Arrêter !" was pressed: the program must end now (exit code 0).
  bool stopChosen() const { return stopChosen_; }
  QCheckBox* box(app::Operation op);

 private:
  void tick();

  app::Application& core_;
  bool fromQuit_;
  bool stopChosen_ = false;
  std::array<QCheckBox*, 4> boxes_{};
  QTimer timer_;
};

}  // namespace plumeroc::ui
