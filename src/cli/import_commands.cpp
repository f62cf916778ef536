// import-eml: raw message files into a user folder, as the MIME import window does.
#include <ctime>
#include <iostream>
#include <random>

#include "cli/cli_command.h"
#include "engine/mime_import.h"
#include "platform/file_io.h"
#include "store/container_summary.h"
#include "store/message_database.h"
#include "store/store_layout.h"
#include "text/cp1252.h"

namespace plumeroc::cli {
namespace {

// The writer's host without windows: no rules, spam tests or notifications apply to an import;
// stored messages get their database line.
class ImportHost final : public engine::MessageWriterHost {
 public:
  ImportHost(const config::Configuration& configuration, std::string dataDir, store::MessageDatabase& database)
      : configuration_(configuration), dataDir_(std::move(dataDir)), database_(database) {}

  const config::Settings& settings() const override { return configuration_.settings; }
  const std::string& dataDirectory() const override { return dataDir_; }
  std::time_t now() override { return std::time(nullptr); }
  int randomBelow(int below) override {
    return below <= 1 ? 0 : std::uniform_int_distribution<int>(0, below - 1)(random_);
  }
  engine::RuleResult askRules(const std::string&, const std::string&) override { return {}; }
  bool isSpam(const engine::WrittenMessage&, long) override { return false; }
  void addPathIndex(const std::string&, const std::string&) override {}
  void registerMessage(const engine::WrittenMessage& message) override {
    if (const auto summary = store::readContainerSummary(message.containerPath))
      database_.databaseencode(store::databaseRecord(*summary, message.containerPath, store::kOriginImport));
  }
  void reportSpam(const engine::WrittenMessage&) override {}
  void queueReceiptNotification(const engine::WrittenMessage&) override {}
  const config::AccountList& accounts() const override { return configuration_.accounts; }

 private:
  const config::Configuration& configuration_;
  std::string dataDir_;
  store::MessageDatabase& database_;
  std::mt19937 random_{std::random_device{}()};
};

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

  ImportHost host(configuration, ctx.files.dataDir, database);
  const auto result = engine::importMimeFiles(host, configuration.folders, configuration.accounts, folder, files);
  for (const auto& message : result.stored) printLine(ctx.out, message.containerPath);
  for (const auto& failure : result.failures) std::cerr << text::cp1252ToUtf8(failure) << '\n';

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
