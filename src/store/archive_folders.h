#pragma once
// The folders of the archive (ARCHIVE/ and any tree below it): named by their path relative to
// the archive root, components joined by '/', the root itself by a marker. Names that would
// reach outside the root, or that end like the working folders of stored messages ("TE8P",
// "FI8E"), are refused.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace plumeroc::store {

// Stands for the archive root wherever a folder name is expected.
inline constexpr std::string_view kArchiveRootMarker = "///%Racine%\\\\\\";

// A folder name is a relative path of components, none empty, ".", ".." or holding a '\\', none
// ending (in any letter case) with "TE8P" or "FI8E". The empty name and the marker name the root.
bool isArchiveRootName(std::string_view name);
bool isArchiveFolderName(std::string_view name);
// One component (a new last name given by renaming).
bool isArchiveComponentName(std::string_view name);

// The folder's path (ending with '/') in the data directory (ending with '/'); throws
// std::invalid_argument (the refusal in the store's words) for a refused name.
std::string archiveFolderPath(std::string_view dataDir, std::string_view name);

struct ArchiveFolder {
  std::string name;           // relative path; "" for the root
  std::size_t messages = 0;   // containers directly in it
  int depth = 0;              // 0 for the root
};
// The root, then every folder depth first, siblings in the byte order of their names; without
// `countMessages`, every count is 0. Each folder is read once.
std::vector<ArchiveFolder> listArchiveFolders(std::string_view dataDir, bool countMessages = true);
struct ArchiveFolderContents {
  ArchiveFolder folder;
  std::vector<std::string> containers;  // paths, in the byte order of their names
};
// The same folders with their containers.
std::vector<ArchiveFolderContents> listArchiveContents(std::string_view dataDir);

// The folder name dialog's and the folder menu's operations. Each throws std::invalid_argument for
// a refused name and std::runtime_error (the store's words) when the file system refuses.
void createArchiveFolder(std::string_view dataDir, std::string_view name);
// Gives the folder a new last name in the same parent; returns the new folder name.
std::string renameArchiveFolder(std::string_view dataDir, std::string_view name, std::string_view newLastName);
// Moves the folder with all it holds into `target` (a folder name, "" or the marker for the root),
// keeping its last name; returns its new name. Never into itself or below it, never onto an
// existing folder.
std::string moveArchiveFolder(std::string_view dataDir, std::string_view name, std::string_view target);
// Deletes the folder with all it holds (never the root).
void removeArchiveFolder(std::string_view dataDir, std::string_view name);

}  // namespace plumeroc::store
