// import-eml, import-mbox, import-maildir, import-dbx: messages from elsewhere into a user folder,
// as the import windows do, each with its database line.
#include <iostream>

#include "cli/cli_command.h"
#include "engine/headless_writer_host.h"
#include "importers/import_sources.h"
#include "importers/importers_texts.h"
#include "importers/mail_import.h"
#include "importers/mime_import.h"
#include "platform/file_io.h"
#include "store/message_database.h"
#include "store/store_layout.h"

namespace plumeroc::cli {
namespace {

// What every message import does around the import itself: the configuration and database.OVT
// loaded, a writer host that gives each stored message its database line; afterwards
// database.OVT saved, and dossier.ini when a user folder was added.
class MessageImportRun {
 public:
  explicit MessageImportRun(CliContext& ctx) : ctx_(ctx), databasePath_(ctx.files.path(store::kDatabaseFileName)) {
    config::loadConfiguration(ctx.files, configuration_);
    if (!platform::ensureDirectory(ctx.files.dataDir)) throw CliError("Impossible de cr\xE9""er " + ctx.files.dataDir);
    if (!database_.loadFile(databasePath_)) throw CliError("Impossible de lire " + databasePath_);
    host_.emplace(
        configuration_.settings, configuration_.accounts, ctx.files.dataDir,
        [this](const engine::WrittenMessage& message) {
          // Imported messages get their database line, as the lists read it: the writer's own
          // account of the message, as the windows' import takes it.
          database_.add(store::databaseRecordOf(message.stored));
        });
  }

  engine::HeadlessWriterHost& host() { return *host_; }
  config::Configuration& configuration() { return configuration_; }

  void save(bool folderAdded) {
    database_.saveFile(databasePath_);
    if (!folderAdded) return;
    if (!platform::fileExists(ctx_.files.path("conf.ini")))
      config::saveSettingsFile(ctx_.files, configuration_.settings);
    config::saveUserFolders(ctx_.files.path("dossier.ini"), ctx_.files.keys.folders, configuration_.folders);
  }

 private:
  CliContext& ctx_;
  config::Configuration configuration_;
  store::MessageDatabase database_;
  std::string databasePath_;
  std::optional<engine::HeadlessWriterHost> host_;
};

// The paths stored on standard output, what was left out on standard error, then the count;
// exit status 1 when anything was left out.
void report(CliContext& ctx, MessageImportRun& run, const importers::MailImportReport& result) {
  for (const auto& message : result.stored) printLine(ctx.out, message.stored.path);
  for (const auto& failure : result.failures) printLine(std::cerr, failure);
  run.save(result.folderAdded);
  printLine(ctx.out, std::to_string(result.stored.size()) + " message(s) import\xE9(s) dans " + result.folder);
  if (!result.failures.empty())
    throw CliError(std::to_string(result.failures.size()) + " fichier(s) ou message(s) non import\xE9(s)");
}

// The one source a command takes and the options --folder NAME and the flags given.
struct SourceArguments {
  std::string source;
  std::string folder;
  std::vector<std::string> flags;
};

SourceArguments sourceArguments(const Arguments& args, std::string_view command,
                                const std::vector<std::string_view>& flags, bool sourceRequired) {
  SourceArguments out;
  bool sourceSeen = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--folder") {
      if (i + 1 >= args.size()) throw UsageError("option --folder needs a value");
      out.folder = args[++i];
    } else if (std::find(flags.begin(), flags.end(), args[i]) != flags.end()) {
      out.flags.push_back(args[i]);
    } else if (!sourceSeen && (args[i].empty() || args[i][0] != '-')) {
      out.source = args[i];
      sourceSeen = true;
    } else {
      throw UsageError("unknown argument: " + args[i]);
    }
  }
  if (sourceRequired && !sourceSeen) throw UsageError(std::string(command) + " takes one source");
  return out;
}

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

  MessageImportRun run(ctx);
  const auto result =
      importers::importMimeFiles(run.host(), run.configuration().folders, run.configuration().accounts, folder, files);
  for (const auto& message : result.stored) printLine(ctx.out, message.stored.path);
  for (const auto& failure : result.failures) printLine(std::cerr, failure);
  run.save(result.folderAdded);
  if (!result.failures.empty())
    throw CliError(std::to_string(result.failures.size()) + " fichier(s) non import\xE9(s)");
}

void importMbox(CliContext& ctx, const Arguments& args) {
  const auto a = sourceArguments(args, "import-mbox", {"--mboxrd"}, true);
  MessageImportRun run(ctx);
  const auto quoting = a.flags.empty() ? importers::MboxQuoting::Mboxo : importers::MboxQuoting::Mboxrd;
  report(ctx, run,
         importers::importMbox(run.host(), run.configuration().folders, run.configuration().accounts, a.folder,
                               a.source, quoting));
}

void importMaildir(CliContext& ctx, const Arguments& args) {
  const auto a = sourceArguments(args, "import-maildir", {}, true);
  MessageImportRun run(ctx);
  report(ctx, run,
         importers::importMaildir(run.host(), run.configuration().folders, run.configuration().accounts, a.folder,
                                  a.source));
}

void importDbx(CliContext& ctx, const Arguments& args) {
  const auto a = sourceArguments(args, "import-dbx", {}, false);
  if (!a.folder.empty()) throw UsageError("import-dbx takes no --folder: the messages go to ImportationOutlook");
  // FOLDER itself when it holds folders.dbx, else the store of the Wine prefix FOLDER.
  std::vector<std::string> problems;
  const auto store = importers::findDbxStore(a.source, problems);
  for (const auto& problem : problems) printLine(std::cerr, problem);
  if (!store)
    throw CliError(std::string(importers::texts::kDbxStoreNotFound) + (a.source.empty() ? "" : " : " + a.source));
  MessageImportRun run(ctx);
  // Asked to import the store, the command takes every folder.
  const auto result = importers::importDbxStore(run.host(), run.configuration().folders, run.configuration().accounts,
                                                *store, [&](const std::string&, const importers::DbxFolder& folder) {
                                                  printLine(ctx.out, "Dossier : " + folder.name);
                                                  return true;
                                                });
  report(ctx, run, result);
}

}  // namespace

std::vector<Command> importCommands() {
  return {
      {"import-eml", "[--folder NAME] FILE...",
       "stores raw message files (.eml) in the user folder NAME (default Import), one container path per line",
       importEml},
      {"import-mbox", "FILE [--folder NAME] [--mboxrd]",
       "stores the messages of an mbox file in the user folder NAME (default: the file's name); --mboxrd "
       "unquotes every >From line by one",
       importMbox},
      {"import-maildir", "DIR [--folder NAME]",
       "stores the messages of a Maildir folder (cur and new) in the user folder NAME (default: the folder's name)",
       importMaildir},
      {"import-dbx", "[FOLDER]",
       "stores every folder of an Outlook Express store (FOLDER holding folders.dbx, or a Wine prefix; default "
       "$WINEPREFIX or ~/.wine) in the user folder ImportationOutlook",
       importDbx},
  };
}

}  // namespace plumeroc::cli
