/*
 * Resolves what the user names into the other programs' data and reads their settings into a
 * SettingsImport. The finders open a Wine prefix, the default one when nothing is named, and ask
 * it for the store folder or the default address book. importSettingsFrom reads a prefix's
 * registry directly. Otherwise it gathers .reg and eudora.ini files into one Registry and a list
 * of IniFile, hands the registry to fromRegistry, and then passes each settings file to
 * eudoraSettings.
 */
#include "importers/import_sources.h"

#include <algorithm>

#include "importers/address_book_import.h"
#include "importers/importers_texts.h"
#include "importers/mail_import.h"
#include "platform/file_io.h"
#include "text/case.h"

namespace plumeroc::importers {
namespace {

// A registry text or settings file is small; anything larger is no such file.
constexpr std::size_t kMaxSettingsFile = std::size_t{256} << 20;

std::string unreadable(std::string_view path, std::string_view why) {
  return std::string(texts::kUnreadableFile) + std::string(path) + std::string(texts::kBecause) + std::string(why);
}

// Reads one file as registry text, else as the third program's settings file. False when it
// cannot be read.
bool readSettingsFile(const std::string& path, Registry& registry, std::vector<platform::IniFile>& inis,
                      std::vector<std::string>& problems) {
  const auto bytes = platform::readFile(path, kMaxSettingsFile);
  if (!bytes) {
    problems.push_back(unreadable(path, texts::kReadFailed));
    return false;
  }
  // An empty result means the registry took the text. Exactly kRegistryNotRegistry sends the same
  // bytes to the settings-file parser instead. Any other result is reported, yet the file still
  // counts as read.
  const std::string problem = registry.addText(*bytes, Registry::kCurrentUser);
  if (problem == texts::kRegistryNotRegistry)
    inis.push_back(platform::IniFile::parse(*bytes));
  else if (!problem.empty())
    problems.push_back(unreadable(path, problem));
  return true;
}

}  // namespace

std::optional<WinePrefix> openPrefix(std::string_view folder, std::vector<std::string>& problems) {
  const auto chosen = folder.empty() ? WinePrefix::defaultFolder() : std::optional<std::string>(folder);
  if (!chosen) return std::nullopt;
  return WinePrefix::open(*chosen, problems);
}

std::optional<std::string> findDbxStore(std::string_view given, std::vector<std::string>& problems) {
  // A non-empty `given` in which folders.dbx is found, ignoring case, is itself the store;
  // anything else is taken as a prefix whose registry names the store.
  if (!given.empty() && findIgnoringCase(given, "folders.dbx")) return std::string(given);
  const auto prefix = openPrefix(given, problems);
  return prefix ? dbxStoreFolder(*prefix) : std::nullopt;
}

std::optional<std::string> findDefaultWab(std::string_view given, std::vector<std::string>& problems) {
  const auto prefix = openPrefix(given, problems);
  return prefix ? defaultWabFile(*prefix) : std::nullopt;
}

std::string importSettingsFrom(SettingsImport& run, std::string_view given, std::vector<std::string>& problems) {
  // With nothing given, the default prefix folder is the source; when there is none either, source
  // is empty and the whole import is refused with kNoSettingsSource.
  const std::string source = given.empty() ? WinePrefix::defaultFolder().value_or("") : std::string(given);
  if (source.empty()) return std::string(texts::kNoSettingsSource);

  if (WinePrefix::isPrefix(source)) {
    const auto prefix = WinePrefix::open(source, problems);
    if (!prefix) return unreadable(source, texts::kReadFailed);
    run.fromRegistry(prefix->registry(), [&](std::string_view path) { return prefix->hostPath(path); });
    return {};
  }

  std::vector<std::string> files;
  const bool folder = platform::directoryExists(source);
  if (folder) {
    auto names = platform::listDirectory(source);
    // Sorting makes the files be read in name order, whatever order the directory listing gives
    // them in.
    std::sort(names.begin(), names.end());
    for (const auto& name : names)
      if (text::endsWithIgnoreCase(name, ".reg") || text::equalsIgnoreCase(name, "eudora.ini"))
        files.push_back(platform::joinPath(source, name));
    if (files.empty()) return std::string(texts::kNoSettingsSource) + " : " + source;
  } else {
    if (!platform::fileExists(source)) return unreadable(source, texts::kFileMissing);
    files.push_back(source);
  }
  // Registry texts are read together (one export may name what another holds); the other files
  // are the third program's settings.
  Registry registry;
  std::vector<platform::IniFile> inis;
  bool anyRegistry = false;
  for (const auto& file : files) {
    // A file counts as registry text when it was read and added no settings file, so a registry
    // export with bad lines still sets anyRegistry.
    const std::size_t before = inis.size();
    if (readSettingsFile(file, registry, inis, problems) && inis.size() == before) anyRegistry = true;
  }
  // This is where named Windows paths are looked for: the source folder itself, or the file path
  // up to its last '/'. For example, "/home/u/old/a.reg" gives "/home/u/old/"; a path with no '/'
  // gives an empty string, since npos + 1 is 0.
  const std::string besides = folder ? source : source.substr(0, source.find_last_of('/') + 1);
  if (anyRegistry)
    run.fromRegistry(registry, [&](std::string_view windowsPath) {
      // Only the part after the last '\' or '/' is looked for in besides, ignoring case; for
      // example, C:\Eudora\eudora.ini is looked for as "eudora.ini". A path with no separator is
      // looked for whole.
      return findIgnoringCase(besides, windowsPath.substr(windowsPath.find_last_of("\\/") + 1));
    });
  for (const auto& ini : inis) run.eudoraSettings(ini);
  return {};
}

}  // namespace plumeroc::importers
