// The main window's ways into the repair window and the export and import wizard.
#include "ui/export_import_wizard.h"
#include "ui/main_window.h"
#include "ui/repair_window.h"

namespace plumeroc::ui {

void MainWindow::openRepair() {
  RepairWindow repair(core_.paths(), core_.config().files(), false,
                      endProgramAfterMaintenance ? endProgramAfterMaintenance : endProgramNow, this);
  repair.exec();
}

void MainWindow::openExportImportWizard() {
  ExportImportWizard wizard(core_,
                            {.chooseDestination = {},
                             .chooseArchive = {},
                             .openMimeImport = [this] { openMimeImport(); },
                             .endProgram = endProgramAfterMaintenance ? endProgramAfterMaintenance : endProgramNow},
                            this);
  wizard.exec();
}

}  // namespace plumeroc::ui
