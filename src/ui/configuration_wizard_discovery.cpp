// The configuration wizard's setup from an address: what was found fills the receiving and sending
// pages (and the identity's address), as if typed; the secure flags follow the found servers while
// their fields still name them.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "app/discovered_servers.h"
#include "app/wizard_texts.h"
#include "ui/configuration_wizard.h"
#include "ui/qt_text.h"
#include "ui/server_discovery_panel.h"

namespace plumeroc::ui {

void ConfigurationWizard::takeDiscovered(const discovery::Discovery& found) {
  const auto choice = app::chooseDiscovered(found.servers, imap_->isChecked());
  foundIncoming_ = choice.incoming;
  foundOutgoing_ = choice.outgoing;
  if (choice.incoming) {
    config::Account account;
    app::fillAccount(account, *choice.incoming);
    imap_->setChecked(account.isImap());  // before the port: the box sets the protocol's usual one
    receivingServer_->setEditText(qs(account.server));
    receivingPort_->setText(qs(account.port));
    receivingUser_->setText(qs(account.user));
    // OAuth2: the provider is chosen in the settings window's account dialog.
    if (const auto note = app::discoveredNote(*choice.incoming); !note.empty()) discovery_->tell(note);
  }
  if (choice.outgoing) {
    sendingServer_->setEditText(qs(choice.outgoing->host));
    sendingPort_->setText(QString::number(choice.outgoing->port));
    if (choice.outgoing->login != "none") {
      mode_->setCurrentIndex(1);
      sendingUser_->setText(qs(choice.outgoing->user));
    }
  }
  if (identityAddress_->text().isEmpty() || identityAddress_->text() == qs(app::texts::kSampleIdentityAddress))
    identityAddress_->setText(discovery_->address()->text().trimmed());
}

}  // namespace plumeroc::ui
