/*
 * Connects the application's paths and configuration files to the store's repair, export, import
 * and delete-everything routines. readStoreFolders turns confpop3.ini and dossier.ini into caption
 * and folder pairs. Most other functions derive the store's message folders from these pairs
 * before calling into store::. listForExport builds the export page's groups and rows, reading
 * each container's summary unless high-speed mode lets the catalogue answer.
 */
#include "app/store_maintenance.h"

#include <algorithm>
#include <filesystem>
#include <thread>

#include "app/log_texts.h"
#include "app/message_catalog.h"
#include "config/accounts.h"
#include "config/user_folders.h"
#include "platform/file_io.h"
#include "store/container_summary.h"
#include "store/store_layout.h"
#include "text/case.h"
#include "text/name_filters.h"

namespace plumeroc::app {
namespace {

// The origin given to messages read here from their container rather than found in the catalogue.
constexpr std::string_view kListedOrigin = "ADD BY Importeur";

std::vector<std::string> folderNames(const std::vector<StoreFolder>& folders) {
  std::vector<std::string> names;
  for (const auto& f : folders) names.push_back(f.folder);
  return names;
}

}  // namespace

StoreFolders readStoreFolders(const config::ConfigFiles& files) {
  StoreFolders folders;
  // A missing file gives no accounts rather than an error; dossier.ini below is handled the same
  // way.
  if (platform::fileExists(files.path("confpop3.ini")))
    for (const auto& account : config::loadAccounts(files.path("confpop3.ini"), files.keys.accounts))
      folders.accounts.push_back({account.server + account.user, text::accountFolderName(account.server, account.user)});
  if (platform::fileExists(files.path("dossier.ini")))
    for (const auto& folder : config::loadUserFolders(files.path("dossier.ini"), files.keys.folders))
      folders.users.push_back({folder.tabName, folder.dirName});
  return folders;
}

std::string logFilePath(const platform::ProgramPaths& paths) {
  return paths.programDir + std::string(texts::kLogFileName);
}

store::RepairRequest repairRequest(const platform::ProgramPaths& paths, const config::ConfigFiles& files, bool check,
                                   bool clean) {
  const auto folders = readStoreFolders(files);
  return {paths.dataDir,
          folderNames(folders.accounts),
          folderNames(folders.users),
          check,
          clean,
          logFilePath(paths),
          std::max(2u, std::thread::hardware_concurrency())};
}

RepairReport repairStore(const platform::ProgramPaths& paths, const config::ConfigFiles& files, bool check, bool clean,
                         const RepairEvents& events) {
  return store::repairStore(repairRequest(paths, files, check, clean), events);
}

std::vector<std::string> everythingToDelete(const platform::ProgramPaths& paths) {
  return store::everythingToDelete(paths.programDir, logFilePath(paths));
}

void deleteEverything(const platform::ProgramPaths& paths) { store::deleteEverything(paths.programDir, logFilePath(paths)); }

std::vector<std::string> storeMessageFolders(const platform::ProgramPaths& paths, const config::ConfigFiles& files) {
  const auto folders = readStoreFolders(files);
  return store::messageFolders(paths.dataDir, folderNames(folders.accounts), folderNames(folders.users));
}

std::vector<std::string> storeContainers(const platform::ProgramPaths& paths, const config::ConfigFiles& files) {
  std::vector<std::string> containers;
  // Containers are collected folder by folder, in the order storeMessageFolders returns them.
  for (const auto& folder : storeMessageFolders(paths, files))
    for (auto& container : store::listContainers(folder)) containers.push_back(std::move(container));
  return containers;
}

ExportListing listForExport(const platform::ProgramPaths& paths, const config::ConfigFiles& files,
                            MessageCatalog* catalog, bool highSpeed,
                            const std::function<void(std::size_t done, std::size_t total)>& progress) {
  ExportListing listing;
  const auto folders = readStoreFolders(files);
  const std::string user = paths.userFolder + "/";
  const std::string archiveRoot = store::messageFolder(paths.dataDir, store::kArchiveFolder);
  // Called with no account or user folders; only subfolders of the archive root are kept from the
  // result.
  for (const auto& folder : store::messageFolders(paths.dataDir, {}, {})) {
    // The archive root itself and any folder outside it give no group.
    if (folder == archiveRoot || !folder.starts_with(archiveRoot)) continue;
    // relative is the folder's path below the archive root without its last character, so root +
    // "old/" gives "old".
    const std::string relative = folder.substr(archiveRoot.size(), folder.size() - archiveRoot.size() - 1);
    // A folder named like a file ("x.abcd") offers no entry of its own.
    if (relative.size() >= 5 && relative[relative.size() - 5] == '.') continue;
    listing.groups.push_back({"Archive -> " + relative, "/ARCHIVE/" + relative + "/"});
  }
  listing.groups.push_back({"Les favoris", user + "FAVORIS/"});
  for (const auto& account : folders.accounts) listing.groups.push_back({"Compte : " + account.caption, user + account.folder + "/"});
  for (const auto& folder : folders.users) listing.groups.push_back({"Dossier : " + folder.caption, user + folder.folder + "/"});

  const auto containers = storeContainers(paths, files);
  // progress receives 1-based counts, e.g. (1, 40) for the first of forty containers.
  for (std::size_t i = 0; i < containers.size(); ++i) {
    if (progress) progress(i + 1, containers.size());
    const std::string& path = containers[i];
    std::optional<store::StoredMessage> message;
    // The catalogue is consulted only in high-speed mode; otherwise every container is read from
    // disk.
    if (highSpeed && catalog) message = catalog->find(path);
    if (!message) {
      const auto summary = store::readContainerSummary(path);
      // A container whose summary cannot be read gets no row and is not counted in the listing.
      if (!summary) continue;  // unreadable: the repair's business
      message = store::storedMessageOf(*summary, path, kListedOrigin);
      // Only missing lines are added, so a container the catalogue already holds is not added
      // twice.
      if (catalog && !catalog->contains(path)) catalog->add(*message);
    }
    ExportRow row{message->subject, message->sender, store::messageDateText(message->date),
                  store::basePathOf(path).substr(std::min(path.size(), paths.programDir.size())), 0, path};
    std::error_code error;
    const auto size = std::filesystem::file_size(platform::nativePath(path), error);
    // A size that cannot be read leaves the row's size at 0.
    if (!error) row.size = size;
    listing.rows.push_back(std::move(row));
  }
  return listing;
}

std::string withArchiveExtension(std::string path) {
  // The check ignores case, so a path that already ends in the extension with different letter
  // case is kept as it is.
  if (!text::endsWithIgnoreCase(path, store::kArchiveExtension)) path += store::kArchiveExtension;
  return path;
}

ExportReport exportMessages(const platform::ProgramPaths& paths, std::vector<std::string> containers,
                            bool configuration, const std::string& destination, const ExportProgress& progress) {
  return store::exportArchive({paths.programDir, paths.dataDir, std::move(containers), configuration, destination},
                              progress);
}

ImportReport importMessages(const platform::ProgramPaths& paths, const std::string& archive, bool configuration,
                            const ImportProgress& progress) {
  return store::importArchive({archive, paths.programDir, paths.dataDir, configuration}, progress);
}

}  // namespace plumeroc::app
