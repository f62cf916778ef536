#pragma once
// The program's configuration and the files it lives in (conf.ini, dossier.ini, ConfSmtp.cof,
// confpop3.ini and their scrambling keys). The other owners of the application read it; the
// settings window and the wizards change it and have it written. Knows nothing of the lists on
// screen or of the transfers.
#include <utility>

#include "config/configuration.h"

namespace plumeroc::app {

class ConfigurationStore {
 public:
  explicit ConfigurationStore(config::ConfigFiles files) : files_(std::move(files)) {}

  const config::ConfigFiles& files() const { return files_; }
  config::Configuration& configuration() { return configuration_; }
  const config::Configuration& configuration() const { return configuration_; }

  // Reads every file of the configuration (config::loadConfiguration).
  config::LoadReport load() { return config::loadConfiguration(files_, configuration_); }
  // The writes, in the order of the save (the status bar's gauge steps between them). Throw
  // std::system_error when a file cannot be written.
  void saveSettings() const;            // conf.ini
  void saveFoldersAndAccounts() const;  // dossier.ini, ConfSmtp.cof, confpop3.ini

 private:
  config::ConfigFiles files_;
  config::Configuration configuration_;
};

}  // namespace plumeroc::app
