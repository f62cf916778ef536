/*
 * Builds one form that either adds accounts to a shared account list or changes the one at the
 * optional index. The widgets are created and laid out first. Then they are filled: from the
 * stored account, with server and user locked, or with defaults plus an address-discovery panel.
 * Switching protocol and choosing an OAuth2 provider both run loginChanged, which keeps the
 * password field and, for new accounts, the server fields consistent. fromFields reads the form
 * back into an Account, which add or modify hand to the config functions before the changed hook
 * runs.
 */
#include "ui/account_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/discovered_servers.h"
#include "config/config_texts.h"
#include "ui/message_box.h"
#include "ui/oauth_login.h"
#include "ui/qt_text.h"
#include "ui/server_discovery_panel.h"
#include "ui/settings_texts.h"
#include "ui/ui_texts.h"

namespace plumeroc::ui {

AccountDialog::AccountDialog(config::AccountList& accounts, std::optional<std::size_t> index, Hooks hooks,
                             QWidget* parent, std::string dataDir)
    : QDialog(parent), accounts_(accounts), index_(index), hooks_(std::move(hooks)) {
  // Dropping an out-of-range index turns the dialog into an add dialog instead of reading past the
  // end of the list.
  if (index_ && *index_ >= accounts_.size()) index_.reset();
  setObjectName("accountDialog");
  setWindowTitle(qs(index_ ? texts::kAccountModifyCaption : texts::kAccountAddCaption));
  server_ = new QComboBox(this);
  server_->setObjectName("accountServer");
  server_->setEditable(true);
  for (const char* name : {"pop.orange.fr", "pop.free.fr", "pop.sfr.fr", "pop.laposte.net", "pop3.bbox.fr",
                           "pop.gmail.com", "imap.gmail.com", "outlook.office365.com", "imap.free.fr",
                           "imap.orange.fr", "imap.mail.yahoo.com"})
    server_->addItem(QString::fromLatin1(name));
  // fromFields reads currentText, so an untouched box yields this prompt as the server.
  server_->setEditText(qs(texts::kChooseServer));
  // 110 goes with POP3, which starts checked. Switching protocol replaces it through setImap.
  port_ = new QLineEdit(QString::fromLatin1("110"), this);
  port_->setObjectName("accountPort");
  user_ = new QLineEdit(this);
  user_->setObjectName("accountUser");
  password_ = new QLineEdit(this);
  password_->setObjectName("accountPassword");
  password_->setEchoMode(QLineEdit::Password);
  name_ = new QLineEdit(qs(config::texts::kDefaultAccountName), this);
  name_->setObjectName("accountName");
  pop3_ = new QRadioButton(qs(texts::kAccountPop3), this);
  imap_ = new QRadioButton(qs(texts::kAccountImap), this);
  imap_->setObjectName("accountImap");
  pop3_->setChecked(true);
  service_ = new QCheckBox(qs(texts::kAccountService), this);
  ssl_ = new QCheckBox(qs(texts::kAccountSsl), this);
  ssl_->setObjectName("accountSsl");
  check_ = new QCheckBox(qs(texts::kAccountCheck), this);
  check_->setChecked(true);
  auto* button = new QPushButton(qs(index_ ? texts::kAccountModifyButton : texts::kAccountAddButton), this);
  button->setObjectName("accountApply");

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(qs(texts::kAccountServer), this), 0, 0);
  grid->addWidget(server_, 0, 1);
  grid->addWidget(new QLabel(qs(texts::kAccountPort), this), 1, 0);
  grid->addWidget(port_, 1, 1);
  grid->addWidget(new QLabel(qs(texts::kAccountUser), this), 2, 0);
  grid->addWidget(user_, 2, 1);
  grid->addWidget(new QLabel(qs(texts::kAccountPassword), this), 3, 0);
  grid->addWidget(password_, 3, 1);
  if (!dataDir.empty()) {
    // The callback reads the user field each time it is called, so the login widget sees later
    // edits.
    login_ = new OAuthLogin(std::move(dataDir), [this] { return cp(user_->text()); }, this);
    grid->addWidget(login_, 4, 0, 1, 2);
  }
  auto* types = new QHBoxLayout;
  types->addWidget(pop3_);
  types->addWidget(imap_);
  auto* layout = new QVBoxLayout(this);
  if (!index_) {
    // A new account can start from the address: its servers are looked up without a password.
    discovery_ = new ServerDiscoveryPanel([this](const discovery::Discovery& found) { takeDiscovered(found); }, this);
    layout->addWidget(discovery_);
  }
  layout->addLayout(grid);
  layout->addLayout(types);
  layout->addWidget(service_);
  layout->addWidget(ssl_);
  layout->addWidget(check_);
  layout->addWidget(new QLabel(qs(texts::kAccountName), this));
  layout->addWidget(name_);
  layout->addWidget(button);

