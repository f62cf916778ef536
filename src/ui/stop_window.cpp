/*
 * Shows which server operations are running, with one box each, in kOrder's order. Each box is
 * enabled only while its operation's flag is set. A one-second timer refreshes the boxes, and they
 * are also refreshed once at construction. The stop button fills the status progress, logs the
 * stop, sets stopChosen_ and accepts, and the caller then reads stopChosen.
 */
#include "ui/stop_window.h"

#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/qt_text.h"
#include "ui/ui_texts.h"
#include "ui/window_opacity.h"

namespace plumeroc::ui {
namespace {

// In the window's order: sending, reception, check, deletion.
constexpr std::array<app::Operation, 4> kOrder = {app::Operation::Send, app::Operation::Retrieve,
                                                  app::Operation::Check, app::Operation::Delete};

}  // namespace

StopWindow::StopWindow(app::Application& core, bool fromQuit, QWidget* parent)
    : QDialog(parent), core_(core), fromQuit_(fromQuit) {
  setObjectName("stopWindow");
  setWindowTitle(qs(texts::kStopCaption));
  auto* group = new QGroupBox(qs(texts::kStopGroup), this);
  auto* groupLayout = new QVBoxLayout(group);
  // The captions must follow kOrder, because boxes_[i] is paired with kOrder[i] everywhere.
  const std::array<std::string_view, 4> captions = {texts::kStopSending, texts::kStopReception, texts::kStopCheck,
                                                    texts::kStopDeletion};
  for (std::size_t i = 0; i < boxes_.size(); ++i) {
    boxes_[i] = new QCheckBox(qs(captions[i]), group);
    groupLayout->addWidget(boxes_[i]);
  }
  auto* stop = new QPushButton(qs(texts::kStopButton), this);
  stop->setObjectName("stopButton");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addWidget(stop);
  connect(stop, &QPushButton::clicked, this, [this] {
    // The status progress is set to 1 of 1, that is, complete.
    core_.presentation().statusProgress().set(1, 1);
    core_.log().logAndShow(texts::kOperationsStopped);
    stopChosen_ = true;
    accept();
  });
  applyTransparency(*this, core_.config().configuration().settings);
  timer_.setInterval(1000);
  connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
  timer_.start();
  // The first tick runs at once, so the boxes are right before the timer's first second.
  tick();
}

QCheckBox* StopWindow::box(app::Operation op) {
  for (std::size_t i = 0; i < kOrder.size(); ++i)
    if (kOrder[i] == op) return boxes_[i];
  // An operation absent from kOrder yields nullptr.
  return nullptr;
}

void StopWindow::tick() {
  for (std::size_t i = 0; i < kOrder.size(); ++i) {
    const bool running = core_.transfers().flags().flag(kOrder[i]);
    boxes_[i]->setEnabled(running);
    // On the quit path a running operation is re-ticked every second, so the user cannot untick it
    // while it runs. Finished operations keep whatever state their box had.
    if (fromQuit_ && running) boxes_[i]->setChecked(true);
  }
}

}  // namespace plumeroc::ui
