/*
 * Shows the store repair dialog and the progress dialog that follows it. RepairWindow offers a
 * full check and a general clean, both on by default, plus a delete-everything option allowed only
 * in repair mode. Its button runs startRepair, which either goes to the twice-confirmed
 * deleteEverything or runs app::repairStore synchronously on the UI thread, while callbacks update
 * a RepairProgressWindow and pump the event loop. Closing the progress window and a confirmed
 * deletion both end with the endProgram callback, when one is given.
 */
#include "ui/repair_window.h"

#include <unistd.h>

#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/store_maintenance.h"
#include "ui/maintenance_texts.h"
#include "ui/message_box.h"
#include "ui/qt_text.h"

namespace plumeroc::ui {

// _exit skips atexit handlers and stdio's own flushing, so fflush(nullptr) first writes out every
// open C output stream before the process leaves with status 0.
void endProgramNow() {
  std::fflush(nullptr);
  ::_exit(0);
}

RepairProgressWindow::RepairProgressWindow(std::function<void()> endProgram, QWidget* parent)
    : QDialog(parent), endProgram_(std::move(endProgram)) {
  setObjectName("repairProgress");
  setWindowTitle(qs(texts::kProgressTitle));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  auto* frame = new QGroupBox(qs(texts::kProgressFrame), this);
  auto* inside = new QVBoxLayout(frame);
  text_ = new QLabel(qs(texts::kProgressSearching), frame);
  text_->setObjectName("progressText");
  bar_ = new QProgressBar(frame);
  events_ = new QListWidget(frame);
  events_->setObjectName("repairEvents");
  inside->addWidget(text_);
  inside->addWidget(bar_);
  inside->addWidget(events_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frame);
  resize(560, 320);
}

// Runs on any close of the dialog: the base call hides it first, then the notice is shown, then
// the program is ended. With an empty endProgram the dialog just closes.
void RepairProgressWindow::done(int result) {
  QDialog::done(result);
  inform(this, texts::kCaptionAttentionUpper, texts::kProgressEnd, QMessageBox::Information);
  if (endProgram_) endProgram_();
}

RepairWindow::RepairWindow(platform::ProgramPaths paths, config::ConfigFiles files, bool repairMode,
                           std::function<void()> endProgram, QWidget* parent)
    : QDialog(parent),
      paths_(std::move(paths)),
      files_(std::move(files)),
      repairMode_(repairMode),
      endProgram_(std::move(endProgram)) {
  setObjectName("repairWindow");
  setWindowTitle(qs(texts::kRepairTitle));
  auto* frame = new QGroupBox(qs(texts::kRepairFrame), this);
  auto* inside = new QVBoxLayout(frame);
  check_ = new QCheckBox(qs(texts::kRepairCheckAll), frame);
  check_->setChecked(true);
  clean_ = new QCheckBox(qs(texts::kRepairGeneralClean), frame);
  clean_->setChecked(true);
  inside->addWidget(check_);
  inside->addWidget(clean_);
  auto* danger = new QGroupBox(qs(texts::kRepairDangerFrame), this);
  auto* dangerLayout = new QVBoxLayout(danger);
  everything_ = new QCheckBox(qs(texts::kRepairEverything), danger);
  dangerLayout->addWidget(everything_);
  auto* start = new QPushButton(qs(texts::kRepairButton), this);
  start->setObjectName("repairButton");
  auto* layout = new QVBoxLayout(this);
  if (repairMode_) {
    auto* safe = new QLabel(qs(texts::kSafeModeLabel), this);
    safe->setObjectName("safeModeLabel");
    safe->setStyleSheet("color: red; font-weight: bold; font-size: 16pt");
    layout->addWidget(safe);
  }
  layout->addWidget(frame);
  layout->addWidget(danger);
  layout->addWidget(start);
  // Checking the box outside repair mode shows an error and unchecks it again. The
  // setChecked(false) emits toggled(false), which the first test returns from, so there is no
  // loop.
  connect(everything_, &QCheckBox::toggled, this, [this](bool on) {
    if (!on || repairMode_) return;
    inform(this, texts::kCaptionAttention, texts::kEverythingOnlyInSafeMode, QMessageBox::Critical);
    everything_->setChecked(false);
  });
  connect(start, &QPushButton::clicked, this, [this] { startRepair(); });
}

void RepairWindow::deleteEverything() {
  std::string question(texts::kEverythingQuestion);
  question += texts::kEverythingList;
  for (const auto& path : app::everythingToDelete(paths_)) question += "\n" + path;
  // Two confirmations are needed, the first listing every path that would go; a No to either
  // returns without deleting anything.
  if (!askYesNo(this, texts::kRepairTitle, question, QMessageBox::Critical)) return;
  if (!askYesNo(this, texts::kRepairTitle, texts::kEverythingClosing, QMessageBox::Warning)) return;
  app::deleteEverything(paths_);
  if (endProgram_) endProgram_();
}

void RepairWindow::startRepair() {
  // The checkbox can only stay on in repair mode, and the second test keeps deletion tied to that
  // mode here too.
  if (everything_->isChecked() && repairMode_) return deleteEverything();
  RepairProgressWindow progress(endProgram_, this);
  // show() does not block, and processEvents lets the dialog paint before repairStore takes the
  // thread.
  progress.setModal(true);  // shown during the repair already; exec() then waits for its close
  progress.show();
  QApplication::processEvents();
  app::RepairEvents events;
  events.counted = [&](std::size_t containers) {
    // One step more than there are containers, for example 10 containers give a range of 0 to 11,
    // and the final setValue to the maximum fills the last step.
    progress.bar()->setRange(0, static_cast<int>(containers) + 1);
    QApplication::processEvents();
  };
  events.progress = [&](std::size_t checked, const std::string& container) {
    progress.bar()->setValue(static_cast<int>(checked));
    // Shows only the last path part: "/a/b/box" gives "box". With no slash, rfind gives npos, and
    // npos + 1 wraps to 0, so the whole name is kept.
    progress.text()->setText(qs(std::string(texts::kProgressChecking) + container.substr(container.rfind('/') + 1)));
    QApplication::processEvents();
  };
  events.broken = [&](const std::string& container, const std::string& moved) {
    auto* item = new QListWidgetItem(qs(std::string(texts::kProgressError) + container + std::string(texts::kProgressQuarantined) + moved),
                                     progress.events());
    item->setForeground(Qt::red);
    QApplication::processEvents();
  };
  events.foreign = [&](const std::string& path) {
    new QListWidgetItem(qs(std::string(texts::kProgressForeign) + path), progress.events());
  };
  // Runs to its end before returning; only the callbacks' processEvents keep the window responsive
  // meanwhile.
  app::repairStore(paths_, files_, check_->isChecked(), clean_->isChecked(), events);
  progress.bar()->setValue(progress.bar()->maximum());
  progress.text()->setText(qs(texts::kProgressDone));
  // Waits until the user closes the progress window, whose done() then ends the program, so every
  // repair that reaches this point ends with the endProgram callback when one is given.
  progress.exec();
}

}  // namespace plumeroc::ui
