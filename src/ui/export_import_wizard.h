#pragma once
// "Assistant importation et exportation !": the export of ticked messages (and the configuration
// files) into an archive, the import of an archive, and the way into the MIME file import. Pages
// are shown one at a time in one window; every opening starts on the first page.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <functional>

#include "app/application.h"
#include "app/store_maintenance.h"

namespace plumeroc::ui {

class ExportImportWizard final : public QDialog {
 public:
  // The file choosers, the MIME import window and the end of the process; tests put their own.
  struct Hooks {
    std::function<QString(QWidget*)> chooseDestination;
    std::function<QString(QWidget*)> chooseArchive;
    std::function<void()> openMimeImport;
    std::function<void()> endProgram;
  };
  enum Page { First, Searching, List, Final, ExportProgress, Import, Importing };

  ExportImportWizard(app::Application& core, Hooks hooks, QWidget* parent = nullptr);

  Page page() const { return static_cast<Page>(pages_->currentIndex()); }
  QComboBox* choice() const { return choice_; }
  QCheckBox* highSpeed() const { return highSpeed_; }
  QPushButton* continueButton() const { return continue_; }
  QTreeWidget* list() const { return list_; }
  QComboBox* groups() const { return groups_; }
  QLineEdit* destination() const { return destination_; }
  QCheckBox* exportConfiguration() const { return exportConfiguration_; }
  QCheckBox* importConfiguration() const { return importConfiguration_; }
  QPushButton* launchImport() const { return launchImport_; }
  QPlainTextEdit* exportLog() const { return exportLog_; }
  QPlainTextEdit* importLog() const { return importLog_; }

  // The buttons of the pages.
  void continueFromFirstPage();
  void continueFromList();
  void chooseDestination();
  void startExport();
  void chooseArchive();
  void startImport();
  // Inverts the ticks of the rows of a group entry.
  void toggleGroup(int entry);
  void tickAll(bool ticked);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* buildFirstPage();
  QWidget* buildSearchingPage();
  QWidget* buildListPage();
  QWidget* buildFinalPage();
  QWidget* buildImportPage();
  void buildExportList();
  void backToFirstPage();
  void showPage(Page page);
  void logAtTop(QPlainTextEdit* box, std::string_view line);

  app::Application& core_;
  Hooks hooks_;
  app::ExportListing listing_;
  std::string archive_;
  QStackedWidget* pages_;
  QComboBox* choice_ = nullptr;
  QCheckBox* highSpeed_ = nullptr;
  QPushButton* continue_ = nullptr;
  QLabel* searching_ = nullptr;
  QTreeWidget* list_ = nullptr;
  QComboBox* groups_ = nullptr;
  QLineEdit* destination_ = nullptr;
  QCheckBox* exportConfiguration_ = nullptr;
  QPlainTextEdit* exportLog_ = nullptr;
  QProgressBar* exportBar_ = nullptr;
  QLabel* archiveLabel_ = nullptr;
  QCheckBox* importConfiguration_ = nullptr;
  QPushButton* launchImport_ = nullptr;
  QPlainTextEdit* importLog_ = nullptr;
  QProgressBar* importBar_ = nullptr;
};

}  // namespace plumeroc::ui
