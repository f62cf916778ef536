/*
 * Writes the configuration in memory back to its files in two calls, the settings alone, then the
 * folders, identities and accounts, so the caller can step between them.
 */
#include "app/configuration_store.h"

#include "config/text_list_file.h"
#include "config/user_folders.h"

namespace plumeroc::app {

void ConfigurationStore::saveSettings() const { config::saveSettingsFile(files_, configuration_.settings); }

void ConfigurationStore::saveFoldersAndAccounts() const {
  config::saveUserFolders(files_.path("dossier.ini"), files_.keys.folders, configuration_.folders);
  config::saveTextList(files_.path("ConfSmtp.cof"), configuration_.identities);
  config::saveAccountsFile(files_, configuration_.accounts);
}

}  // namespace plumeroc::app
