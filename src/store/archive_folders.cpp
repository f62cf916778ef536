/*
 * Turns archive folder names into directories below the archive root and carries out the folder
 * operations on them. Every public operation checks the name first and only then builds a path
 * with archiveFolderPath. Listing walks the tree through listTree, which reads each directory once
 * and keeps only children whose names pass isArchiveComponentName. Renaming and moving both end in
 * renameFolderTo, which refuses an existing target and then syncs the parent folders it changed.
 */
#include "store/archive_folders.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "platform/file_io.h"
#include "store/store_layout.h"
#include "store/store_texts.h"
#include "text/case.h"

namespace plumeroc::store {
namespace {

std::string archiveRoot(std::string_view dataDir) { return messageFolder(dataDir, kArchiveFolder); }

// Accepts the root as well; operations that must never touch the root test isArchiveRootName
// themselves before calling this.
void requireName(std::string_view name) {
  if (!isArchiveRootName(name) && !isArchiveFolderName(name))
    throw std::invalid_argument(std::string(kRefusedFolderName) + std::string(name));
}

// As the keep test it turns down every file, so filePaths stays empty and every count is 0.
bool noFile(std::string_view) { return false; }

// Reads the folder `name` ("" for the root) once, then the folders below it, depth first.
void listTree(const std::string& root, const std::string& name, int depth, bool (*keep)(std::string_view),
              std::vector<ArchiveFolderContents>& out) {
  // The root path ends with '/', so the folder "2023/Work" is read at root + "2023/Work/".
  auto contents = platform::listFolderContents(name.empty() ? root : root + name + "/", keep);
  std::vector<std::string> children;
  for (auto& child : contents.subfolderNames)
    // A message's working folders (attachments, ending "TE8P" or "FI8E") are not archive folders.
    if (isArchiveComponentName(child)) children.push_back(std::move(child));
  // Strings compare char by char as unsigned bytes, which gives the byte order of names that
  // listing promises.
  std::sort(children.begin(), children.end());
  // The folder goes in before its children, so the result is in depth-first order, the parent
  // first.
  out.push_back({{name, contents.filePaths.size(), depth}, std::move(contents.filePaths)});
  for (const auto& child : children) listTree(root, name.empty() ? child : name + "/" + child, depth + 1, keep, out);
}

}  // namespace

bool isArchiveRootName(std::string_view name) { return name.empty() || name == kArchiveRootMarker; }

bool isArchiveComponentName(std::string_view name) {
  if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string_view::npos)
    return false;
  return !text::endsWithIgnoreCase(name, "TE8P") && !text::endsWithIgnoreCase(name, "FI8E");
}

