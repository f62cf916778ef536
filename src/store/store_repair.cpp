/*
 * Repair runs through `repairStore`, which drives one `Walk` holding references to the request,
 * the event callbacks and the report it fills. With `check`, the walk visits every message folder:
 * it deletes working folders and leftover files, reports foreign entries, and gathers container
 * paths. `findBrokenContainers` then tries to unpack each gathered container on a pool of threads,
 * and each broken one is moved into quarantine. With `clean`, the outbox is tidied, SPAM/ is
 * removed and the log is emptied. `containers()` only holds paths after `messageFolders` has run.
 */
#include "store/store_repair.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <unordered_set>

#include "platform/file_io.h"
#include "store/component_files.h"
#include "store/container.h"
#include "store/store_layout.h"
#include "store/store_texts.h"
#include "text/case.h"

namespace plumeroc::store {
namespace {

constexpr std::string_view kOutboxWorkingSuffix = "E8P2";
constexpr std::size_t kProgressEvery = 256;

// The match is case-sensitive, unlike the other suffix checks here. "E8P2" counts only when
// `outbox` is true.
bool isWorkingFolder(std::string_view name, bool outbox) {
  // Compared exactly: the program names them so.
  return name.ends_with(kAttachmentFolderSuffix) || name.ends_with(kWorkingFolderSuffix) ||
         (outbox && name.ends_with(kOutboxWorkingSuffix));
}

// The name must be strictly longer than the suffix, so a file named only ".pack" matches nothing.
bool endsWithAny(std::string_view name, std::initializer_list<std::string_view> suffixes) {
  return std::any_of(suffixes.begin(), suffixes.end(),
                     [&](std::string_view s) { return name.size() > s.size() && text::endsWithIgnoreCase(name, s); });
}

bool isComponentName(std::string_view name) {
  return endsWithAny(name, {kInfoExtension, kPackExtension, kTextExtension, kHeaderExtension});
}

// A file a stored message is made of, other than its container.
bool isLeftover(std::string_view name) {
  // The container-temporary pattern may sit anywhere in the name and matches in any case, so
  // "a.PVLX.tmp42" is a leftover.
  return isComponentName(name) || endsWithAny(name, {kDirectReadExtension, kDisplayExtension}) ||
         text::findIgnoreCase(name, std::string(kContainerExtension) + ".tmp") != std::string_view::npos;
}

class Walk {
 public:
  Walk(const RepairRequest& request, const RepairEvents& events, RepairReport& report)
      : request_(request), events_(events), report_(report) {}

  // One message folder: its containers are gathered, its leftovers and working folders go,
  // anything else is reported (the folders below ARCHIVE/ are message folders of their own).
  void folder(const std::string& folder, bool leftovers) {
    // Folders below ARCHIVE/ are listed by `messageFolders` as message folders of their own, so in
    // the archive a subfolder is never reported as foreign.
    const bool archive = folder.starts_with(messageFolder(request_.dataDir, kArchiveFolder));
    const auto entries = platform::listFolderEntries(folder);
    // Every container base is gathered, in lower case, before any file is handled. A component
    // file therefore finds its container whatever the listing order, and "A.PVLX" pairs with
    // "a.pack".
    std::unordered_set<std::string> containerBases;
    for (const auto& entry : entries)
      if (entry.regularFile && isContainerName(entry.name))
        containerBases.insert(text::toLowerCp1252(entry.name.substr(0, entry.name.size() - kContainerExtension.size())));
    for (const auto& entry : entries) {
      const std::string path = platform::joinPath(folder, entry.name);
      if (entry.directory) {
        // Working folders go even when `leftovers` is false, which is the clean-only pass.
        if (isWorkingFolder(entry.name, false)) {
          platform::removeTree(path);
          ++report_.workingFolders;
        } else if (leftovers && !archive) {
          reportForeign(path);
        }
      } else if (!leftovers) {
        // Without `leftovers`, files are neither gathered nor deleted.
        continue;
      } else if (entry.regularFile && isContainerName(entry.name)) {
        containers_.push_back(path);
      } else if (entry.regularFile && isLeftover(entry.name)) {
        takeLeftover(folder, entry.name, containerBases);
      } else {
        reportForeign(path);
      }
    }
  }

