/*
 * Applies each wizard page's fields to the configuration in memory, leaving things unchanged when
 * a field still reads as its sample or opening text, and picks the next ticked page. The address
 * book import writes the contacts file only when a contact was added.
 */
#include "app/configuration_wizard.h"

#include <charconv>

#include "app/application.h"
#include "app/wizard_texts.h"
#include "contacts/contact_file.h"

namespace plumeroc::app {
namespace {

constexpr int kDefaultSmtpPort = 25;

}  // namespace

std::optional<WizardTask> nextWizardTask(const WizardTicks& ticked, std::optional<WizardTask> after) {
  // Task values double as indices. With only the receiving account and identity ticked, nothing
  // gives ReceivingAccount; after it, from = 2 gives Identity; after Identity, from = 4 finds
  // nothing: the end page.
  const std::size_t from = after ? static_cast<std::size_t>(*after) + 1 : 0;
  for (std::size_t i = from; i < ticked.size(); ++i)
    if (ticked[i]) return static_cast<WizardTask>(i);
  return std::nullopt;
}

std::optional<std::string_view> addReceivingAccount(config::AccountList& accounts, const ReceivingAccountFields& f) {
  // A sample server adds nothing and reports no refusal either.
  if (f.server == texts::kSampleReceivingServer) return std::nullopt;
  config::Account account;
  account.server = f.server;
  account.port = f.port;
  account.user = f.user;
  account.password = f.password;
  account.customerService = false;
  account.name = f.name;
  account.protocol = f.imap ? config::MailProtocol::Imap : config::MailProtocol::Pop3;
  account.secure = f.secure;
  account.checkedAutomatically = true;
  return config::addAccount(accounts, std::move(account));
}

void setSendingServer(config::Settings& settings, std::string_view server, std::string_view port) {
  if (server == texts::kSampleSendingServer) return;
  settings.smtpServer = std::string(server);
  int value = 0;
  const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
  // The whole text must parse and be at most 65535: "587" gives 587, while "", "587a" and "70000"
  // give 25.
  settings.smtpPort =
      error == std::errc() && end == port.data() + port.size() && value <= 65535 ? value : kDefaultSmtpPort;
}

void setSendingLogin(config::Settings& settings, std::string_view user, std::string_view password) {
  if (user == texts::kLoginUserText) return;
  settings.smtpUsername = std::string(user);
  settings.smtpPassword = std::string(password);
}

void addWizardIdentity(config::Configuration& config, std::string_view name, std::string_view address) {
  config.settings.smtpDisplayName = std::string(name);
  config.settings.smtpEmail = std::string(address);
  config.identities.insert(config.identities.begin(), config::identityLine(name, address));
}

bool isRefusedInIdentityName(char c) { return !config::isAcceptableIdentityName(std::string_view(&c, 1)); }

bool isRefusedInAddress(char c) {
  // Cast so bytes above 127 compare as 128 to 255 rather than as negative chars.
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 224 && byte <= 246;
}

void setNotification(config::Settings& settings, bool visible) {
  settings.announceInTray = true;
  settings.announceByPopup = visible;
  settings.announceByBanner = visible;
}

void setNewMailSound(config::Settings& settings, bool on, std::string_view programDir) {
  settings.playSound = on;
  // Unticking leaves the previous sound file in place.
  if (on) settings.soundFile = std::string(programDir) + std::string(texts::kNewMailSound);
}

importers::AddressBookImportReport importAddressBookFile(Application& core, const importers::ByteSource& file) {
  auto report = importers::importWabFile(file, core.userData().contacts());
  core.userData().contactsChanged();
  if (report.added > 0)
    core.userData().saveContacts(core.config().files(), core.log());
  return report;
}

}  // namespace plumeroc::app
