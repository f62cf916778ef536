#pragma once
// The program as the desktop's mail program: a desktop entry "plumeroc.desktop" that handles
// mailto: links in the user's applications folder ($XDG_DATA_HOME/applications), named the
// default handler of x-scheme-handler/mailto in the user's mimeapps.list ($XDG_CONFIG_HOME). A
// link then starts the program with "-reduce" and the link, as a later launch would.
#include <filesystem>
#include <string>
#include <string_view>

namespace plumeroc::platform {

inline constexpr std::string_view kDesktopEntryName = "plumeroc.desktop";
inline constexpr std::string_view kMailtoMimeType = "x-scheme-handler/mailto";

// An XDG base folder: the variable when it holds an absolute path, else HOME + fallback. Throws
// std::runtime_error when neither gives one.
std::filesystem::path xdgBaseFolder(const char* variable, const char* fallback);

// The Exec value of a desktop entry that runs the program (cp1252 path) with the fixed
// arguments after it, its path quoted and escaped as desktop entries require (UTF-8).
std::string desktopExecLine(std::string_view programPath, std::string_view arguments);

// mimeapps.list with `mimeType=entry` in its "[Default Applications]" group, every other line
// kept as it was; the group is added at the end when missing.
std::string withDefaultApplication(std::string_view mimeapps, std::string_view mimeType, std::string_view entry);

// Makes entry the default application of mimeType in the user's mimeapps.list ($XDG_CONFIG_HOME),
// written only when that changes it. Throws as below; an existing file that cannot be read is
// left alone.
void setUserDefaultApplication(std::string_view mimeType, std::string_view entry);

// Writes the desktop entry and the default association. Throws std::runtime_error (or
// std::system_error) when a folder cannot be found or a file cannot be read or written; an
// existing mimeapps.list that cannot be read is left alone.
void registerDefaultMailClient(std::string_view programPath);

}  // namespace plumeroc::platform