  // Every message folder; the user folders only with `userFolders`.
  void messageFolders(bool leftovers, bool userFolders) {
    for (const auto& name :
         store::messageFolders(request_.dataDir, request_.accountFolders, userFolders ? request_.userFolders : std::vector<std::string>{}))
      folder(name, leftovers);
  }

  void outbox() {
    const std::string outbox = messageFolder(request_.dataDir, kOutboxFolder);
    for (const auto& entry : platform::listFolderEntries(outbox)) {
      const std::string path = outbox + entry.name;
      if (entry.directory) {
        if (isWorkingFolder(entry.name, true)) {
          platform::removeTree(path);
          ++report_.workingFolders;
        } else {
          reportForeign(path);
        }
        continue;
      }
      // An outbox ".pack" whose ".mail" is missing is deleted. A lone ".mail" is kept. Any file
      // with neither ending is reported.
      if (endsWithAny(entry.name, {kPackExtension})) {
        // An item is its ".mail" and its ".pack": a pack alone is what a cut queueing left.
        const std::string base = path.substr(0, path.size() - kPackExtension.size());
        if (!findComponentFile(base, kHeaderExtension)) {
          platform::removeFile(path);
          ++report_.leftoverFiles;
        }
      } else if (!endsWithAny(entry.name, {kHeaderExtension})) {
        reportForeign(path);
      }
    }
  }

  std::vector<std::string>& containers() { return containers_; }

 private:
  // Component files beside their container are a reading's leftovers. Without one, the four of a
  // whole message become its container (a sent copy whose assembly was cut); fewer are an
  // interrupted write, and go.
  void takeLeftover(const std::string& folder, const std::string& name,
                    std::unordered_set<std::string>& containerBases) {
    const std::string path = platform::joinPath(folder, name);
    // Every name reaching this point contains a dot. For "x.pvlx.tmp5" the base is "x.pvlx", which
    // is not a component name, so that file is only deleted.
    const std::size_t dot = name.rfind('.');
    const std::string base = name.substr(0, dot);
    // Only a component file whose message has no container tries assembly. On success its base is
    // recorded, so the other component files of the same message skip it. The new container is
    // also queued so that it is checked too.
    if (isComponentName(name) && !containerBases.contains(text::toLowerCp1252(base))) {
      const std::string basePath = platform::joinPath(folder, base);
      if (packComponentFiles(basePath)) {
        containerBases.insert(text::toLowerCp1252(base));
        containers_.push_back(containerPath(basePath));
      }
    }
    // The file is deleted whether or not assembly succeeded. The count grows only when the delete
    // reports success.
    if (platform::removeFile(path)) ++report_.leftoverFiles;
  }

  void reportForeign(const std::string& path) {
    report_.foreign.push_back(path);
    if (events_.foreign) events_.foreign(path);
  }

