#pragma once
// The configuration wizard ("Configurer le logiciel"): a first page of five tasks, then the pages
// of each ticked task in their fixed order, then the end page. It writes into the configuration
// in memory as the user goes (the rules are the core's, app/configuration_wizard.h); the main
// window opens the settings window after it, whose closing saves.
#include <QDialog>
#include <array>
#include <memory>
#include <optional>

#include "app/configuration_wizard.h"
#include "app/mail_import_job.h"
#include "discovery/found_server.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSlider;
class QStackedWidget;

namespace plumeroc::discovery {
struct Discovery;
}

namespace plumeroc::ui {

class ServerDiscoveryPanel;

class ConfigurationWizard final : public QDialog {
 public:
  // From the welcome window of a first start, the three tasks of a first account are ticked and
  // locked and the general settings ticked.
  enum class Opening { MainWindow, Welcome };

  // The pages, in the stack's order.
  enum Page {
    FirstPage,
    ImportSettingsPage,
    ImportMailPage,
    ImportAddressBookPage,
    ReceivingServerPage,
    ReceivingLoginPage,
    SendingServerPage,
    SendingLoginPage,
    IdentityPage,
    NotificationPage,
    GeneralMorePage,
    EndPage,
  };

  ConfigurationWizard(app::Application& core, Opening opening, QWidget* parent = nullptr);
  ~ConfigurationWizard() override;

  Page page() const;
  // "Cliquez ici pour terminer !" closed the wizard.
  bool endChosen() const { return endChosen_; }
  // Whether the store's mail is being imported now.
  bool importing() const { return mailJob_ && !mailJob_->done(); }

  // Every close stops an import still running (what it stored stays and is listed).
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* buildFirstPage();
  QWidget* buildReceivingPages(QWidget*& login);
  QWidget* buildSendingPages(QWidget*& login);
  QWidget* buildIdentityPage();
  QWidget* buildGeneralPages(QWidget*& more);
  QWidget* buildEndPage();
  // The import pages and the source they read (configuration_wizard_import.cpp).
  QWidget* buildSourceBar();
  QWidget* buildImportSettingsPage();
  QWidget* buildImportMailPage();
  QWidget* buildImportAddressBookPage();
  void importSettings();
  void importMail();
  void importAddressBook(bool chosenFile);
  std::string source() const;

  // The servers found from an address into the receiving and sending pages
  // (configuration_wizard_discovery.cpp).
  void takeDiscovered(const discovery::Discovery& found);

  void showPage(Page page);
  // The first page of the first ticked task after `finished` (from the first: nothing), else the
  // end page.
  void nextTask(std::optional<app::WizardTask> finished);
  app::WizardTicks ticks() const;

  app::Application& core_;
  QStackedWidget* stack_;
  QWidget* sourceBar_;
  QLineEdit* sourceField_;
  std::array<QCheckBox*, app::kWizardTaskCount> tasks_{};
  // Import pages.
  QListWidget* settingsTrace_;
  QListWidget* mailTrace_;
  QPushButton* mailButton_;
  QProgressBar* mailProgress_;
  std::unique_ptr<app::MailImportJob> mailJob_;
  // Receiving account.
  ServerDiscoveryPanel* discovery_;
  // The servers found from the address: their secure flags hold while the server fields name them.
  std::optional<discovery::FoundServer> foundIncoming_;
  std::optional<discovery::FoundServer> foundOutgoing_;
  QComboBox* receivingServer_;
  QLineEdit* receivingPort_;
  QCheckBox* imap_;
  QLineEdit* receivingUser_;
  QLineEdit* receivingPassword_;
  QLineEdit* connectionName_;
  // Sending server.
  QComboBox* sendingServer_;
  QLineEdit* sendingPort_;
  QComboBox* mode_;
  QLineEdit* sendingUser_;
  QLineEdit* sendingPassword_;
  // Identity.
  QLineEdit* identityName_;
  QLineEdit* identityAddress_;
  // General settings.
  QCheckBox* notify_;
  QRadioButton* discreet_;
  QRadioButton* visible_;
  QCheckBox* sound_;
  QCheckBox* notifyOnce_;
  QSlider* interval_;
  QCheckBox* startWithSession_;
  QRadioButton* toolBarWithText_;
  QRadioButton* toolBarIconsOnly_;
  bool loading_ = false;
  bool endChosen_ = false;
};

}  // namespace plumeroc::ui
