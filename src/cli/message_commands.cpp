// move / archive / delete / mark / favourite: the lists' commands on stored messages named by
// their container paths; archives: the archive browser's folders and messages; search.
#include <filesystem>
#include <iostream>

#include "app/archive_browser.h"
#include "app/message_moves.h"
#include "app/message_search.h"
#include "cli/cli_command.h"
#include "cli/started_core.h"
#include "config/text_list_file.h"
#include "platform/file_io.h"
#include "store/archive_folders.h"
#include "store/component_files.h"
#include "store/store_layout.h"
#include "text/case.h"

namespace plumeroc::cli {
namespace {

// PATH... and the options that follow them, or come between them.
struct MessageArguments {
  // Message paths as messageArgument returns them, in command-line order.
  std::vector<std::string> messages;
  // Each valued option as its name without the leading dashes, paired with its value; the same
  // name may appear more than once.
  std::vector<std::pair<std::string, std::string>> options;
};

// Walks the arguments once. Anything starting with "--" must be one of the valued names and takes
// the next argument as its value; everything else is a message. Options can therefore come before,
// between or after the paths. For example, "a.pvlx --to F b.pvlx" gives the messages a and b and
// the option (to, F).
MessageArguments messageArguments(const CliContext& ctx, const Arguments& args,
                                  const std::vector<std::string_view>& valued, std::string_view words) {
  MessageArguments parsed;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i].starts_with("--")) {
      const std::string name = args[i].substr(2);
      // Flags without a value are not accepted here: a name missing from valued, or one that is
      // the last argument, is a usage error prefixed with words.
      if (std::find(valued.begin(), valued.end(), name) == valued.end() || i + 1 == args.size())
        throw UsageError(std::string(words) + ": unknown or incomplete option " + args[i]);
      // The index moves past the value so that the value is never read as a message, even when it
      // looks like a path.
      parsed.options.emplace_back(name, args[++i]);
    } else {
      parsed.messages.push_back(messageArgument(ctx, args[i]));
    }
  }
  // A command with options but no path is refused.
  if (parsed.messages.empty()) throw UsageError(std::string(words) + " takes at least one PATH.pvlx");
  return parsed;
}

// Returns the first value given for name, or null when the option is absent; later repetitions of
// the same option are ignored.
const std::string* option(const MessageArguments& parsed, std::string_view name) {
  for (const auto& [key, value] : parsed.options)
    if (key == name) return &value;
  return nullptr;
}

void move(CliContext& ctx, const Arguments& args) {
  const auto parsed = messageArguments(ctx, args, {"to"}, "move");
  const std::string* to = option(parsed, "to");
  // --to is mandatory for move, whereas archive below treats --folder as optional.
  if (!to) throw UsageError("move takes --to FOLDER");
  runMoveCommand(ctx, {app::MoveKind::Folder, *to, parsed.messages});
}

void archive(CliContext& ctx, const Arguments& args) {
  const auto parsed = messageArguments(ctx, args, {"folder"}, "archive");
  const std::string* folder = option(parsed, "folder");
  // Without --folder an empty folder name is passed, which the help text describes as the archive
  // root.
  runMoveCommand(ctx, {app::MoveKind::Archive, folder ? *folder : "", parsed.messages});
}

// Dispatches on the first argument. Unless it ends with the container extension (compared ignoring
// case), the whole argument list goes to the "delete" entry of the transfer commands. If no such
// entry exists, execution falls through to the local deletion.
void remove(CliContext& ctx, const Arguments& args) {
  // "delete" also names the deletion on the servers (dates and sizes); stored messages are named
  // by their containers.
  if (args.empty() || !text::endsWithIgnoreCase(args[0], store::kContainerExtension))
    for (const auto& command : transferCommands())
      if (command.words == "delete") return command.run(ctx, args);
  // Reached when the first argument names a container; all arguments are then parsed as message
  // paths and no option is accepted.
  runMoveCommand(ctx, {app::MoveKind::Delete, "", messageArguments(ctx, args, {}, "delete").messages});
}

