// import-accounts, import-wab: the other mail programs' accounts, sending identities and address
// book, from a Wine prefix, a registry export, a settings file or an address book file.
#include <algorithm>
#include <iostream>
#include <utility>

#include "cli/cli_command.h"
#include "config/text_list_file.h"
#include "contacts/contact_file.h"
#include "importers/address_book_import.h"
#include "importers/importers_texts.h"
#include "importers/settings_import.h"
#include "importers/wine_prefix.h"
#include "platform/file_io.h"
#include "text/case.h"

namespace plumeroc::cli {
namespace {

// A registry text or settings file is small; anything larger is no such file.
constexpr std::size_t kMaxSettingsFile = std::size_t{256} << 20;

std::string onlySource(const Arguments& args, std::string_view command) {
  if (args.size() > 1) throw UsageError(std::string(command) + " takes at most one SOURCE");
  if (!args.empty() && !args[0].empty() && args[0][0] == '-') throw UsageError("unknown argument: " + args[0]);
  return args.empty() ? std::string() : args[0];
}

// The prefix named, or the default one.
std::optional<importers::WinePrefix> openPrefix(const std::string& folder) {
  std::vector<std::string> problems;
  auto prefix = importers::WinePrefix::open(folder, problems);
  for (const auto& problem : problems) printLine(std::cerr, problem);
  return prefix;
}

// Reads one file as registry text, else as the third program's settings file. False when it
// cannot be read.
bool readSettingsFile(const std::string& path, importers::Registry& registry, std::vector<platform::IniFile>& inis,
                      std::vector<std::string>& problems) {
  const auto bytes = platform::readFile(path, kMaxSettingsFile);
  if (!bytes) {
    problems.push_back(std::string(importers::texts::kUnreadableFile) + path + std::string(importers::texts::kBecause) +
                       std::string(importers::texts::kReadFailed));
    return false;
  }
  const std::string problem = registry.addText(*bytes, importers::Registry::kCurrentUser);
  if (problem == importers::texts::kRegistryNotRegistry)
    inis.push_back(platform::IniFile::parse(*bytes));
  else if (!problem.empty())
    problems.push_back(std::string(importers::texts::kUnreadableFile) + path + std::string(importers::texts::kBecause) +
                       problem);
  return true;
}

void importAccounts(CliContext& ctx, const Arguments& args) {
  bool takeSmtp = false;
  Arguments rest;
  for (const auto& a : args) {
    if (a == "--smtp")
      takeSmtp = true;
    else
      rest.push_back(a);
  }
  std::string source = onlySource(rest, "import-accounts");
  if (source.empty()) source = importers::WinePrefix::defaultFolder().value_or("");
  if (source.empty()) throw CliError(std::string(importers::texts::kNoSettingsSource));

  auto configuration = loadEditableConfiguration(ctx);
  const std::string smtpBefore = configuration.settings.smtpServer;
  std::vector<std::string> problems;
  // With --smtp the first sending server found is taken; the command answers no to the others.
  bool smtpTaken = false;
  importers::SettingsImport run(configuration.accounts, configuration.identities, configuration.settings,
                                {[&](const std::string&) { return takeSmtp && !std::exchange(smtpTaken, true); },
                                 [&](const std::string& warning) { printLine(ctx.out, warning); }});

  if (importers::WinePrefix::isPrefix(source)) {
    const auto prefix = openPrefix(source);
    run.fromRegistry(prefix->registry(), [&](std::string_view path) { return prefix->hostPath(path); });
  } else {
    // A folder of copied settings files, or one file: registry texts are read together, the
    // other files as the third program's settings; a Windows path they name is looked for by its
    // file name beside them.
    std::vector<std::string> files;
    const bool folder = platform::directoryExists(source);
    if (folder) {
      auto names = platform::listDirectory(source);
      std::sort(names.begin(), names.end());
      for (const auto& name : names)
        if (text::endsWithIgnoreCase(name, ".reg") || text::equalsIgnoreCase(name, "eudora.ini"))
          files.push_back(platform::joinPath(source, name));
      if (files.empty()) throw CliError(std::string(importers::texts::kNoSettingsSource) + " : " + source);
    } else {
      if (!platform::fileExists(source))
        throw CliError(std::string(importers::texts::kUnreadableFile) + source +
                       std::string(importers::texts::kBecause) + std::string(importers::texts::kFileMissing));
      files.push_back(source);
    }
    importers::Registry registry;
    std::vector<platform::IniFile> inis;
    bool anyRegistry = false;
    for (const auto& file : files) {
      const std::size_t before = inis.size();
      if (readSettingsFile(file, registry, inis, problems) && inis.size() == before) anyRegistry = true;
    }
    const std::string besides = folder ? source : source.substr(0, source.find_last_of('/') + 1);
    if (anyRegistry)
      run.fromRegistry(registry, [&](std::string_view windowsPath) {
        return importers::findIgnoringCase(besides, windowsPath.substr(windowsPath.find_last_of("\\/") + 1));
      });
    for (const auto& ini : inis) run.eudoraSettings(ini);
  }

  const auto& report = run.report();
  for (const auto& line : report.notices) printLine(ctx.out, line);
  for (const auto& line : report.items) printLine(ctx.out, line);
  for (const auto& line : report.summary()) printLine(ctx.out, line);
  printLine(ctx.out, std::to_string(report.accountsSkipped) + " compte(s) et " +
                         std::to_string(report.identitiesSkipped) + " identit\xE9(s) d\xE9j\xE0 pr\xE9sent(s)");
  for (const auto& problem : problems) printLine(std::cerr, problem);

  saveAccountList(ctx, configuration);
  config::saveTextList(ctx.files.path("ConfSmtp.cof"), configuration.identities);
  if (configuration.settings.smtpServer != smtpBefore) config::saveSettingsFile(ctx.files, configuration.settings);
  if (!problems.empty()) throw CliError(std::to_string(problems.size()) + " fichier(s) mal lu(s)");
}

void importWab(CliContext& ctx, const Arguments& args) {
  std::string file = onlySource(args, "import-wab");
  // No file, or a Wine prefix: its user's default address book.
  if (file.empty() || platform::directoryExists(file)) {
    const std::string folder = file.empty() ? importers::WinePrefix::defaultFolder().value_or("") : file;
    const auto prefix = folder.empty() ? std::nullopt : openPrefix(folder);
    const auto found = prefix ? importers::defaultWabFile(*prefix) : std::nullopt;
    if (!found) throw CliError(std::string(importers::texts::kWabNotFound));
    file = *found;
  }
  const auto source = importers::FileSource::open(file);
  if (!source)
    throw CliError(
        std::string(importers::texts::kUnreadableFile) + file + std::string(importers::texts::kBecause) +
        std::string(platform::fileExists(file) ? importers::texts::kFileCannotOpen : importers::texts::kFileMissing));

  contacts::ContactBook book;
  const std::string bookPath = ctx.files.path("carnadr.dat");
  contacts::loadContactFile(bookPath, book);
  const auto report = importers::importWabFile(*source, book);
  for (const auto& line : report.items) printLine(ctx.out, line);
  for (const auto& problem : report.problems)
    printLine(std::cerr, std::string(importers::texts::kUnreadableFile) + file +
                             std::string(importers::texts::kBecause) + problem);
  if (report.added > 0) {
    if (!platform::ensureDirectory(ctx.files.dataDir)) throw CliError("Impossible de cr\xE9""er " + ctx.files.dataDir);
    contacts::saveContactFile(bookPath, book);
  }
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