  const RepairRequest& request_;
  const RepairEvents& events_;
  RepairReport& report_;
  std::vector<std::string> containers_;
};

bool unpacks(const std::string& container) {
  // A container that cannot be read within the size limit counts as broken, the same as one that
  // fails to unpack.
  const auto bytes = platform::readFile(container, kMaxContainerFileSize);
  return bytes && UnpackedImage::unpack(*bytes).has_value();
}

// Moved below QUARANTAINE/ of the data directory at the same relative path; a free name is found.
std::string quarantine(const std::string& dataDir, const std::string& container) {
  // The path relative to the data directory is kept. For example, with dataDir "/d/",
  // "/d/ARCHIVE/X/a.pvlx" goes to "/d/QUARANTAINE/ARCHIVE/X/a.pvlx". A container outside the data
  // directory keeps only its file name.
  const std::string relative = container.starts_with(dataDir) ? container.substr(dataDir.size()) : container.substr(container.rfind('/') + 1);
  const std::string target = messageFolder(dataDir, kQuarantineFolder) + relative;
  platform::ensureDirectory(target.substr(0, target.rfind('/')));
  const std::string base = basePathOf(target);
  // The tries run the target itself, then base_1 up to base_999 with the container extension.
  // Moving without replace keeps an earlier quarantined file from being overwritten.
  for (unsigned k = 0; k < 1000; ++k) {
    const std::string name = k == 0 ? target : base + "_" + std::to_string(k) + std::string(kContainerExtension);
    if (platform::moveFileNoReplace(container, name)) return name;
  }
  return container;  // left in place: better than deleted
}

}  // namespace

std::vector<std::string> findBrokenContainers(const std::vector<std::string>& containers, unsigned threads,
                                              const std::function<void(std::size_t checked)>& progress) {
  // Each flag is a `char`, not a `vector<bool>` bit, so threads that write different indices never
  // share a byte.
  std::vector<char> broken(containers.size(), 0);
  std::atomic<std::size_t> next{0}, done{0};
  const auto work = [&](bool reporting) {
    std::size_t reported = 0;
    // The shared counter hands each index to exactly one thread.
    for (std::size_t i; (i = next.fetch_add(1)) < containers.size();) {
      broken[i] = unpacks(containers[i]) ? 0 : 1;
      const std::size_t now = done.fetch_add(1) + 1;
      // Only the calling thread reports, but `done` counts across all threads. So progress fires
      // once at least 256 more have finished since its last report, for example at 256 and then at
      // 512 or later.
      if (reporting && progress && now - reported >= kProgressEvery) progress(reported = now);
    }
  };
  std::vector<std::jthread> helpers;
  // Zero or one thread means no helpers. Four threads means three helpers plus the caller.
  for (unsigned t = 1; t < std::max(1u, threads); ++t) helpers.emplace_back(work, false);
  work(true);
  // Destroying the `jthread`s joins them, so every flag is set before the result is read.
  helpers.clear();  // joined
  if (progress) progress(containers.size());
  std::vector<std::string> result;
  for (std::size_t i = 0; i < containers.size(); ++i)
    if (broken[i]) result.push_back(containers[i]);
  return result;
}

RepairReport repairStore(const RepairRequest& request, const RepairEvents& events) {
  RepairReport report;
  Walk walk(request, events, report);
  if (request.check) {
    walk.messageFolders(true, true);
    auto& containers = walk.containers();
    report.containers = containers.size();
    if (events.counted) events.counted(containers.size());
    const auto broken = findBrokenContainers(containers, request.threads, [&](std::size_t checked) {
      // The path given is the one at position `checked - 1` of the gathered list. `min` keeps the
      // index inside the list.
      if (events.progress && checked > 0) events.progress(checked, containers[std::min(checked, containers.size()) - 1]);
    });
    for (const auto& container : broken) {
      // The ".pvld" companion is deleted before the container moves, because it stays behind at
      // the old base path.
      platform::removeFile(basePathOf(container) + std::string(kDirectReadExtension));
      const std::string moved = quarantine(request.dataDir, container);
      report.quarantined.push_back(moved);
      if (events.broken) events.broken(container, moved);
    }
  }
  if (request.clean) {
    walk.outbox();
    platform::removeTree(messageFolder(request.dataDir, kSpamFolder));
    // The log is emptied by writing empty content to it, not by deleting it.
    if (!request.logFile.empty()) platform::writeFileAtomically(request.logFile, "");
    // When `check` ran, the walk has already removed the working folders.
    if (!request.check) walk.messageFolders(false, false);  // the working folders still go
  }
  return report;
}

std::vector<std::string> everythingToDelete(const std::string& programDir, const std::string& logFile) {
  std::vector<std::string> paths;
  // Only the folders of the program directory are listed, each with a trailing '/' to mark it. Its
  // loose files stay, except the log.
  for (const auto& entry : platform::listFolderEntries(programDir))
    if (entry.directory) paths.push_back(platform::joinPath(programDir, entry.name) + "/");
  std::sort(paths.begin(), paths.end());
  if (platform::fileExists(logFile)) paths.push_back(logFile);
  return paths;
}

void deleteEverything(const std::string& programDir, const std::string& logFile) {
  for (const auto& path : everythingToDelete(programDir, logFile)) {
    // The trailing '/' that marks a folder is stripped before the tree removal.
    if (path.ends_with('/'))
      platform::removeTree(path.substr(0, path.size() - 1));
    else
      platform::removeFile(path);
  }
}

}  // namespace plumeroc::store
