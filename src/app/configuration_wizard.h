#pragma once
// The rules of the configuration wizard ("Configurer le logiciel"), which walks a beginner
// through the first settings. It writes straight into the configuration in memory (settings,
// accounts, identities); the settings window it hands over to saves them.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "config/configuration.h"
#include "importers/address_book_import.h"

namespace plumeroc::app {

class Application;

// The five tasks, in the order they run whatever the order of ticking.
enum class WizardTask { Import, ReceivingAccount, SendingServer, Identity, General };
inline constexpr std::size_t kWizardTaskCount = 5;
using WizardTicks = std::array<bool, kWizardTaskCount>;

// The first ticked task after `after` (from the first task when nothing); nothing: the end page.
std::optional<WizardTask> nextWizardTask(const WizardTicks& ticked, std::optional<WizardTask> after = std::nullopt);

struct ReceivingAccountFields {
  std::string server;
  std::string port;
  bool imap = false;
  std::string user;
  std::string password;
  std::string name;
  bool secure = false;  // set only by a server found from the address whose certificate verified
};
// "&Suivant (Fin POP3 IMAP)": the account appended (no customer service, TLS as `secure`,
// checked), unless the server still reads as the sample. The refusal to show when an account with the same server
// and user exists (two accounts would share one folder).
std::optional<std::string_view> addReceivingAccount(config::AccountList& accounts, const ReceivingAccountFields& f);

// "&Suivant" of the sending server: the server and its port (25 for an empty field), unless the
// server still reads as the sample.
void setSendingServer(config::Settings& settings, std::string_view server, std::string_view port);
// "&Suivant (Fin SMTP)": the login, unless the user field still reads as it opened.
void setSendingLogin(config::Settings& settings, std::string_view user, std::string_view password);
// "&Suivant (Fin identité)": the sending identity's name and address, and its line first in the
// identity list, so that it becomes the preferred one. The fields are taken as they stand.
void addWizardIdentity(config::Configuration& config, std::string_view name, std::string_view address);

// The keys the identity page refuses: in the name the characters that would break the identity
// line, in the address the accented letters (cp1252 224 to 246).
bool isRefusedInIdentityName(char c);
bool isRefusedInAddress(char c);

// The notification choices: discreet (the tray icon only) or visible (pop-up and banner too).
void setNotification(config::Settings& settings, bool visible);
// "Avertissement sonore": WAV, and when ticked the program directory's "newmail.wav".
void setNewMailSound(config::Settings& settings, bool on, std::string_view programDir);

// An address book file's contacts into the address book, saved when any was added.
importers::AddressBookImportReport importAddressBookFile(Application& core, const importers::ByteSource& file);

}  // namespace plumeroc::app
