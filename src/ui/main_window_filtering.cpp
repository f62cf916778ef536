// The main window's ways into the filtering assistant, the clean-up window and the reply template
// manager, and the rules' report windows after a retrieval.
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>

#include "app/transfer_operations.h"
#include "ui/cleanup_window.h"
#include "ui/filtering_assistant.h"
#include "ui/filtering_window_texts.h"
#include "ui/list_images.h"
#include "ui/main_window.h"
#include "ui/message_commands_ui.h"
#include "ui/qt_text.h"
#include "ui/rule_report_window.h"
#include "ui/template_manager.h"

namespace plumeroc::ui {

// Shares the "&Outils" menu with the contact entries. toolBarText_ must exist before this runs.
void MainWindow::buildFilteringEntries() {
  QMenu* tools = toolsMenu();
  connect(tools->addAction(qs(texts::kMenuFilteringAssistant)), &QAction::triggered, this,
          [this] { openFilteringAssistant(); });
  connect(tools->addAction(qs(texts::kMenuCleanup)), &QAction::triggered, this, [this] { openCleanupWindow(); });
  connect(tools->addAction(qs(texts::kMenuTemplates)), &QAction::triggered, this, [this] { openTemplateManager(); });
  // Only in the layout with text; the default one has no room for it.
  auto* cleanup = new QAction(style()->standardIcon(QStyle::SP_TrashIcon), qs(texts::kToolCleanup), this);
  cleanup->setObjectName("toolCleanup");
  cleanup->setToolTip(qs(texts::kToolCleanupHint));
  connect(cleanup, &QAction::triggered, this, [this] { openCleanupWindow(); });
  toolBarText_->addAction(cleanup);
}

void MainWindow::openFilteringAssistant() {
  FilteringAssistant assistant(core_, this);
  assistant.exec();
  // The retrieval menus are built again only when the assistant added folders.
  if (assistant.foldersAdded()) rebuildRetrievalMenus();
}

void MainWindow::openCleanupWindow() {
  // The QPointer turns null if the window is destroyed, so a new one is made then. Otherwise the
  // same window is shown and brought forward.
  if (!cleanup_) cleanup_ = new CleanupWindow(core_, this);
  cleanup_->show();
  cleanup_->raise();
}

// Null until the clean-up window is first opened.
CleanupWindow* MainWindow::cleanupWindow() const { return cleanup_.data(); }

void MainWindow::openTemplateManager() {
  TemplateManager manager(core_, this);
  manager.exec();
}

void MainWindow::showRuleReports() {
  // Nothing to report until watchTransfers() has set the operations.
  if (!transfers_) return;
  for (const app::RuleReport& report : transfers_->models().ruleReports) {
    // Each report gets its own window, parented to the main window and not kept. messageCommands_
    // must already exist. Opening a message from a report uses the openStored hook and does
    // nothing while it is unset.
    auto* window = new RuleReportWindow(core_, report, messageCommands_->mover(), [this](const std::string& base) {
      if (messageWindows.openStored) messageWindows.openStored(base);
    }, this);
    window->show();
  }
}

}  // namespace plumeroc::ui
