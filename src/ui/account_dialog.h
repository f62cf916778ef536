#pragma once
// The account dialog: "Ajouter" adds accounts one after the other (the dialog stays open, its
// fields cleared), "Modifier un compte" changes one account but not its server and user, which
// name its folder.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <optional>

#include "config/accounts.h"

namespace plumeroc::discovery {
struct Discovery;
}

namespace plumeroc::ui {

class ServerDiscoveryPanel;

class AccountDialog final : public QDialog {
 public:
  struct Hooks {
    std::function<void()> beforeAdd;  // stops the workers
    std::function<void()> changed;    // the list changed
  };

  AccountDialog(config::AccountList& accounts, std::optional<std::size_t> index, Hooks hooks,
                QWidget* parent = nullptr);

 private:
  config::Account fromFields() const;
  void setImap(bool imap);
  void add();
  void modify();
  // The incoming server found from an address into the fields (adding only).
  void takeDiscovered(const discovery::Discovery& found);

  config::AccountList& accounts_;
  std::optional<std::size_t> index_;
  Hooks hooks_;
  QComboBox* server_;
  QLineEdit* port_;
  QLineEdit* user_;
  QLineEdit* password_;
  QLineEdit* name_;
  QRadioButton* pop3_;
  QRadioButton* imap_;
  QCheckBox* service_;
  QCheckBox* ssl_;
  QCheckBox* check_;
  ServerDiscoveryPanel* discovery_ = nullptr;
};

}  // namespace plumeroc::ui
