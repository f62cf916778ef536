#pragma once
// "Gestion du service clientèle": the unhandled messages of a customer-service account (mark
// handled, answer, track the identifier) and the mass mailing to the address book's contacts.
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/customer_service.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTreeWidget;

namespace plumeroc::ui {

struct CustomerServiceHooks {
  // The stored message (its base path) opened in a reading window that answers it.
  std::function<void(const std::string& basePath)> answer;
  // The search window on "De son ID" with this identifier, on its text page.
  std::function<void(const std::string& identifier)> trackIdentifier;
  // The HTML editor shown modally; its finished document.
  std::function<std::string()> editHtml;
};

class CustomerServiceWindow final : public QWidget {
 public:
  enum Page { StartPage, LoadingPage, ListPage, MailingPage };

  CustomerServiceWindow(app::Application& core, CustomerServiceHooks hooks, QWidget* parent = nullptr);

  void open();
  // ---- The commands ----
  void refreshAccounts();
  void chooseAccount(int index);
  void markSelected();
  void markAll();
  void handleSelected();
  void trackSelected();
  void showMailing();
  void editHtml();
  void prepareMailing();
  void stopMailing() { stopRequested_ = true; }

  QStackedWidget* pages() const { return pages_; }
  QComboBox* accounts() const { return accounts_; }
  QTreeWidget* messages() const { return messages_; }
  QMenu* listMenu() const { return listMenu_; }
  QComboBox* groupField() const { return group_; }
  QLineEdit* subjectField() const { return subject_; }
  QLineEdit* fromField() const { return from_; }
  QPlainTextEdit* bodyField() const { return body_; }
  QCheckBox* htmlBox() const { return html_; }
  QProgressBar* mailingProgress() const { return mailingProgress_; }
  QPushButton* stopButton() const { return stop_; }
  const std::string& currentFolder() const { return folder_; }
  // Told the outcome of a mailing instead of a message box (tests).
  std::function<void(const std::string&)> mailingDone;

 protected:
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  int selectedRow() const;
  std::string containerOf(int row) const;

  app::Application& core_;
  CustomerServiceHooks hooks_;
  std::vector<app::ServiceAccount> serviceAccounts_;
  std::string folder_;
  bool stopRequested_ = false;
  QStackedWidget* pages_;
  QComboBox* accounts_;
  QLabel* examining_;
  QProgressBar* loadingProgress_;
  QTreeWidget* messages_;
  QMenu* listMenu_;
  QAction* markAction_;
  QAction* handleAction_;
  QAction* trackAction_;
  QComboBox* group_;
  QLineEdit* subject_;
  QLineEdit* from_;
  QPlainTextEdit* body_;
  QCheckBox* html_;
  QPushButton* prepare_;
  QPushButton* stop_;
  QProgressBar* mailingProgress_;
};

}  // namespace plumeroc::ui
