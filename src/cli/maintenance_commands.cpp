// repair, export, export list and import: the store's repair and the export archive (".evlx").
#include <algorithm>

#include "app/store_maintenance.h"
#include "cli/cli_command.h"
#include "store/archive_transfer.h"
#include "store/export_archive.h"
#include "store/store_layout.h"
#include "store/store_repair.h"
#include "store/store_texts.h"

namespace plumeroc::cli {
namespace {

// Implements the maintenance commands and the table that registers them. repair either lists
// everything the program keeps and, with --yes, deletes it, or runs the store repair with
// callbacks that print each quarantined container and each foreign file, then prints the totals.
// export gathers containers, either from every folder or from named message folders checked
// against the known ones, and writes them into an archive, optionally with the configuration
// files. export list prints the records of an archive, and import restores one and reports what it
// did. Each handler turns store::ArchiveError into CliError.
void repair(CliContext& ctx, const Arguments& args) {
  // None of these options takes a value; --no-check and --no-clean each switch off one phase of
  // the repair.
  const Options options(args, {}, {"--no-check", "--no-clean", "--everything", "--yes"});
  if (options.flag("--everything")) {
    // Everything of every user: said in full first, done only when confirmed on the line.
    const auto paths = app::everythingToDelete(ctx.paths);
    // Every path is printed before anything is removed, with "would delete" when --yes is absent,
    // so the dry run shows the same list the real run would.
    for (const auto& path : paths) printLine(ctx.out, (options.flag("--yes") ? "deleted\t" : "would delete\t") + path);
    // Without --yes the command fails after the listing, so nothing is deleted and the run ends in
    // an error rather than in success.
    if (!options.flag("--yes"))
      throw CliError("DANGER : tout ce qui est list\xE9 ci-dessus serait supprim\xE9 (mails, configurations, logs). "
                     "Ajoutez --yes pour le faire.");
    app::deleteEverything(ctx.paths);
    return;
  }
  store::RepairEvents events;
  // Called for each broken container with its path and the path it was moved to, so each
  // quarantine is printed as it happens, before the totals.
  events.broken = [&](const std::string& container, const std::string& moved) {
    printLine(ctx.out, "quarantined\t" + container + '\t' + moved);
  };
  events.foreign = [&](const std::string& path) { printLine(ctx.out, "left\t" + path); };
  // The two booleans are the negations of the flags, so with neither flag given both the check and
  // the clean-up run.
  const auto report =
      app::repairStore(ctx.paths, ctx.files, !options.flag("--no-check"), !options.flag("--no-clean"), events);
  printLine(ctx.out, "containers\t" + std::to_string(report.containers));
  printLine(ctx.out, "broken\t" + std::to_string(report.quarantined.size()));
  printLine(ctx.out, "leftover files\t" + std::to_string(report.leftoverFiles));
  printLine(ctx.out, "working folders\t" + std::to_string(report.workingFolders));
}

void exportArchive(CliContext& ctx, const Arguments& args) {
  // --out and --folder take values, and --folder may be repeated (it is read with values());
  // --config and --all are plain flags.
  const Options options(args, {"--out", "--folder"}, {"--config", "--all"});
  const auto chosen = options.values("--folder");
  // At least one source is needed; --config alone is accepted and passes an empty container list
  // to the export.
  if (!options.flag("--all") && chosen.empty() && !options.flag("--config"))
    throw UsageError("nothing to export: give --all, --folder or --config");
  std::vector<std::string> containers;
  // --all takes every container of the store, and any --folder given is then ignored.
  if (options.flag("--all")) {
    containers = app::storeContainers(ctx.paths, ctx.files);
  } else {
    const auto known = app::storeMessageFolders(ctx.paths, ctx.files);
    for (const auto& name : chosen) {
      // Backslashes are turned into slashes before the lookup, so the comparison with the known
      // folders is made on slash-separated paths.
      std::string folder = store::messageFolder(ctx.paths.dataDir, name);
      std::replace(folder.begin(), folder.end(), '\\', '/');
      // Any unknown name stops the whole command before anything is written, even when the earlier
      // names were valid.
      if (std::find(known.begin(), known.end(), folder) == known.end())
        throw UsageError("unknown message folder: " + name);
      // Containers are appended in the order the folders were named; a folder named twice puts its
      // containers into the list twice.
      for (auto& container : store::listContainers(folder)) containers.push_back(std::move(container));
    }
  }
  try {
    store::ExportProgress progress;
    // The missing-configuration notice is printed only when the export reports it through this
    // callback.
    progress.configurationMissing = [&] { printLine(ctx.out, std::string(store::kMissingConfigurationFiles)); };
    const auto report = app::exportMessages(ctx.paths, std::move(containers), options.flag("--config"),
                                            app::withArchiveExtension(options.required("--out")), progress);
    printLine(ctx.out, "messages\t" + std::to_string(report.messages));
    printLine(ctx.out, "configuration files\t" + std::to_string(report.configurationFiles));
    printLine(ctx.out, "bytes\t" + std::to_string(report.bytes));
  } catch (const store::ArchiveError& e) {
    throw CliError(e.what());
  }
}

void listArchive(CliContext& ctx, const Arguments& args) {
  // Exactly one argument, the archive file, is accepted; no options are parsed.
  if (args.size() != 1) throw UsageError("export list takes FILE.evlx");
  try {
    // Each record is printed as size, tab, name; an ArchiveError ends the listing after the lines
    // already printed.
    store::listArchive(args[0], [&](std::uint64_t size, const std::string& name) {
      printLine(ctx.out, std::to_string(size) + '\t' + name);
    });
  } catch (const store::ArchiveError& e) {
    throw CliError(e.what());
  }
}

void importArchive(CliContext& ctx, const Arguments& args) {
  // The archive file must come first; an option in that place is refused so that it is not taken
  // as the file name.
  if (args.empty() || args[0].starts_with("--")) throw UsageError("import takes FILE.evlx");
  // Only the arguments after the file are parsed as options, and --config is the only one known.
  const Options options(Arguments(args.begin() + 1, args.end()), {}, {"--config"});
  try {
    const auto report = app::importMessages(ctx.paths, args[0], options.flag("--config"));
    // Restored and already-present paths are printed one per line, while renamed and passed-over
    // records are printed only as counts.
    for (const auto& path : report.restored) printLine(ctx.out, "restored\t" + path);
    for (const auto& path : report.alreadyThere) printLine(ctx.out, "already there\t" + path);
    printLine(ctx.out, "renamed\t" + std::to_string(report.renamed));
    printLine(ctx.out, "passed over\t" + std::to_string(report.passedOver));
  } catch (const store::ArchiveError& e) {
    throw CliError(e.what());
  }
}

}  // namespace

// Each entry gives the command words, the usage, the help text and the handler.
std::vector<Command> maintenanceCommands() {
  return {
      {"repair", "[--no-check] [--no-clean] [--everything --yes]",
       "checks every container (broken ones go to QUARANTAINE/), removes leftovers of interrupted operations "
       "and reports foreign files, then cleans the outbox, SPAM/ and the log; --everything lists (and with "
       "--yes deletes) every folder of the program directory and the log",
       repair},
      // Before "export": the longer words are matched first.
      {"export list", "FILE.evlx", "the records of an archive, checked as the import checks them: size<TAB>name",
       listArchive},
      {"export", "--out FILE.evlx [--config] [--folder F ...] [--all]",
       "writes the containers of the message folders named (ARCHIVE/x, FAVORIS, an account or user folder) or "
       "of all, and with --config the configuration files, into an export archive",
       exportArchive},
      {"import", "FILE.evlx [--config]",
       "restores the messages of an archive (never over another message) and with --config its configuration "
       "files (the old ones kept as NAME.ancien); nothing is written when any record is refused",
       importArchive},
  };
}

}  // namespace plumeroc::cli
