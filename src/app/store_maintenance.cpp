#include "app/store_maintenance.h"

#include <algorithm>
#include <thread>

#include "app/log_texts.h"
#include "config/accounts.h"
#include "config/user_folders.h"
#include "platform/file_io.h"
#include "store/store_layout.h"
#include "text/name_filters.h"

namespace plumeroc::app {

StoreFolders readStoreFolders(const config::ConfigFiles& files) {
  StoreFolders folders;
  if (platform::fileExists(files.path("confpop3.ini")))
    for (const auto& account : config::loadAccounts(files.path("confpop3.ini"), files.keys.accounts))
      folders.accounts.push_back(text::accountFolderName(account.server, account.user));
  if (platform::fileExists(files.path("dossier.ini")))
    for (const auto& folder : config::loadUserFolders(files.path("dossier.ini"), files.keys.folders))
      folders.users.push_back(folder.dirName);
  return folders;
}

std::string logFilePath(const platform::ProgramPaths& paths) {
  return paths.programDir + std::string(texts::kLogFileName);
}

store::RepairRequest repairRequest(const platform::ProgramPaths& paths, const config::ConfigFiles& files, bool check,
                                   bool clean) {
  auto folders = readStoreFolders(files);
  return {paths.dataDir,
          std::move(folders.accounts),
          std::move(folders.users),
          check,
          clean,
          logFilePath(paths),
          std::max(2u, std::thread::hardware_concurrency())};
}

std::vector<std::string> storeContainers(const platform::ProgramPaths& paths, const config::ConfigFiles& files) {
  const auto folders = readStoreFolders(files);
  std::vector<std::string> containers;
  for (const auto& folder : store::messageFolders(paths.dataDir, folders.accounts, folders.users))
    for (auto& container : store::listContainers(folder)) containers.push_back(std::move(container));
  return containers;
}

}  // namespace plumeroc::app
