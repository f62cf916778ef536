/*
 * Works out where one run keeps its files from environment variables and the password database,
 * turning native UTF-8 paths and names into cp1252 for the rest of the program.
 * currentProgramPaths() chains programDirectory(), logonName(), userFolderName() and
 * dataDirectory(), each result feeding the next. Nothing touches the disk until
 * ensureDataDirectory() creates the data directory.
 */
#include "platform/program_paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/file_io.h"
#include "text/cp1252.h"
#include "text/name_filters.h"

namespace plumeroc::platform {
namespace {

std::string withSlash(std::string dir) {
  // An empty directory becomes "/"; "a/b" becomes "a/b/", while "a/b/" is left as is.
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

std::string envValue(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

}  // namespace

std::string homeDirectory() {
  std::string home = envValue("HOME");
  if (!home.empty()) return home;
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
  // With neither $HOME nor a password entry, /tmp is the last resort.
  return "/tmp";
}

std::string programDirectory() {
  std::string dir = envValue("PLUMEROC_HOME");
  if (dir.empty()) {
    const std::string xdg = envValue("XDG_DATA_HOME");
    // An unset and an empty XDG_DATA_HOME are treated alike: with HOME=/home/a the result is
    // "/home/a/.local/share/plumeroc/".
    dir = (xdg.empty() ? homeDirectory() + "/.local/share" : xdg) + "/plumeroc";
  }
  return withSlash(text::utf8ToCp1252(dir));
}

std::string logonName() {
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf() gives -1 when there is no set limit; 16384 bytes are used then.
  std::vector<char> buf(static_cast<std::size_t>(size > 0 ? size : 16384));
  passwd pw{};
  passwd* result = nullptr;
  // getpwuid_r() returns 0 with a null result when the user has no entry, which falls through to
  // $USER.
  if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &result) == 0 && result && result->pw_name)
    return text::utf8ToCp1252(result->pw_name);
  return envValue("USER").empty() ? std::string() : text::utf8ToCp1252(envValue("USER"));
}

std::string userFolderName(std::string_view logon) {
  // An empty name would make the data directory the program directory itself.
  if (logon.size() > 200 || logon.empty()) return "Defaut";
  return text::userNameFilter(logon);
}

std::string dataDirectory(std::string_view programDir, std::string_view userFolder) {
  // For example, "/x/plumeroc/" with the folder "bob" gives "/x/plumeroc/bob/"; the folder name
  // goes through the file-name filter on top of the user-name one.
  return withSlash(std::string(programDir) + text::fileNameFilter(userFolder));
}

ProgramPaths currentProgramPaths() {
  ProgramPaths p;
  p.programDir = programDirectory();
  p.logon = logonName();
  p.userFolder = userFolderName(p.logon);
  p.dataDir = dataDirectory(p.programDir, p.userFolder);
  return p;
}

// Mode 0700 keeps the per-user data directory to its owner.
bool ensureDataDirectory(const ProgramPaths& paths) { return ensureDirectory(paths.dataDir, 0700); }

}  // namespace plumeroc::platform