  // The protocol sets its usual port; the customer-service functions are POP3 only.
  connect(pop3_, &QRadioButton::toggled, this, [this](bool on) {
    // toggled fires on both buttons at each switch. Only the one turning on reacts, so setImap
    // runs once per switch.
    if (on) setImap(false);
  });
  connect(imap_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) setImap(true);
  });

  if (login_) login_->onChange([this] { loginChanged(); });
  if (index_) {
    const config::Account& a = accounts_[*index_];
    server_->setEditText(qs(a.server));
    user_->setText(qs(a.user));
    // fromFields still reads both locked fields, so modify passes the unchanged server and user.
    server_->setEnabled(false);
    user_->setEnabled(false);
    (a.isImap() ? imap_ : pop3_)->setChecked(true);
    // This is set after the protocol button, whose toggle may just have written the usual port, so
    // the stored port wins.
    port_->setText(qs(a.port));
    password_->setText(qs(a.password));
    name_->setText(qs(a.name));
    service_->setChecked(a.customerService);
    service_->setEnabled(!a.isImap());
    ssl_->setChecked(a.secure);
    check_->setChecked(a.checkedAutomatically);
    // If loginChanged runs here, it leaves server and port alone because index_ is set.
    if (login_) login_->setProvider(a.oauthProvider);
    connect(button, &QPushButton::clicked, this, [this] { modify(); });
  } else {
    connect(button, &QPushButton::clicked, this, [this] { add(); });
  }
}

void AccountDialog::setImap(bool imap) {
  port_->setText(qs(config::defaultPort(imap)));
  service_->setEnabled(!imap);
  loginChanged();
}

// Without a login widget or a chosen provider, the password stays editable. With a provider, the
// password is cleared and disabled. A new account also takes that provider's host and port for the
// checked protocol and turns on SSL. A provider with no server for that protocol leaves those
// fields untouched.
void AccountDialog::loginChanged() {
  const oauth::Provider* provider = login_ ? login_->chosen() : nullptr;
  password_->setEnabled(!provider);
  if (!provider) return;
  password_->clear();
  const auto& server = imap_->isChecked() ? provider->imap : provider->pop3;
  if (index_ || !server) return;
  server_->setEditText(qs(server->host));
  port_->setText(QString::number(server->port));
  ssl_->setChecked(true);
}

config::Account AccountDialog::fromFields() const {
  config::Account a;
  a.server = cp(server_->currentText());
  a.port = cp(port_->text());
  a.user = cp(user_->text());
  a.password = cp(password_->text());
  a.customerService = service_->isChecked();
  a.name = cp(name_->text());
  a.protocol = imap_->isChecked() ? config::MailProtocol::Imap : config::MailProtocol::Pop3;
  a.secure = ssl_->isChecked();
  a.checkedAutomatically = check_->isChecked();
  if (login_) a.oauthProvider = login_->provider();
  // An OAuth2 account never stores a password, even one typed before the provider was chosen.
  if (a.usesOAuth2()) a.password.clear();
  return a;
}

void AccountDialog::takeDiscovered(const discovery::Discovery& found) {
  // When no incoming server fits, the fields stay as they are. Otherwise the current fields are
  // the base, so the name, password and check boxes survive.
  const auto choice = app::chooseDiscovered(found.servers, imap_->isChecked());
  if (!choice.incoming) return;
  config::Account a = fromFields();
  app::fillAccount(a, *choice.incoming);
  (a.isImap() ? imap_ : pop3_)->setChecked(true);  // before the port: the protocol sets its usual one
  server_->setEditText(qs(a.server));
  port_->setText(qs(a.port));
  user_->setText(qs(a.user));
  ssl_->setChecked(a.secure);
  // The document names servers, not providers: an OAuth2 server of a provider of the providers
  // file chooses it, any other leaves the choice to the user.
  const discovery::FoundServer& incoming = *choice.incoming;
  // A verified OAuth2 server whose host matches a known provider selects it, and no note is shown.
  // discovery_ is non-null here because this is wired only when adding.
  if (login_ && incoming.certificateVerified && incoming.login == "OAuth2" && login_->chooseProviderOfHost(a.server))
    return;
  if (const auto note = app::discoveredNote(*choice.incoming); !note.empty()) discovery_->tell(note);
}

// beforeAdd runs before the list is touched. On refusal every field stays as typed so it can be
// corrected. On success only user, password, name and server are reset; port, protocol and check
// boxes carry over to the next account.
void AccountDialog::add() {
  if (hooks_.beforeAdd) hooks_.beforeAdd();
  if (const auto refusal = config::addAccount(accounts_, fromFields())) {
    inform(this, texts::kCaptionAttention, *refusal, QMessageBox::Critical);
    return;
  }
  // Ready for the next account.
  user_->clear();
  password_->clear();
  name_->setText(qs(config::texts::kDefaultAccountName));
  server_->setEditText(qs(texts::kChooseServer));
  if (hooks_.changed) hooks_.changed();
}

// This is connected only when index_ is set. Unlike add, a change closes the dialog.
void AccountDialog::modify() {
  config::changeAccount(accounts_, *index_, fromFields());
  if (hooks_.changed) hooks_.changed();
  accept();
}

}  // namespace plumeroc::ui