bool isArchiveFolderName(std::string_view name) {
  if (name.empty()) return false;
  // Checks each component between slashes. An empty one from "a//b", "/a" or "a/" fails. For the
  // last component slash is npos, so substr takes the rest of the name.
  for (std::size_t start = 0;;) {
    const auto slash = name.find('/', start);
    if (!isArchiveComponentName(name.substr(start, slash - start))) return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

std::string archiveFolderPath(std::string_view dataDir, std::string_view name) {
  requireName(name);
  if (isArchiveRootName(name)) return archiveRoot(dataDir);
  return archiveRoot(dataDir) + std::string(name) + "/";
}

std::vector<ArchiveFolderContents> listArchiveContents(std::string_view dataDir) {
  std::vector<ArchiveFolderContents> tree;
  listTree(archiveRoot(dataDir), "", 0, isContainerName, tree);
  return tree;
}

std::vector<ArchiveFolder> listArchiveFolders(std::string_view dataDir, bool countMessages) {
  std::vector<ArchiveFolderContents> tree;
  listTree(archiveRoot(dataDir), "", 0, countMessages ? isContainerName : noFile, tree);
  std::vector<ArchiveFolder> folders;
  folders.reserve(tree.size());
  for (auto& entry : tree) folders.push_back(std::move(entry.folder));
  return folders;
}

void createArchiveFolder(std::string_view dataDir, std::string_view name) {
  // The root exists already and cannot be created.
  if (isArchiveRootName(name) || !isArchiveFolderName(name))
    throw std::invalid_argument(std::string(kRefusedFolderName) + std::string(name));
  requireFolder(archiveFolderPath(dataDir, name));
}

namespace {

// "a/b/c" gives "a/b"; "a" gives "", the root.
std::string parentOf(std::string_view name) {
  const auto slash = name.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(name.substr(0, slash));
}

// The folder `name` becomes `renamed` by one rename of its directory; never onto an existing
// folder (rename would replace an empty one).
void renameFolderTo(std::string_view dataDir, std::string_view name, const std::string& renamed) {
  const std::string from = archiveFolderPath(dataDir, name), to = archiveFolderPath(dataDir, renamed);
  if (!platform::directoryExists(from))
    throw std::runtime_error(std::string(kUnknownArchiveFolder) + std::string(name));
  std::error_code ec;
  // The existence test comes first because rename would silently replace an empty directory at the
  // target.
  if (std::filesystem::exists(platform::nativePath(to), ec))
    throw std::runtime_error(std::string(kCannotRenameFolder) + std::string(name));
  std::filesystem::rename(platform::nativePath(from), platform::nativePath(to), ec);
  if (ec) throw std::runtime_error(std::string(kCannotRenameFolder) + std::string(name));
  // Syncs the new parent, and the old one too when it differs, so both directory entries are
  // written out.
  platform::syncFolder(archiveFolderPath(dataDir, parentOf(renamed)));
  if (parentOf(renamed) != parentOf(name)) platform::syncFolder(archiveFolderPath(dataDir, parentOf(name)));
}

}  // namespace

std::string renameArchiveFolder(std::string_view dataDir, std::string_view name, std::string_view newLastName) {
  if (isArchiveRootName(name) || !isArchiveFolderName(name) || !isArchiveComponentName(newLastName))
    throw std::invalid_argument(std::string(kRefusedFolderName) +
                                std::string(isArchiveComponentName(newLastName) ? name : newLastName));
  const std::string parent = parentOf(name);
  // "2023/Work" renamed to "Jobs" becomes "2023/Jobs".
  const std::string renamed = (parent.empty() ? "" : parent + "/") + std::string(newLastName);
  renameFolderTo(dataDir, name, renamed);
  return renamed;
}

std::string moveArchiveFolder(std::string_view dataDir, std::string_view name, std::string_view target) {
  if (isArchiveRootName(name) || !isArchiveFolderName(name))
    throw std::invalid_argument(std::string(kRefusedFolderName) + std::string(name));
  requireName(target);
  // The refusal below covers the folder itself and every folder below it. With name "a", the
  // targets "a" and "a/b" are refused, while "ab" is allowed.
  const std::string into = isArchiveRootName(target) ? std::string() : std::string(target);
  // Not into itself nor below itself.
  if (into == name || (into.size() > name.size() && into.compare(0, name.size(), name) == 0 && into[name.size()] == '/'))
    throw std::runtime_error(std::string(kCannotRenameFolder) + std::string(name));
  const auto slash = name.rfind('/');
  const std::string lastName(slash == std::string_view::npos ? name : name.substr(slash + 1));
  // Moving "2023/Work" into the root gives "Work"; moving it into "Old" gives "Old/Work".
  const std::string moved = into.empty() ? lastName : into + "/" + lastName;
  renameFolderTo(dataDir, name, moved);
  return moved;
}

void removeArchiveFolder(std::string_view dataDir, std::string_view name) {
  if (isArchiveRootName(name) || !isArchiveFolderName(name))
    throw std::invalid_argument(std::string(kRefusedFolderName) + std::string(name));
  const std::string path = archiveFolderPath(dataDir, name);
  if (!platform::directoryExists(path))
    throw std::runtime_error(std::string(kUnknownArchiveFolder) + std::string(name));
  platform::removeTree(path);
  // removeTree may leave part of the folder behind, so the folder is looked for again and its
  // presence is reported as a failure.
  if (platform::directoryExists(path)) throw std::runtime_error(std::string(kCannotRemoveFolder) + std::string(name));
}

}  // namespace plumeroc::store
