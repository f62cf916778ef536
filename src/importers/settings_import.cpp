/*
 * Reads the mail accounts, sending servers and identities of three other mail programs from a
 * parsed registry and one settings file, and merges them into the account list, identity list and
 * settings given at construction. fromRegistry runs the three readers in a fixed order. Each
 * reader sends every account through addAccount, every identity through addIdentity and every
 * sending server through offerSmtp, which asks the user through the callbacks in ui_. Everything
 * that happens builds up in report_: counts, the trace, notices for programs not found and one
 * item per account or identity. It also holds the wizard fields that offerSmtp and
 * identityOfAccount overwrite each time they succeed.
 */
#include "importers/settings_import.h"

#include <algorithm>

#include "importers/importers_texts.h"
#include "text/case.h"

namespace plumeroc::importers {
namespace {

// The keys as the programs wrote them; the trace lines name them without the root.
constexpr std::string_view kOutlookAccounts = "Software\\microsoft\\internet account manager\\Accounts";
constexpr std::string_view kEudoraCommandLine = "Software\\Qualcomm\\Eudora\\CommandLine";
constexpr std::string_view kIncrediMailIdentities = "Software\\IncrediMail\\Identities";

// Registry lookups need the full path from the root, e.g.
// "Software\\Qualcomm\\Eudora\\CommandLine" becomes
// "HKEY_CURRENT_USER\\Software\\Qualcomm\\Eudora\\CommandLine"; the bare constants stay for the
// trace lines.
std::string userKey(std::string_view key) { return std::string(Registry::kCurrentUser) + '\\' + std::string(key); }

// The account's line in the report items, e.g. "POP3 pop.example.net (user)".
std::string accountText(const config::Account& account) {
  return std::string(account.isImap() ? "IMAP" : "POP3") + ' ' + account.server + " (" + account.user + ')';
}

// Every imported account starts on the protocol's default port, without a secure connection and
// not as a customer-service account; callers set anything else, such as a password, afterwards.
config::Account importedAccount(std::string server, std::string user, std::string name, bool imap) {
  config::Account account;
  account.server = std::move(server);
  account.port = std::string(config::defaultPort(imap));
  account.user = std::move(user);
  account.customerService = false;
  account.name = std::move(name);
  account.protocol = imap ? config::MailProtocol::Imap : config::MailProtocol::Pop3;
  account.secure = false;
  // Checked by the timer: the other programs' imports wrote "oui" in lower case, which the
  // account file reads as "Non"; an imported account is meant to be checked.
  account.checkedAutomatically = true;
  return account;
}

}  // namespace

std::vector<std::string> SettingsImportReport::summary() const {
  return {std::string(texts::kSummaryTitle), std::to_string(identitiesAdded) + std::string(texts::kSummaryIdentities),
          std::to_string(pop3Added) + std::string(texts::kSummaryPop3),
          std::to_string(imapAdded) + std::string(texts::kSummaryImap)};
}

SettingsImport::SettingsImport(config::AccountList& accounts, config::IdentityList& identities,
                               config::Settings& settings, SettingsImportUi ui)
    : accounts_(accounts), identities_(identities), settings_(settings), ui_(std::move(ui)) {}

bool SettingsImport::addAccount(config::Account account) {
  // Built before the account is moved into the list, since the account is unusable after the move.
  const std::string text = accountText(account);
  // The result of config::addAccount decides the outcome: true is recorded as a skip, false as an
  // addition, and only an addition returns true so the callers raise their counts.
  if (config::addAccount(accounts_, std::move(account))) {
    ++report_.accountsSkipped;
    report_.items.push_back(std::string(texts::kAccountSkipped) + text);
    return false;
  }
  report_.items.push_back(std::string(texts::kAccountAdded) + text);
  return true;
}

bool SettingsImport::addIdentity(const std::string& name, const std::string& address) {
  // An empty address records nothing, not even a skip.
  if (address.empty()) return false;
  const std::string line = config::identityLine(name, address);
  // Duplicates are found by address alone, compared without regard to case, so a known address
  // with a different name is still skipped.
  const bool known = std::any_of(identities_.begin(), identities_.end(), [&](const std::string& identity) {
    return text::equalsIgnoreCase(config::identityAddress(identity), address);
  });
  if (known) {
    ++report_.identitiesSkipped;
    report_.items.push_back(std::string(texts::kIdentitySkipped) + line);
    return false;
  }
  // Inserted at the front, so when two identities are added in turn, the later one ends up first.
  identities_.insert(identities_.begin(), line);
  ++report_.identitiesAdded;
  report_.items.push_back(std::string(texts::kIdentityAdded) + line);
  return true;
}

void SettingsImport::offerSmtp(const std::string& question, const std::string& server, const std::string& user) {
  trace(std::string(texts::kSmtpFound));
  // A missing callback counts as a No; the item then records the server as not taken.
  if (!ui_.useSmtp || !ui_.useSmtp(question)) {
    report_.items.push_back(std::string(texts::kSmtpNotTaken) + server);
    return;
  }
  settings_.smtpServer = server;
  report_.wizard.smtpServer = server;
  if (!user.empty()) {
    settings_.smtpUsername = user;
    report_.wizard.smtpUser = user;
    if (ui_.warn) ui_.warn(std::string(texts::kRememberPassword));
  }
  // Mode 0 when no user came with the server, 1 otherwise; the settings' authentication flag
  // follows the same rule.
  report_.wizard.authenticationMode = user.empty() ? 0 : 1;
  settings_.smtpAuthentication = !user.empty();
  report_.items.push_back(std::string(texts::kSmtpTaken) + server);
}

void SettingsImport::identityOfAccount(const std::string& name, const std::string& address) {
  // Only a new identity fills the wizard fields; an empty or known address leaves whatever an
  // earlier account put there.
  if (!addIdentity(name, address)) return;
  report_.wizard.identityName = name;
  report_.wizard.identityAddress = address;
}

void SettingsImport::fromRegistry(const Registry& registry, const FindFile& findFile) {
  // A server accepted by a later reader overwrites the one an earlier reader set, in settings_ and
  // in the wizard fields.
  outlookExpress(registry);
  eudora(registry, findFile);
  incrediMail(registry);
}

void SettingsImport::outlookExpress(const Registry& registry) {
  const std::string accountsKey = userKey(kOutlookAccounts);
  // Only a notice; the callers still run the other readers.
  if (!registry.hasKey(accountsKey)) {
    report_.notices.emplace_back(texts::kOutlookNotFound);
    return;
  }
  const auto names = registry.subkeys(accountsKey);
  trace(std::string(texts::kOeLinksFound) + std::to_string(names.size()));
  for (const auto& name : names) {
    const std::string shown = std::string(kOutlookAccounts) + '\\' + name;
    trace(std::string(texts::kOeTrying) + shown + '\\');
    trace(std::string(texts::kOeVisiting) + shown);
    const std::string key = accountsKey + '\\' + name;
    // A missing value reads as empty text, so each emptiness test below covers both an absent and
    // a blank value.
    const auto value = [&](std::string_view valueName) { return registry.value(key, valueName).value_or(""); };

    const std::string smtp = value("SMTP Server");
    // An account without a sending server is passed over entirely, even when it has a POP3 or IMAP
    // server.
    if (smtp.empty()) continue;
    offerSmtp(std::string(texts::kOeAskSmtp) + smtp + std::string(texts::kOeAskSmtpAccount) + value("Account Name"),
              smtp, value("SMTP User Name"));
    identityOfAccount(value("SMTP Display Name"), value("SMTP Email Address"));

    // A POP3 server wins when both kinds are present; the IMAP branch is chosen by the IMAP user
    // name, not the server.
    if (!value("POP3 Server").empty()) {
      trace(std::string(texts::kOePop3Found));
      if (addAccount(importedAccount(value("POP3 Server"), value("POP3 User Name"), value("Account Name"), false)))
        ++report_.pop3Added;
    } else if (!value("IMAP User Name").empty()) {
      trace(std::string(texts::kOeImapFound));
      auto account = importedAccount(value("IMAP Server"), value("IMAP User Name"), value("Account Name"), true);
      account.password = "'";
      if (addAccount(std::move(account))) ++report_.imapAdded;
    }
  }
}

void SettingsImport::eudora(const Registry& registry, const FindFile& findFile) {
  // Unlike the other two readers, a missing value gives no notice.
  const auto current = registry.value(userKey(kEudoraCommandLine), "Current");
  if (!current) return;
  // The command line ends with the settings file.
  const std::string_view line = text::trim(*current);
  // E.g. "C:\\Eudora\\Eudora.exe C:\\Eudora\\eudora.ini" gives "C:\\Eudora\\eudora.ini"; with no
  // blank the whole trimmed line is the path.
  const std::size_t blank = line.find_last_of(' ');
  const std::string windowsPath(blank == std::string_view::npos ? line : line.substr(blank + 1));
  // Without a findFile callback the file is reported as missing.
  const auto file = findFile ? findFile(windowsPath) : std::nullopt;
  if (!file) {
    report_.notices.push_back(std::string(texts::kUnreadableFile) + windowsPath + std::string(texts::kBecause) +
                              std::string(texts::kFileMissing));
    return;
  }
  eudoraSettings(platform::IniFile::load(*file));
}

void SettingsImport::eudoraSettings(const platform::IniFile& ini) {
  const auto value = [&](std::string_view key) { return ini.readString("Settings", key); };
  if (!value("PopServer").empty()) {
    trace(std::string(texts::kEudoraPop3Found));
    if (addAccount(importedAccount(value("PopServer"), value("LoginName"), value("POPAccount"), false)))
      ++report_.pop3Added;
  }
  if (!value("ReturnAddress").empty()) {
    trace(std::string(texts::kEudoraReturnFound));
    // This identity does not go into the wizard's identity fields, unlike those of the other two
    // programs.
    addIdentity(value("RealName"), value("ReturnAddress"));
  }
}

void SettingsImport::incrediMail(const Registry& registry) {
  const std::string identitiesKey = userKey(kIncrediMailIdentities);
  if (!registry.hasKey(identitiesKey)) {
    report_.notices.emplace_back(texts::kIncrediMailNotFound);
    return;
  }
  // The default value of the Identities key names the sub-key whose Accounts key is read.
  const std::string accountsKey = identitiesKey + '\\' + registry.value(identitiesKey, "").value_or("") + "\\Accounts";
  const auto names = registry.subkeys(accountsKey);
  trace(std::string(texts::kImLinksFound) + std::to_string(names.size()));
  for (const auto& name : names) {
    // The trace names the first program's key, as it always did.
    const std::string shown = std::string(kOutlookAccounts) + '\\' + name;
    trace(std::string(texts::kImTrying) + shown + '\\');
    trace(std::string(texts::kImVisiting) + shown);
    const std::string key = accountsKey + '\\' + name;
    const auto value = [&](std::string_view valueName) { return registry.value(key, valueName).value_or(""); };

    const std::string smtp = value("SmtpServer");
    if (smtp.empty()) continue;
    // This program's accounts give no sending user: the mode without authentication.
    offerSmtp(std::string(texts::kImAskSmtp) + smtp + std::string(texts::kImAskSmtpAccount) + value("AccountName"),
              smtp, "");
    identityOfAccount(value("DisplayName"), value("EmailAddress"));

    trace(std::string(texts::kImPop3Found));
    // The trace line is written before it is known whether the account has a server.
    if (value("PopServer").empty()) continue;
    // A technology other than the two known ones is taken as POP3.
    const bool imap = value("Technology") == "IMAP";
    if (addAccount(importedAccount(value("PopServer"), value("PopAccount"), value("AccountName"), imap)))
      ++report_.pop3Added;
  }
}

}  // namespace plumeroc::importers
