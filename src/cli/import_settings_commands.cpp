// import-accounts, import-wab: the other mail programs' accounts, sending identities and address
// book, from a Wine prefix, a registry export, a settings file or an address book file.
#include <iostream>
#include <utility>

#include "cli/cli_command.h"
#include "config/text_list_file.h"
#include "contacts/contact_file.h"
#include "importers/address_book_import.h"
#include "importers/importers_texts.h"
#include "importers/import_sources.h"
#include "platform/file_io.h"

namespace plumeroc::cli {
namespace {

// Takes zero or one argument: none, or an empty string, gives "" so the callee uses its default; a
// first argument beginning with '-' is refused as an unknown option.
std::string onlySource(const Arguments& args, std::string_view command) {
  if (args.size() > 1) throw UsageError(std::string(command) + " takes at most one SOURCE");
  if (!args.empty() && !args[0].empty() && args[0][0] == '-') throw UsageError("unknown argument: " + args[0]);
  return args.empty() ? std::string() : args[0];
}

// --smtp may appear anywhere and is removed before the single source is checked.
void importAccounts(CliContext& ctx, const Arguments& args) {
  bool takeSmtp = false;
  Arguments rest;
  for (const auto& a : args) {
    if (a == "--smtp")
      takeSmtp = true;
    else
      rest.push_back(a);
  }
  const std::string source = onlySource(rest, "import-accounts");

  auto configuration = loadEditableConfiguration(ctx);
  // Kept so the settings file is rewritten only if the import changed the sending server.
  const std::string smtpBefore = configuration.settings.smtpServer;
  std::vector<std::string> problems;
  // With --smtp the first sending server found is taken; the command answers no to the others.
  bool smtpTaken = false;
  // The first callback answers whether to take a sending server. std::exchange returns the old
  // flag and sets it, so with --smtp the first call answers yes and every later one answers no;
  // without --smtp every answer is no. The second prints warnings on standard output.
  importers::SettingsImport run(configuration.accounts, configuration.identities, configuration.settings,
                                {[&](const std::string&) { return takeSmtp && !std::exchange(smtpTaken, true); },
                                 [&](const std::string& warning) { printLine(ctx.out, warning); }});
  // A non-empty return is the error message; the problems are printed and nothing is saved.
  if (const std::string wrong = importers::importSettingsFrom(run, source, problems); !wrong.empty()) {
    for (const auto& problem : problems) printLine(std::cerr, problem);
    throw CliError(wrong);
  }

  const auto& report = run.report();
  for (const auto& line : report.notices) printLine(ctx.out, line);
  for (const auto& line : report.items) printLine(ctx.out, line);
  for (const auto& line : report.summary()) printLine(ctx.out, line);
  printLine(ctx.out, std::to_string(report.accountsSkipped) + " compte(s) et " +
                         std::to_string(report.identitiesSkipped) + " identit\xE9(s) d\xE9j\xE0 pr\xE9sent(s)");
  // Problems are printed after the report, but they do not stop the save below.
  for (const auto& problem : problems) printLine(std::cerr, problem);

  // The account list and identities are always written, even when nothing was added.
  saveAccountList(ctx, configuration);
  config::saveTextList(ctx.files.path("ConfSmtp.cof"), configuration.identities);
  if (configuration.settings.smtpServer != smtpBefore) config::saveSettingsFile(ctx.files, configuration.settings);
  // Thrown after saving, so whatever was read is kept while the exit status still reports the
  // files that could not be read.
  if (!problems.empty()) throw CliError(std::to_string(problems.size()) + " fichier(s) mal lu(s)");
}

// A directory argument is treated like a missing file: its default address book is searched for.
void importWab(CliContext& ctx, const Arguments& args) {
  std::string file = onlySource(args, "import-wab");
  // No file, or a Wine prefix: its user's default address book.
  if (file.empty() || platform::directoryExists(file)) {
    std::vector<std::string> problems;
    const auto found = importers::findDefaultWab(file, problems);
    for (const auto& problem : problems) printLine(std::cerr, problem);
    if (!found) throw CliError(std::string(importers::texts::kWabNotFound));
    file = *found;
  }
  // When the file cannot be opened, the message tells whether it is missing or only cannot be
  // opened.
  const auto source = importers::FileSource::open(file);
  if (!source)
    throw CliError(
        std::string(importers::texts::kUnreadableFile) + file + std::string(importers::texts::kBecause) +
        std::string(platform::fileExists(file) ? importers::texts::kFileCannotOpen : importers::texts::kFileMissing));

  contacts::ContactBook book;
  const std::string bookPath = ctx.files.path("carnadr.dat");
  // The existing book is loaded first, so new contacts are merged into it and those already
  // present are counted as skipped.
  contacts::loadContactFile(bookPath, book);
  const auto report = importers::importWabFile(*source, book);
  for (const auto& line : report.items) printLine(ctx.out, line);
  for (const auto& problem : report.problems)
    printLine(std::cerr, std::string(importers::texts::kUnreadableFile) + file +
                             std::string(importers::texts::kBecause) + problem);
  // Written only when something was added, after making sure the data directory exists.
  if (report.added > 0) {
    if (!platform::ensureDirectory(ctx.files.dataDir)) throw CliError("Impossible de cr\xE9""er " + ctx.files.dataDir);
    contacts::saveContactFile(bookPath, book);
  }
  // The done text is printed only without problems; the counts are printed in every case, and the
  // failure comes after them.
  if (report.problems.empty()) printLine(ctx.out, importers::texts::kWabDone);
  printLine(ctx.out, std::to_string(report.added) + " contact(s) ajout\xE9(s), " + std::to_string(report.skipped) +
                         " d\xE9j\xE0 pr\xE9sent(s)");
  if (!report.problems.empty()) throw CliError(std::string(importers::texts::kWabFailed));
}

}  // namespace

std::vector<Command> settingsImportCommands() {
  return {
      {"import-accounts", "[SOURCE] [--smtp]",
       "adds the accounts and sending identities of Outlook Express, Eudora and IncrediMail found in SOURCE (a "
       "Wine prefix, a folder of .reg or eudora.ini files, or one such file; default $WINEPREFIX or ~/.wine); "
       "--smtp takes the first sending server found",
       importAccounts},
      {"import-wab", "[FILE|PREFIX]",
       "adds the persons and lists of a .wab address book (default: the Wine prefix's own) to the address book",
       importWab},
  };
}

}  // namespace plumeroc::cli
