#pragma once
// The account settings and sending identities of three other mail programs, read from their
// registry keys (a Wine prefix's user.reg or a registry export) and, for the third, from its own
// settings file: accounts are appended to the account list and identities put at the top of the
// identity list, never twice (same server and user, or same address, without regard to case), and
// a sending server found may become the program's own when the user says so.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/accounts.h"
#include "config/identities.h"
#include "config/settings.h"
#include "importers/registry_text.h"
#include "platform/ini_file.h"

namespace plumeroc::importers {

// What the import asks and tells the user (the configuration wizard shows boxes; the command line
// answers and prints).
struct SettingsImportUi {
  // "Voulez-vous utiliser le compte S.M.T.P suivant ..." (caption "Confirmation", Yes and No).
  std::function<bool(const std::string& question)> useSmtp;
  // A warning box (caption "Attention").
  std::function<void(const std::string& message)> warn;
};

// What the wizard's fields take from the import, for its next pages.
struct WizardFields {
  std::optional<std::string> smtpServer;
  std::optional<std::string> smtpUser;
  std::optional<int> authenticationMode;  // 0: "Pas d'authentification", 1: user and password
  std::optional<std::string> identityName;
  std::optional<std::string> identityAddress;
};

struct SettingsImportReport {
  int identitiesAdded = 0;
  int pop3Added = 0;  // an IMAP account of the third program counts here too, as its summary has it
  int imapAdded = 0;
  int accountsSkipped = 0;
  int identitiesSkipped = 0;
  std::vector<std::string> trace;    // the wizard's trace list, oldest first
  std::vector<std::string> notices;  // "Outlook non trouvé ...": boxes in the wizard
  std::vector<std::string> items;    // one line per account or identity added or skipped
  WizardFields wizard;

  // "Voici le résumé de l'importation :" and the three counts, one per line.
  std::vector<std::string> summary() const;
};

class SettingsImport {
 public:
  SettingsImport(config::AccountList& accounts, config::IdentityList& identities, config::Settings& settings,
                 SettingsImportUi ui);

  // The three programs in turn, from one registry. findFile gives the local file of a Windows
  // path the registry names (the third program's settings file), nothing when it is not there.
  using FindFile = std::function<std::optional<std::string>(std::string_view windowsPath)>;
  void fromRegistry(const Registry& registry, const FindFile& findFile);
  void outlookExpress(const Registry& registry);
  void eudora(const Registry& registry, const FindFile& findFile);
  void incrediMail(const Registry& registry);
  // The third program's settings file itself (section "Settings").
  void eudoraSettings(const platform::IniFile& ini);

  const SettingsImportReport& report() const { return report_; }

 private:
  // Appends the account unless one with the same server and user exists; true when added.
  bool addAccount(config::Account account);
  // Puts the identity at the top unless its address is known; true when added.
  bool addIdentity(const std::string& name, const std::string& address);
  // A sending server found: the question, and on yes the program's sending settings and the
  // wizard's fields take it (with its user, who then needs a password; none: no authentication).
  void offerSmtp(const std::string& question, const std::string& server, const std::string& user);
  // An account's identity, which the wizard's identity fields show when it is new.
  void identityOfAccount(const std::string& name, const std::string& address);
  void trace(std::string line) { report_.trace.push_back(std::move(line)); }

  config::AccountList& accounts_;
  config::IdentityList& identities_;
  config::Settings& settings_;
  SettingsImportUi ui_;
  SettingsImportReport report_;
};

}  // namespace plumeroc::importers
