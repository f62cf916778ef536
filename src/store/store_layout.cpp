#include "store/store_layout.h"

#include <algorithm>
#include <array>
#include <random>
#include <stdexcept>

#include "platform/file_io.h"
#include "store/component_files.h"
#include "store/store_texts.h"
#include "text/case.h"
#include "text/name_filters.h"

namespace plumeroc::store {
namespace {

constexpr unsigned kNameNumbers = 1000;

// A message's base name: the date made fit for a file name, a number from 0 to 999, then "0".
std::string numberedName(const std::string& datePart, unsigned number) {
  return datePart + std::to_string(number) + "0";
}

bool endsWithAny(std::string_view name, std::initializer_list<std::string_view> suffixes) {
  for (const auto suffix : suffixes)
    if (text::endsWithIgnoreCase(name, suffix)) return true;
  return false;
}

void removeSubfolders(std::string_view folder, std::initializer_list<std::string_view> suffixes) {
  for (const auto& entry : platform::listFolderEntries(folder))
    if (entry.directory && endsWithAny(entry.name, suffixes)) platform::removeTree(platform::joinPath(folder, entry.name));
}

// Step 2 of the clean-up, for one message folder: one listing, whose kinds tell folders from files
// (a message folder holds tens of thousands of containers, none of which is touched).
void cleanMessageFolder(std::string_view folder) {
  for (const auto& entry : platform::listFolderEntries(folder)) {
    if (entry.directory && endsWithAny(entry.name, {kAttachmentFolderSuffix, kWorkingFolderSuffix}))
      platform::removeTree(platform::joinPath(folder, entry.name));
    else if (entry.regularFile && endsWithAny(entry.name, {".pack", ".pvld", ".mail", ".html", ".tmel", ".info"}))
      platform::removeFile(platform::joinPath(folder, entry.name));
  }
}

// Whether a message holds the name: its container, or the component files of one being written
// (in the two letter cases the program writes; no folder scan, this runs for every new message).
bool nameTaken(const platform::FolderNames& folder, std::string_view name) {
  static const auto upperExtensions = [] {
    std::array<std::string, kComponentExtensions.size()> upper;
    for (std::size_t i = 0; i < upper.size(); ++i) upper[i] = text::toUpperCp1252(kComponentExtensions[i]);
    return upper;
  }();
  thread_local std::string file;  // one buffer for the nine names: this runs for every new message
  const auto has = [&](std::string_view extension) {
    file.assign(name);
    file += extension;
    return folder.hasFile(file);
  };
  if (has(kContainerExtension)) return true;
  for (std::size_t i = 0; i < kComponentExtensions.size(); ++i)
    if (has(kComponentExtensions[i]) || has(upperExtensions[i])) return true;
  return false;
}

// The archive keeps its messages as containers only, so what a reading window leaves there when
// the program is killed is: attachment and working folders, display copies, and component files
// beside their own container. Component files without a container are kept (a sent copy whose
// assembly failed is nothing but those). The tree is walked to a bounded depth.
void cleanArchiveFolder(std::string_view folder, int depthLeft) {
  for (const auto& [name, regularFile, directory] : platform::listFolderEntries(folder)) {
    const std::string path = platform::joinPath(folder, name);
    if (directory) {
      if (endsWithAny(name, {kAttachmentFolderSuffix, kWorkingFolderSuffix}))
        platform::removeTree(path);
      else if (depthLeft > 0)
        cleanArchiveFolder(path, depthLeft - 1);
      continue;
    }
    if (!regularFile) continue;
    const std::string lower = text::toLowerCp1252(name);
    if (endsWithAny(lower, {".html"})) {
      platform::removeFile(path);
      continue;
    }
    for (const auto extension : {".pack", ".pvld", ".mail", ".tmel", ".info"}) {
      if (!text::endsWithIgnoreCase(lower, extension) || lower.size() == std::string_view(extension).size()) continue;
      const std::string base = path.substr(0, path.size() - std::string_view(extension).size());
      if (platform::fileExists(containerPath(base)) || platform::fileExists(base + ".PVLX")) platform::removeFile(path);
    }
  }
}

constexpr int kArchiveDepth = 16;

}  // namespace

bool isMessageFolderName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

std::string messageFolder(std::string_view dataDir, std::string_view name) {
  return platform::joinPath(dataDir, name) + "/";
}

void requireFolder(std::string_view folder) {
  if (!platform::ensureDirectory(folder)) throw std::runtime_error(std::string(kCannotCreateFolder) + std::string(folder));
}

RandomSource systemRandomSource() {
  auto engine = std::make_shared<std::mt19937>(std::random_device{}());
  return [engine](unsigned bound) { return std::uniform_int_distribution<unsigned>(0, bound - 1)(*engine); };
}

std::string messageBaseName(std::string_view dateText, const RandomSource& random) {
  return numberedName(text::fileNameFilter(dateText), random(kNameNumbers) % kNameNumbers);
}

std::optional<std::string> newMessageBaseName(std::string_view folder, std::string_view dateText,
                                              const RandomSource& random) {
  return newMessageBaseName(platform::FolderLookup(folder), dateText, random);
}

std::optional<std::string> newMessageBaseName(const platform::FolderNames& lookup, std::string_view dateText,
                                              const RandomSource& random) {
  const std::string datePart = text::fileNameFilter(dateText);
  for (unsigned attempt = 0; attempt < 32; ++attempt) {
    std::string name = numberedName(datePart, random(kNameNumbers) % kNameNumbers);
    if (!nameTaken(lookup, name)) return name;
  }
  // A crowded second: take the first free number.
  for (unsigned n = 0; n < kNameNumbers; ++n) {
    std::string name = numberedName(datePart, n);
    if (!nameTaken(lookup, name)) return name;
  }
  return std::nullopt;
}

bool isContainerName(std::string_view name) {
  return name.size() > kContainerExtension.size() && text::endsWithIgnoreCase(name, kContainerExtension);
}

std::vector<std::string> listContainers(std::string_view folder) {
  return platform::listFilePaths(folder, isContainerName);
}

std::size_t countStoredMessages(std::string_view dataDir, const std::vector<std::string>& accountFolders,
                                const std::vector<std::string>& userFolders) {
  std::size_t count = 0;
  for (const auto* folders : {&accountFolders, &userFolders})
    for (const auto& name : *folders)
      if (isMessageFolderName(name)) count += listContainers(messageFolder(dataDir, name)).size();
  return count + listContainers(messageFolder(dataDir, kFavoritesFolder)).size();
}

std::vector<std::string> messageFolders(std::string_view dataDir, const std::vector<std::string>& accountFolders,
                                        const std::vector<std::string>& userFolders) {
  std::vector<std::string> folders{messageFolder(dataDir, kArchiveFolder)};
  std::vector<int> depth{0};
  for (std::size_t i = 0; i < folders.size(); ++i) {
    if (depth[i] >= kArchiveDepth) continue;
    std::vector<std::string> below;
    for (const auto& name : platform::listSubfolderNames(folders[i]))
      if (!endsWithAny(name, {kAttachmentFolderSuffix, kWorkingFolderSuffix})) below.push_back(folders[i] + name + "/");
    std::sort(below.begin(), below.end());  // the same order every time
    for (auto& folder : below) {
      folders.push_back(std::move(folder));
      depth.push_back(depth[i] + 1);
    }
  }
  folders.push_back(messageFolder(dataDir, kFavoritesFolder));
  for (const auto* names : {&accountFolders, &userFolders})
    for (const auto& name : *names)
      if (isMessageFolderName(name)) folders.push_back(messageFolder(dataDir, name));
  return folders;
}

void startupCleanup(std::string_view dataDir, const std::vector<std::string>& userFolders,
                    const std::vector<std::string>& accountFolders, const std::function<void()>& step) {
  const auto done = [&] {
    if (step) step();
  };
  const std::string outbox = messageFolder(dataDir, kOutboxFolder);
  const auto removeLoose = [&](std::string_view extension, std::string_view partner) {
    for (const auto& name : platform::listDirectory(outbox)) {
      if (name.size() < extension.size() || !text::endsWithIgnoreCase(name, extension)) continue;
      const std::string base = outbox + name.substr(0, name.size() - extension.size());
      if (platform::fileExists(outbox + name) && !findComponentFile(base, partner)) platform::removeFile(outbox + name);
    }
  };
  removeLoose(kHeaderExtension, kPackExtension);
  removeLoose(kPackExtension, kHeaderExtension);
  done();
  cleanMessageFolder(messageFolder(dataDir, kFavoritesFolder));
  done();
  removeSubfolders(outbox, {kAttachmentFolderSuffix, kWorkingFolderSuffix, "E8P2"});
  cleanArchiveFolder(messageFolder(dataDir, kArchiveFolder), kArchiveDepth);
  for (const auto* folders : {&userFolders, &accountFolders})
    for (const auto& name : *folders) {
      if (isMessageFolderName(name)) cleanMessageFolder(messageFolder(dataDir, name));
      done();
    }
}

}  // namespace plumeroc::store
