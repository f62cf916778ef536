/*
 * Loads and saves one user's configuration files in a fixed order. Steps that may fail run through
 * loadStep, which records the step's message and lets the rest load. conf.ini is written back over
 * its loaded contents.
 */
#include "config/configuration.h"

#include <algorithm>
#include <exception>

#include "config/config_texts.h"
#include "config/text_list_file.h"
#include "platform/file_io.h"
#include "platform/ini_file.h"
#include "text/case.h"

namespace plumeroc::config {
namespace {

// Runs one loading step; a failure is reported and loading goes on.
template <typename Step>
void loadStep(LoadReport& report, std::string_view failureMessage, Step step) {
  try {
    // Only std::exception is caught. A field assigned inside the step keeps its earlier value when
    // the loader throws before returning.
    step();
  } catch (const std::exception&) {
    report.failures.push_back(failureMessage);
  }
}

}  // namespace

LoadReport loadConfiguration(const ConfigFiles& files, Configuration& config) {
  LoadReport report;
  // Identities and search history are read before the conf.ini check, so they load even without
  // that file.
  config.identities = loadTextList(files.path("ConfSmtp.cof"));
  config.searchHistory = loadTextList(files.path("history.hst"));

  const std::string confIni = files.path("conf.ini");
  if (!platform::fileExists(confIni)) return report;
  report.confIniFound = true;

  const auto ini = platform::IniFile::load(confIni);
  // readSettings is not wrapped in loadStep, so a throw there ends loading.
  readSettings(ini, files.keys, config.settings);
  loadStep(report, texts::kLoadFoldersFailed,
           [&] { config.folders = loadUserFolders(files.path("dossier.ini"), files.keys.folders); });
  config.cleanupExceptions = loadTextList(files.path("Confnett.cof"));
  loadStep(report, texts::kLoadPasswordsFailed, [&] {
    // The passwords key joins the passwords scramble key with the user folder.
    if (platform::fileExists(files.path("password.kif")))
      config.knownPasswords = loadKnownPasswords(files.path("password.kif"), files.passwordsKey());
  });
  loadStep(report, texts::kLoadAccountsFailed, [&] {
    // When loadAccounts throws, the two notification lists in the same step are not read either.
    config.accounts = loadAccounts(files.path("confpop3.ini"), files.keys.accounts);
    config.readNotification = loadTextList(files.path("reception.txt"));
    config.receiptNotification = loadTextList(files.path("lecture.txt"));
  });
  loadStep(report, texts::kLoadSignaturesFailed,
           [&] { config.signatures = loadSignatures(files.path("signature.dat")); });
  return report;
}

void saveSettingsFile(const ConfigFiles& files, const Settings& settings) {
  const std::string confIni = files.path("conf.ini");
  // The file is loaded and written into, rather than built empty as saveAccounts does.
  auto ini = platform::IniFile::load(confIni);
  writeSettings(ini, files.keys, settings);
  ini.save(confIni);
}

void saveAccountsFile(const ConfigFiles& files, const AccountList& accounts) {
  saveAccounts(files.path("confpop3.ini"), files.keys.accounts, accounts);
}

void saveConfiguration(const ConfigFiles& files, const Configuration& config) {
  saveSettingsFile(files, config.settings);
  // Known passwords, signatures, search history, cleanup exceptions and notifications are not
  // written here.
  saveUserFolders(files.path("dossier.ini"), files.keys.folders, config.folders);
  saveTextList(files.path("ConfSmtp.cof"), config.identities);
  saveAccountsFile(files, config.accounts);
}

std::string firstSmtpIdentity(const Configuration& config) {
  // This line is returned untrimmed, while sendingIdentities trims each line.
  if (!config.identities.empty()) return config.identities.front();
  const Settings& s = config.settings;
  if (!s.smtpEmail.empty()) return identityLine(s.smtpDisplayName, s.smtpEmail);
  return {};
}

std::vector<std::string> sendingIdentities(const Configuration& config) {
  std::vector<std::string> identities;
  for (const auto& line : config.identities) identities.emplace_back(text::trim(line));
  if (!config.settings.smtpEmail.empty()) {
    std::string own = identityLine(config.settings.smtpDisplayName, config.settings.smtpEmail);
    // The match is exact after trimming. With name Jo and address jo@x, a listed "\"Jo\" <jo@x>"
    // is not repeated, but "\"jo\" <jo@x>" does not match, so the settings' line is added.
    if (std::find(identities.begin(), identities.end(), own) == identities.end()) identities.push_back(std::move(own));
  }
  return identities;
}

std::vector<std::string> signatureIdentities(const Configuration& config) {
  std::vector<std::string> identities = sendingIdentities(config);
  identities.emplace_back(texts::kSignatureForOthers);
  return identities;
}

}  // namespace plumeroc::config
