/*
 * Opens a Wine prefix folder. It reads the parts of the two registry hives that the importers
 * need, builds the Windows environment variables from them and maps Windows paths onto host files.
 * open reads user.reg and then system.reg into registry_, and only after both calls
 * readEnvironment, which takes its values from those keys. expand and hostPath depend on
 * environment_ having been built. Host paths are resolved by findIgnoringCase, because the files
 * in the prefix may differ in case from the paths the registry names.
 */
#include "importers/wine_prefix.h"

#include <cstdlib>

#include "importers/importers_texts.h"
#include "platform/file_io.h"
#include "platform/program_paths.h"
#include "text/case.h"
#include "text/cp1252.h"

namespace plumeroc::importers {
namespace {

// The registry files of a prefix are read whole; a few megabytes in practice.
constexpr std::size_t kMaxRegistryFile = std::size_t{256} << 20;
// An expansion longer than this returns the value unchanged.
constexpr std::size_t kMaxExpanded = 1024;

// What the importers read of the user's hive, and of the machine's.
const std::vector<std::string> kUserKeys = {
    "HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Account Manager",
    "HKEY_CURRENT_USER\\Software\\Microsoft\\Outlook Express",
    "HKEY_CURRENT_USER\\Software\\Microsoft\\WAB",
    "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
    "HKEY_CURRENT_USER\\Software\\Qualcomm\\Eudora",
    "HKEY_CURRENT_USER\\Software\\IncrediMail",
    "HKEY_CURRENT_USER\\Identities",
    "HKEY_CURRENT_USER\\Environment",
};
constexpr std::string_view kProfileList =
    "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList";
constexpr std::string_view kMachineEnvironment[] = {
    "HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\Session Manager\\Environment",
    // Wine keeps CurrentControlSet as a link to this one.
    "HKEY_LOCAL_MACHINE\\System\\ControlSet001\\Control\\Session Manager\\Environment",
};
constexpr std::string_view kShellFolders =
    "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

std::string_view parentOf(std::string_view windowsPath) {
  const std::size_t slash = windowsPath.find_last_of('\\');
  return slash == std::string_view::npos ? std::string_view() : windowsPath.substr(0, slash);
}

}  // namespace

// Resolves a Windows- or Unix-style relative path under base, one component at a time, e.g.
// "Eudora\\EUDORA.INI" can match "eudora/Eudora.ini".
std::optional<std::string> findIgnoringCase(std::string_view base, std::string_view relative) {
  std::string path(base);
  if (!path.empty() && path.back() == '/') path.pop_back();
  std::vector<std::string> parts;
  std::size_t pos = 0;
  // The test is <= so that the part after the last separator is handled; an empty relative path
  // returns base itself.
  while (pos <= relative.size()) {
    std::size_t end = relative.find_first_of("\\/", pos);
    if (end == std::string_view::npos) end = relative.size();
    const std::string_view part = relative.substr(pos, end - pos);
    // A ".." at the top is dropped, so the path never climbs above base.
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.emplace_back(part);
    }
    pos = end + 1;
  }
  for (const auto& part : parts) {
    // The exact name is tried first; the directory is listed only when it is missing.
    const std::string exact = path + '/' + part;
    if (platform::fileExists(exact) || platform::directoryExists(exact)) {
      path = exact;
      continue;
    }
    std::optional<std::string> found;
    for (const auto& name : platform::listDirectory(path))
      if (text::equalsIgnoreCase(name, part)) {
        found = path + '/' + name;
        break;
      }
    // A component with no match, even ignoring case, makes the whole lookup fail.
    if (!found) return std::nullopt;
    path = *found;
  }
  return path;
}

bool WinePrefix::isPrefix(std::string_view folder) {
  // A folder counts as a prefix solely by having user.reg.
  return platform::fileExists(platform::joinPath(folder, "user.reg"));
}

std::optional<std::string> WinePrefix::defaultFolder() {
  const char* variable = std::getenv("WINEPREFIX");
  // A non-empty WINEPREFIX wins over ~/.wine; both are converted from UTF-8 to the program's
  // cp1252.
  const std::string folder =
      variable && *variable ? text::utf8ToCp1252(variable) : text::utf8ToCp1252(platform::homeDirectory()) + "/.wine";
  if (!isPrefix(folder)) return std::nullopt;
  return folder;
}

std::optional<WinePrefix> WinePrefix::open(std::string_view folder, std::vector<std::string>& problems) {
  if (!isPrefix(folder)) return std::nullopt;
  WinePrefix prefix(platform::joinPath(folder, ""));
  const auto read = [&](std::string_view name, std::string_view root, const std::vector<std::string>& keep) {
    const std::string path = prefix.folder_ + std::string(name);
    // A missing hive file is silently skipped; a file that cannot be read or parsed adds a
    // problem, and the prefix is still returned.
    if (!platform::fileExists(path)) return;
    const auto bytes = platform::readFile(path, kMaxRegistryFile);
    std::string problem = bytes ? prefix.registry_.addText(*bytes, root, keep) : std::string(texts::kReadFailed);
    if (!problem.empty())
      problems.push_back(std::string(texts::kUnreadableFile) + path + std::string(texts::kBecause) + problem);
  };
  read("user.reg", Registry::kCurrentUser, kUserKeys);
  std::vector<std::string> machineKeys{std::string(kProfileList)};
  for (const auto key : kMachineEnvironment) machineKeys.emplace_back(key);
  read("system.reg", Registry::kLocalMachine, machineKeys);
  prefix.readEnvironment();
  return prefix;
}

