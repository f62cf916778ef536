#pragma once
// The repair and the export archive as the windows and the command line use them: the store's
// account and user folders read straight from confpop3.ini and dossier.ini (so that the repair
// works in repair mode, before anything else is loaded; missing files give empty lists), the
// rows of the export list with their group entries, and the runs themselves.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "config/configuration.h"
#include "platform/program_paths.h"
#include "store/archive_transfer.h"
#include "store/export_archive.h"
#include "store/store_repair.h"
#include "store/store_texts.h"

namespace plumeroc::app {

class MessageCatalog;

using RepairEvents = store::RepairEvents;
using RepairReport = store::RepairReport;
using ExportProgress = store::ExportProgress;
using ExportReport = store::ExportReport;
using ImportProgress = store::ImportProgress;
using ImportReport = store::ImportReport;
// A refused or failed export or import, in the program's words.
using ArchiveError = store::ArchiveError;
// Said when a configuration file cannot be read for the export (the ones after it are left out).
inline constexpr std::string_view kMissingConfigurationFiles = store::kMissingConfigurationFiles;

struct StoreFolder {
  std::string caption;  // the account's server + user, the user folder's tab name
  std::string folder;   // the folder's name in the data directory
};
struct StoreFolders {
  std::vector<StoreFolder> accounts;
  std::vector<StoreFolder> users;
};
StoreFolders readStoreFolders(const config::ConfigFiles& files);

// A repair of the user's store with every core on the container check; the general cleaning
// empties the program's log.
store::RepairRequest repairRequest(const platform::ProgramPaths& paths, const config::ConfigFiles& files, bool check,
                                   bool clean);
RepairReport repairStore(const platform::ProgramPaths& paths, const config::ConfigFiles& files, bool check, bool clean,
                         const RepairEvents& events);
// The log file of the program directory.
std::string logFilePath(const platform::ProgramPaths& paths);
// "Tout supprimer": every folder of the program directory and the log, listed, then deleted.
std::vector<std::string> everythingToDelete(const platform::ProgramPaths& paths);
void deleteEverything(const platform::ProgramPaths& paths);

// Every message folder of the store (the archive's, the favourites, the accounts', the user folders').
std::vector<std::string> storeMessageFolders(const platform::ProgramPaths& paths, const config::ConfigFiles& files);
// Every container of the store, in the order the export lists them (folder by folder, by name).
std::vector<std::string> storeContainers(const platform::ProgramPaths& paths, const config::ConfigFiles& files);

// One row of the export list.
struct ExportRow {
  std::string subject;
  std::string sender;
  std::string date;      // the program's date text
  std::string location;  // the base path below the program directory ('/' between levels)
  std::uint64_t size = 0;
  std::string container;
};
// An entry of "Sélectionner tous les :": the rows whose location holds `match`.
struct ExportGroup {
  std::string caption;
  std::string match;
};
struct ExportListing {
  std::vector<ExportRow> rows;
  std::vector<ExportGroup> groups;
};
// Lists the store for the export. With `highSpeed` a container the catalogue describes gives its
// row from there; any other is read, and added to the catalogue when it lacks it. `progress`
// gets the count so far and the total.
ExportListing listForExport(const platform::ProgramPaths& paths, const config::ConfigFiles& files,
                            MessageCatalog* catalog, bool highSpeed,
                            const std::function<void(std::size_t done, std::size_t total)>& progress = {});

// The path with ".evlx" added unless it ends so (in any letter case).
std::string withArchiveExtension(std::string path);

// Both throw ArchiveError.
ExportReport exportMessages(const platform::ProgramPaths& paths, std::vector<std::string> containers,
                            bool configuration, const std::string& destination, const ExportProgress& progress = {});
ImportReport importMessages(const platform::ProgramPaths& paths, const std::string& archive, bool configuration,
                            const ImportProgress& progress = {});

}  // namespace plumeroc::app
