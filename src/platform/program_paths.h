#pragma once
// Where the program keeps its files: the program directory, the user folder name and the
// per-user data directory. Directories are returned with a trailing '/', so that file names are
// composed by appending, as every part of the program does.
#include <string>
#include <string_view>

namespace plumeroc::platform {

// $HOME, else the password database's home of the user (native form, not cp1252).
std::string homeDirectory();

// $PLUMEROC_HOME, else $XDG_DATA_HOME/plumeroc, else ~/.local/share/plumeroc (cp1252).
std::string programDirectory();

// The logon name of the user running the program (cp1252), from the password database.
std::string logonName();

// The logon name through the user-name filter; a name longer than 200 characters (or an empty
// one) gives "Defaut".
std::string userFolderName(std::string_view logonName);

// programDirectory + fileNameFilter(userFolderName) + '/'.
std::string dataDirectory(std::string_view programDirectory, std::string_view userFolderName);

// Everything one run needs to find its files.
struct ProgramPaths {
  std::string programDir;  // trailing '/'
  std::string logon;       // unfiltered, for display
  std::string userFolder;  // filtered
  std::string dataDir;     // trailing '/'
};

// Resolves the paths of the current user. Does not create anything.
ProgramPaths currentProgramPaths();

// Creates the data directory with all missing levels (mode 0700); true when it exists after.
bool ensureDataDirectory(const ProgramPaths& paths);

}  // namespace plumeroc::platform
