#pragma once
// "Réparation": the repair of the user's store with its options, opened from the settings window
// or alone in repair mode ("safemode"), and "Progression", the window that follows the repair and
// ends the program when it is closed (what the repair changed must be read again from disk).
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <functional>

#include "config/configuration.h"
#include "platform/program_paths.h"

namespace plumeroc::ui {

class RepairProgressWindow final : public QDialog {
 public:
  RepairProgressWindow(std::function<void()> endProgram, QWidget* parent = nullptr);
  QLabel* text() const { return text_; }
  QProgressBar* bar() const { return bar_; }
  // What the repair found worth saying: broken containers (in red) and foreign files.
  QListWidget* events() const { return events_; }

 protected:
  void done(int result) override;

 private:
  std::function<void()> endProgram_;
  QLabel* text_;
  QProgressBar* bar_;
  QListWidget* events_;
};

class RepairWindow final : public QDialog {
 public:
  // repairMode: started with "safemode", the only window (offers "Tout supprimer").
  // endProgram ends the process (exit code 0); tests put their own.
  RepairWindow(platform::ProgramPaths paths, config::ConfigFiles files, bool repairMode,
               std::function<void()> endProgram, QWidget* parent = nullptr);

  QCheckBox* checkBox() const { return check_; }
  QCheckBox* cleanBox() const { return clean_; }
  QCheckBox* everythingBox() const { return everything_; }
  // "Réparation".
  void startRepair();

 private:
  void deleteEverything();

  platform::ProgramPaths paths_;
  config::ConfigFiles files_;
  bool repairMode_;
  std::function<void()> endProgram_;
  QCheckBox* check_;
  QCheckBox* clean_;
  QCheckBox* everything_;
};

// The end of the process after a repair: at once, exit code 0, nothing saved.
void endProgramNow();

}  // namespace plumeroc::ui
