#pragma once
// Everything the configuration files of one user hold, and the loading and saving of them in the
// program's order. This is the data side of start-up loading and of the save that follows every
// settings window; the application core adds the log lines, progress and timers around it.
#include <string>
#include <string_view>
#include <vector>

#include "config/accounts.h"
#include "config/identities.h"
#include "config/known_passwords.h"
#include "config/scramble.h"
#include "config/settings.h"
#include "config/signatures.h"
#include "config/user_folders.h"

namespace plumeroc::config {

struct Configuration {
  Settings settings;
  AccountList accounts;
  IdentityList identities;                   // ConfSmtp.cof
  UserFolderList folders;                    // dossier.ini
  KnownPasswordList knownPasswords;          // password.kif
  std::vector<std::string> searchHistory;    // history.hst
  std::vector<std::string> cleanupExceptions;  // Confnett.cof: sender address fragments
  std::vector<std::string> readNotification;     // reception.txt
  std::vector<std::string> receiptNotification;  // lecture.txt
  SignatureList signatures;                  // signature.dat
};

// The sending identity used when the user chooses none: the first line of the identity list,
// else the SMTP settings' identity; "" when there is none.
std::string firstSmtpIdentity(const Configuration& config);
// Every identity a message can be sent as: the identity lines (trimmed), then the SMTP settings'
// own identity when it is not among them.
std::vector<std::string> sendingIdentities(const Configuration& config);
// The identities a signature can belong to, as the Signatures page offers them: the sending
// identities and "Pour les autres" (every other identity).
std::vector<std::string> signatureIdentities(const Configuration& config);

// Where the files of one user are, and the keys that scramble them.
struct ConfigFiles {
  std::string dataDir;  // trailing '/'
  std::string userFolder;
  ScrambleKeys keys;

  std::string path(std::string_view fileName) const { return dataDir + std::string(fileName); }
  std::string passwordsKey() const { return keys.passwords + userFolder; }
};

struct LoadReport {
  bool confIniFound = false;
  // Messages to show (caption "ATTENTION") for the parts that failed; loading went on.
  std::vector<std::string_view> failures;
};

// Without conf.ini only the identities and the search history are read, and the rest keeps its
// start-up values.
LoadReport loadConfiguration(const ConfigFiles& files, Configuration& config);

// conf.ini (keys replaced in place, in table order), dossier.ini, ConfSmtp.cof, confpop3.ini.
// Throws std::system_error when a file cannot be written.
void saveConfiguration(const ConfigFiles& files, const Configuration& config);
void saveSettingsFile(const ConfigFiles& files, const Settings& settings);
void saveAccountsFile(const ConfigFiles& files, const AccountList& accounts);

}  // namespace plumeroc::config
