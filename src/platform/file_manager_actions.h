#pragma once
// "Envoyer par e-mail" in the file managers of one user, for a program that was not installed
// by the package (which puts Dolphin's and Nemo's actions in the system's folders): Nautilus's
// script, Thunar's custom action merged into the user's own (uca.xml), Nemo's action and
// Dolphin's service menu, each running the shellvlx command with the chosen files. The texts
// are those of data/filemanagers, with the command's path put in. Installing again changes only
// what is not as it should be.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plumeroc::platform {

// The shellvlx command beside the program at programPath, else the one found in PATH (cp1252);
// nothing when there is none.
std::optional<std::string> shellCommandPath(std::string_view programPath);

// The user's uca.xml (empty when there is none) with the action whose unique-id is the given
// one replaced by action, or action added at the end of <actions>; every other action kept as
// it was. Throws std::runtime_error when the text holds no <actions> element to add to.
std::string withThunarAction(std::string_view uca, std::string_view action, std::string_view uniqueId);

// Writes the four files for the command at commandPath (cp1252) into $XDG_DATA_HOME and
// $XDG_CONFIG_HOME; returns the paths written (cp1252), none when everything was in place.
// Throws std::runtime_error (or std::system_error) when a folder or a file cannot be read or
// written; a uca.xml that cannot be read or merged is left as it is.
std::vector<std::string> installFileManagerActions(std::string_view commandPath);

}  // namespace plumeroc::platform