void favourite(CliContext& ctx, const Arguments& args) {
  // favourite accepts only paths, no option.
  runMoveCommand(ctx, {app::MoveKind::Favourites, "", messageArguments(ctx, args, {}, "favourite").messages});
}

// Shared by mark read and mark unread; read selects the new state and the command words used in
// errors.
void mark(CliContext& ctx, const Arguments& args, bool read) {
  const auto parsed = messageArguments(ctx, args, {}, read ? "mark read" : "mark unread");
  // Every path is checked before the core is started, so one missing message stops the command
  // before any message is marked.
  for (const auto& message : parsed.messages)
    if (!platform::fileExists(message)) throw CliError("Message introuvable : " + message);
  // The catalog is saved inside the same started core, after the marks are applied.
  withStartedCore(ctx, [&](StartedCore& core) {
    app::markMessages(core.application, parsed.messages, read);
    saveCatalog(ctx, core.application);
  });
}

void markRead(CliContext& ctx, const Arguments& args) { mark(ctx, args, true); }
void markUnread(CliContext& ctx, const Arguments& args) { mark(ctx, args, false); }

// Refusals of the archive's folder names come back as invalid_argument, the file system's as
// runtime_error: both in the program's words.
template <typename Run>
void archiveFolderCommand(Run run) {
  // Any std::exception thrown by run, not only the two kinds named above, becomes a CliError with
  // the same text.
  try {
    run();
  } catch (const std::exception& e) {
    throw CliError(e.what());
  }
}

void archivesFolders(CliContext& ctx, const Arguments& args) {
  if (!args.empty()) throw UsageError("archives folders takes no argument");
  // The archive root has an empty name and is printed with the root marker instead, so every line
  // has a non-empty first column.
  for (const auto& folder : store::listArchiveFolders(ctx.paths.dataDir))
    printLine(ctx.out, (folder.name.empty() ? std::string(store::kArchiveRootMarker) : folder.name) + '\t' +
                           std::to_string(folder.messages));
}

void archivesMkdir(CliContext& ctx, const Arguments& args) {
  if (args.size() != 1) throw UsageError("archives mkdir takes FOLDER");
  archiveFolderCommand([&] { store::createArchiveFolder(ctx.paths.dataDir, args[0]); });
}

void archivesRename(CliContext& ctx, const Arguments& args) {
  if (args.size() != 2) throw UsageError("archives rename takes FOLDER NEWNAME");
  // Prints the name returned by the rename rather than the NEWNAME argument.
  archiveFolderCommand([&] { printLine(ctx.out, store::renameArchiveFolder(ctx.paths.dataDir, args[0], args[1])); });
}

void archivesRmdir(CliContext& ctx, const Arguments& args) {
  if (args.size() != 1) throw UsageError("archives rmdir takes FOLDER");
  archiveFolderCommand([&] { store::removeArchiveFolder(ctx.paths.dataDir, args[0]); });
}

void archivesList(CliContext& ctx, const Arguments& args) {
  if (args.size() > 1) throw UsageError("archives list takes at most one FOLDER");
  // With no argument the root is listed, passed as an empty name.
  const std::string folder = args.empty() ? "" : args[0];
  withStartedCore(ctx, [&](StartedCore& core) {
    std::vector<app::ListRow> rows;
    // Only the listing is wrapped, so its errors become CliError while the printing and saving
    // below run outside that handler.
    archiveFolderCommand([&] { rows = app::listArchivedMessages(core.application, folder); });
    // After the listing the whole application log is scanned; if any line contains the
    // corrupt-message text, that text is printed once to stderr, however many lines match.
    for (const auto& line : core.application.log().lines())
      if (line.find(app::kCorruptArchivedMessage) != std::string::npos) {
        printLine(std::cerr, app::kCorruptArchivedMessage);
        break;
      }
    for (const auto& row : rows) {
      // Each row is printed as its icon number, then every sub-item, then the container path,
      // separated by tabs and passed through printableColumn.
      std::string line = std::to_string(row.icon);
      for (const auto& item : row.subItems) line += '\t' + printableColumn(item);
      printLine(ctx.out, line + '\t' + printableColumn(row.messagePath));
    }
    saveCatalog(ctx, core.application);
  });
}

