#pragma once
// What the repair and the export need from the configuration: the account and user folders of
// the store, read straight from confpop3.ini and dossier.ini (so that they work in repair mode,
// before anything else is loaded; missing files give empty lists).
#include <string>
#include <vector>

#include "config/configuration.h"
#include "platform/program_paths.h"
#include "store/store_repair.h"

namespace plumeroc::app {

struct StoreFolders {
  std::vector<std::string> accounts;  // folder names, from server and user
  std::vector<std::string> users;     // folder names
};
StoreFolders readStoreFolders(const config::ConfigFiles& files);

// A repair of the user's store with both cores on the container check; the general cleaning
// empties the program's log.
store::RepairRequest repairRequest(const platform::ProgramPaths& paths, const config::ConfigFiles& files, bool check,
                                   bool clean);
// The log file "Tout supprimer" deletes with the program directory's folders.
std::string logFilePath(const platform::ProgramPaths& paths);

// Every container of the store, in the order the export lists them (folder by folder, by name).
std::vector<std::string> storeContainers(const platform::ProgramPaths& paths, const config::ConfigFiles& files);

}  // namespace plumeroc::app