void WinePrefix::readEnvironment() {
  const auto set = [&](std::string_view name, std::string value) {
    // The name is matched without regard to case; an existing entry keeps its place and spelling,
    // and only its value changes.
    for (auto& [n, v] : environment_)
      if (text::equalsIgnoreCase(n, name)) {
        v = std::move(value);
        return;
      }
    environment_.emplace_back(name, std::move(value));
  };
  // Expandable values ("%SystemRoot%") are expanded as the environment is built, in this order.
  const auto copyValues = [&](std::string_view key, std::initializer_list<std::string_view> names) {
    for (const auto name : names)
      if (const auto value = registry_.value(key, name)) set(name, expand(*value));
  };
  set("SystemDrive", "C:");
  set("SystemRoot", "C:\\windows");
  set("windir", "C:\\windows");
  // The defaults set above come first so that machine values such as "%SystemRoot%\\temp" can
  // expand; a value from the second key replaces the same one from the first.
  for (const auto key : kMachineEnvironment)
    copyValues(key, {"windir", "ProgramData", "ProgramFiles", "PUBLIC", "ALLUSERSPROFILE", "TEMP", "TMP"});

  // The user's profile folder: the machine's profile list for the hive's user, else the parent of
  // the shell folders, else the one user folder under drive_c/users.
  std::string profile;
  const std::string profiles(kProfileList);
  // The profile of the hive's own user is tried first.
  if (!registry_.userSid().empty())
    profile = registry_.value(profiles + '\\' + registry_.userSid(), "ProfileImagePath").value_or("");
  // Otherwise the first profile entry that has a path is taken.
  for (const auto& sid : registry_.subkeys(profiles))
    if (profile.empty()) profile = registry_.value(profiles + '\\' + sid, "ProfileImagePath").value_or("");
  if (profile.empty())
    if (const auto desktop = registry_.value(kShellFolders, "Desktop")) profile = std::string(parentOf(*desktop));
  // When several user folders qualify, the last one listed is taken.
  if (profile.empty()) {
    for (const auto& name : platform::listDirectory(folder_ + "drive_c/users"))
      if (!text::equalsIgnoreCase(name, "Public") && !text::equalsIgnoreCase(name, "Default") && name != "." &&
          name != "..")
        profile = "C:\\users\\" + name;
  }
  // A profile path from the registry may itself hold variables, such as %SystemDrive%.
  profile = expand(profile);
  if (!profile.empty()) {
    set("USERPROFILE", profile);
    set("HOMEDRIVE", profile.substr(0, 2));
    set("HOMEPATH", profile.size() > 2 ? profile.substr(2) : std::string("\\"));
    const std::size_t slash = profile.find_last_of('\\');
    set("USERNAME", slash == std::string::npos ? profile : profile.substr(slash + 1));
  }
  if (const auto appData = registry_.value(kShellFolders, "AppData")) set("APPDATA", expand(*appData));
  if (const auto local = registry_.value(kShellFolders, "Local AppData")) set("LOCALAPPDATA", expand(*local));
  // The user's TEMP and TMP come last, so they override the machine's.
  copyValues("HKEY_CURRENT_USER\\Environment", {"TEMP", "TMP"});
}

std::string WinePrefix::expand(std::string_view value) const {
  std::string out;
  std::size_t pos = 0;
  while (pos < value.size()) {
    const std::size_t open = value.find('%', pos);
    const std::size_t close = open == std::string_view::npos ? open : value.find('%', open + 1);
    if (close == std::string_view::npos) {
      out += value.substr(pos);
      break;
    }
    out += value.substr(pos, open - pos);
    // E.g. "50% and %TEMP%": the pair around " and " is not a known name, so "50% and " is copied
    // and the scan resumes at the second '%', which then opens TEMP.
    const std::string_view name = value.substr(open + 1, close - open - 1);
    bool known = false;
    for (const auto& [n, v] : environment_)
      if (!known && text::equalsIgnoreCase(n, name)) {
        out += v;
        known = true;
      }
    if (known) {
      pos = close + 1;
    } else {
      out += '%';
      out += name;
      pos = close;  // the closing '%' may open the next name
    }
  }
  // The size is checked after the whole expansion.
  if (out.size() > kMaxExpanded) return std::string(value);
  return out;
}

std::optional<std::string> WinePrefix::hostPath(std::string_view windowsPath) const {
  const std::string path = expand(text::trim(windowsPath));
  // Only a path starting with a drive letter and a colon maps; anything else gives nothing.
  if (path.size() < 2 || path[1] != ':') return std::nullopt;
  const char drive = static_cast<char>(text::lowerCp1252(static_cast<unsigned char>(path[0])));
  // Each drive is looked up as a dosdevices entry; when that is missing, only drive C falls back
  // to drive_c.
  std::string root = folder_ + "dosdevices/" + drive + ':';
  if (!platform::directoryExists(root)) {
    if (drive != 'c') return std::nullopt;
    root = folder_ + "drive_c";
  }
  // The rest of the path after "X:" is resolved without regard to case, so a component that does
  // not exist gives nothing.
  return findIgnoringCase(root, std::string_view(path).substr(2));
}

}  // namespace plumeroc::importers
