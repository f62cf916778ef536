#pragma once
// "Importation mail au format MIME": message files dropped on its list (".eml" and the like; an
// mbox file or a Maildir folder as well) are stored into the user folder typed below it. The
// import runs on a worker: the window goes on answering, and closing it stops the import after
// the message in hand (what was stored stays and is listed).
#include <QDialog>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/mail_import_job.h"

class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace plumeroc::ui {

class MimeImportWindow final : public QDialog {
 public:
  // afterImport: the main window's part once the messages are stored (the configuration saved,
  // the menus and tabs built again).
  MimeImportWindow(app::Application& core, std::function<void()> afterImport, QWidget* parent = nullptr);
  ~MimeImportWindow() override;

  // Paths dropped on the list: those the import takes are added, in order.
  void addDropped(const std::vector<std::string>& paths);
  // The listed paths, in order.
  std::vector<std::string> listed() const;
  QListWidget* list() { return list_; }
  QLineEdit* folderField() { return folder_; }
  QPushButton* importButton() { return import_; }

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void startImport();

  app::Application& core_;
  std::function<void()> afterImport_;
  QListWidget* list_;
  QLineEdit* folder_;
  QPushButton* import_;
  QProgressBar* progress_;
  std::unique_ptr<app::MailImportJob> job_;
  bool closing_ = false;
};

}  // namespace plumeroc::ui