void search(CliContext& ctx, const Arguments& args) {
  // Maps each option word to its search mode; the lookup below is a linear scan.
  static const std::pair<std::string_view, app::SearchMode> modes[] = {
      {"--author", app::SearchMode::Author}, {"--title", app::SearchMode::Title},
      {"--date", app::SearchMode::Date},     {"--words", app::SearchMode::Words},
      {"--id", app::SearchMode::Identifier},
  };
  // Exactly two arguments in a fixed order: the mode option first, then the text.
  if (args.size() != 2) throw UsageError("search takes one of --author, --title, --date, --words, --id and TEXT");
  const auto mode = std::find_if(std::begin(modes), std::end(modes), [&](const auto& m) { return m.first == args[0]; });
  if (mode == std::end(modes)) throw UsageError("unknown search mode " + args[0]);
  withStartedCore(ctx, [&](StartedCore& core) {
    // The search field's history gets the text, as the search window keeps it.
    auto& history = core.application.config().configuration().searchHistory;
    history.push_back(args[1]);
    config::saveTextList(ctx.files.path("history.hst"), history);
    app::SearchProgress progress;
    // The progress object is filled during the search and read afterwards to build the counter
    // line.
    const auto hits = app::runSearch(core.application, core.mainThread, mode->second, args[1], &progress);
    for (const auto& hit : hits)
      printLine(ctx.out, printableColumn(hit.sender) + '\t' + printableColumn(hit.subject) + '\t' +
                             printableColumn(hit.date) + '\t' + printableColumn(hit.path));
    // Hits go to ctx.out and the counter goes to stderr, so redirected output holds only the hit
    // lines.
    printLine(std::cerr, app::searchCounterText(progress));
    saveCatalog(ctx, core.application);
  });
}

}  // namespace

// "delete" here also serves the deletion on the servers through the hand-off in remove.
std::vector<Command> messageCommands() {
  return {
      {"move", "PATH.pvlx... --to FOLDER",
       "moves stored messages into an account folder or a user folder (FOLDER: its folder name) and prints "
       "each new container path",
       move},
      {"archive", "PATH.pvlx... [--folder FOLDER]",
       "archives stored messages into the archive root or an archive folder and prints each new container path",
       archive},
      {"delete", "PATH.pvlx...", "deletes stored messages (other arguments: the deletion on the servers below)",
       remove},
      {"mark read", "PATH.pvlx...", "marks stored messages read", markRead},
      {"mark unread", "PATH.pvlx...", "marks stored messages unread", markUnread},
      {"favourite", "PATH.pvlx...", "sends stored messages to the favourites and prints each new container path",
       favourite},
      {"archives folders", "", "prints the archive's folders (the root first), one FOLDER<TAB>count line each",
       archivesFolders},
      {"archives mkdir", "FOLDER", "creates an archive folder (a path such as Clients/2005)", archivesMkdir},
      {"archives rename", "FOLDER NEWNAME", "gives an archive folder a new last name and prints its new name",
       archivesRename},
      {"archives rmdir", "FOLDER", "deletes an archive folder with everything in it", archivesRmdir},
      {"archives list", "[FOLDER]",
       "prints the messages of an archive folder (the root by default): icon, subject, sender, recipients, date "
       "and container path, separated by tabs",
       archivesList},
      {"search", "--author|--title|--date|--words|--id TEXT",
       "searches every stored message and prints one sender<TAB>subject<TAB>date<TAB>container path line per "
       "hit; the counter line goes to stderr",
       search},
  };
}

}  // namespace plumeroc::cli
