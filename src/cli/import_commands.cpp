// import-eml: raw message files into a user folder, as the MIME import window does.
#include <iostream>

#include "cli/cli_command.h"
#include "engine/headless_writer_host.h"
#include "engine/mime_import.h"
#include "platform/file_io.h"
#include "store/container_summary.h"
#include "store/message_database.h"
#include "store/store_layout.h"

namespace plumeroc::cli {
namespace {

void importEml(CliContext& ctx, const Arguments& args) {
  std::string folder;
  std::vector<std::string> files;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--folder") {
      if (i + 1 >= args.size()) throw UsageError("option --folder needs a value");
      folder = args[++i];
    } else {
      files.push_back(args[i]);
    }
  }
  if (files.empty()) throw UsageError("import-eml takes at least one FILE");

  config::Configuration configuration;
  config::loadConfiguration(ctx.files, configuration);
  if (!platform::ensureDirectory(ctx.files.dataDir)) throw CliError("Impossible de cr\xE9""er " + ctx.files.dataDir);
  store::MessageDatabase database;
  const std::string databasePath = ctx.files.path(store::kDatabaseFileName);
  if (!database.loadFile(databasePath)) throw CliError("Impossible de lire " + databasePath);

  engine::HeadlessWriterHost host(configuration.settings, configuration.accounts, ctx.files.dataDir,
                                 [&](const engine::WrittenMessage& message) {
                                   // Imported messages get their database line, as the lists read it.
                                   const std::string& path = message.stored.path;
                                   if (const auto summary = store::readContainerSummary(path))
                                     database.add(store::databaseRecordOf(
                                         store::storedMessageOf(*summary, path, store::kOriginImport)));
                                 });
  const auto result = engine::importMimeFiles(host, configuration.folders, configuration.accounts, folder, files);
  for (const auto& message : result.stored) printLine(ctx.out, message.stored.path);
  for (const auto& failure : result.failures) printLine(std::cerr, failure);

  database.saveFile(databasePath);
  if (result.folderAdded) {
    if (!platform::fileExists(ctx.files.path("conf.ini"))) config::saveSettingsFile(ctx.files, configuration.settings);
    config::saveUserFolders(ctx.files.path("dossier.ini"), ctx.files.keys.folders, configuration.folders);
  }
  if (!result.failures.empty()) throw CliError(std::to_string(result.failures.size()) + " fichier(s) non import\xE9(s)");
}

}  // namespace

std::vector<Command> importCommands() {
  return {{"import-eml", "[--folder NAME] FILE...",
           "stores raw message files (.eml) in the user folder NAME (default Import), one container path per line",
           importEml}};
}

}  // namespace plumeroc::cli
