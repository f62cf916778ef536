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
#include <string>

#include "config/accounts.h"

namespace plumeroc::discovery {
struct Discovery;
}

namespace plumeroc::ui {

class OAuthLogin;
class ServerDiscoveryPanel;

class AccountDialog final : public QDialog {
 public:
  struct Hooks {
    std::function<void()> beforeAdd;  // stops the workers
    std::function<void()> changed;    // the list changed
  };

  // dataDir: the data folder, whose providers file and tokens the OAuth2 login uses; without it
  // the dialog offers the password login only.
  AccountDialog(config::AccountList& accounts, std::optional<std::size_t> index, Hooks hooks,
                QWidget* parent = nullptr, std::string dataDir = {});

 private:
  config::Account fromFields() const;
  void setImap(bool imap);
  // OAuth2 chosen: no password, and a new account takes the provider's server.
  void loginChanged();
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
  OAuthLogin* login_ = nullptr;
};

}  // namespace plumeroc::ui
