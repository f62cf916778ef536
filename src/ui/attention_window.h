#pragma once
// The "Attention :" window: the warnings other parts of the program collect (corrupted
// messages, the loaded LOG.OVT), in bold red, on top of the other windows.
#include <QListWidget>
#include <QWidget>

#include "app/activity_log.h"
#include "config/settings.h"

namespace plumeroc::ui {

class AttentionWindow final : public QWidget {
 public:
  AttentionWindow(app::ActivityLog& log, const config::Settings& settings, QWidget* parent = nullptr);
  ~AttentionWindow() override;

  QListWidget* list() { return list_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void refresh();

  app::ActivityLog& log_;
  const config::Settings& settings_;
  QListWidget* list_;
  int subscription_;
};

}  // namespace plumeroc::ui
