/*
 * Moves containers between folders through a journal so that a crash never loses a message.
 * moveBatch picks free target names and makes "source TAB target" lines durable in a journal in
 * the data folder. It then writes all copies and flushes them together, and only after that
 * removes the sources. A ContainerMover opens its journal on the first record and deletes it in
 * the destructor. At the next start, hasInterruptedMoves finds journals left behind, and
 * resolveInterruptedMoves finishes or drops each journaled move and then deletes the journal.
 */
#include "store/container_mover.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <stdexcept>
#include <map>
#include <set>
#include <system_error>

#include "platform/file_io.h"
#include "platform/group_commit.h"
#include "store/container.h"
#include "store/component_files.h"
#include "store/store_layout.h"
#include "store/store_texts.h"
#include "text/case.h"

namespace plumeroc::store {
namespace {

// Keeps the trailing slash; a path without one has an empty folder and is all name.
std::string_view folderOf(std::string_view path) {
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash + 1);
}

std::string_view nameOf(std::string_view path) { return path.substr(folderOf(path).size()); }

bool sameFolder(std::string_view a, std::string_view b) {
  std::error_code ec;
  // Compares the folders as files, so two spellings of one folder match; any error, such as a
  // missing folder, counts as different.
  return std::filesystem::equivalent(platform::nativePath(a), platform::nativePath(b), ec);
}

// The container's name in the folder, or the first of name-1, name-2... that no file holds.
std::string freeName(std::string_view folder, std::string_view container, unsigned from) {
  // E.g. moving "in/a.pvlx" into "out/" where out/a.pvlx exists: n 0 finds it taken, and n 1 gives
  // "out/a-1.pvlx". The search does not end until a name is free.
  const std::string base = basePathOf(nameOf(container));
  for (unsigned n = from;; ++n) {
    std::string name = n == 0 ? base : base + "-" + std::to_string(n);
    std::string path = std::string(folder) + name + std::string(kContainerExtension);
    if (!platform::fileExists(path)) return path;
  }
}

bool sameBytes(std::string_view a, std::string_view b) {
  try {
    platform::InputFile first(a), second(b);
    std::array<char, 65536> x{}, y{};
    for (;;) {
      // Files are equal only when every pair of reads returns the same count and bytes and both
      // end together; any open or read error counts as different.
      const std::size_t n = first.read(x), m = second.read(y);
      if (n != m || std::string_view(x.data(), n) != std::string_view(y.data(), m)) return false;
      if (n == 0) return true;
    }
  } catch (const std::exception&) {
    return false;
  }
}

bool isJournalName(std::string_view name) {
  return text::startsWithIgnoreCase(name, "move") && text::endsWithIgnoreCase(name, kMoveJournalEnding);
}

// Temporary files of a copy cut short: the copy's name followed by ".tmp".
void removeHalfCopies(std::string_view copy) {
  // E.g. for "out/a.pvlx", every name in out/ that starts with "a.pvlx.tmp" is removed.
  const std::string prefix = std::string(nameOf(copy)) + ".tmp";
  const std::string folder(folderOf(copy));
  for (const auto& name : platform::listDirectory(folder))
    if (name.starts_with(prefix)) platform::removeFile(folder + name);
}

}  // namespace

ContainerMover::ContainerMover(std::string dataDir) : dataDir_(std::move(dataDir)) {}

// Only an instance that opened a journal has one to close and delete.
ContainerMover::~ContainerMover() {
  if (fd_ < 0) return;
  ::close(fd_);
  platform::removeFile(journal_);
}

void ContainerMover::record(std::string_view lines) {
  if (fd_ < 0) {
    // The counter is shared by every instance, and the process id is in the name too, so journals
    // of this process and of others running at the same time get distinct names.
    static std::atomic<unsigned> counter{0};
    journal_ = dataDir_ + "move" + std::to_string(::getpid()) + "_" + std::to_string(counter++) +
               std::string(kMoveJournalEnding);
    fd_ = ::open(platform::nativePath(journal_).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd_ < 0) throw std::system_error(errno, std::generic_category(), "cannot create " + journal_);
    // Syncing the data folder makes the journal's own name durable, not only its contents.
    platform::syncFolder(dataDir_);
  }
  // Every call appends and fsyncs before returning; a short write counts as a failure.
  if (::write(fd_, lines.data(), lines.size()) != static_cast<ssize_t>(lines.size()) || ::fsync(fd_) != 0)
    throw std::system_error(errno, std::generic_category(), "cannot write " + journal_);
}

std::string ContainerMover::move(std::string_view container, std::string_view folder) {
  // The single result's error becomes an exception; otherwise the target is returned, which is the
  // container itself when it already lies in the folder.
  auto result = moveBatch({std::string(container)}, folder).front();
  if (!result.error.empty()) throw std::runtime_error(result.error);
  return result.to;
}

std::vector<ContainerMover::Result> ContainerMover::moveBatch(const std::vector<std::string>& containers,
                                                              std::string_view folder) {
  std::vector<Result> results(containers.size());
  // Marks container i failed: the error names the source and the target, or where the target would
  // have gone, and `to` is left empty, which is how callers tell a failure.
  const auto failed = [&](std::size_t i) {
    results[i].error = std::string(kCannotCopyPrefix) + basePathOf(containers[i]) + " " +
                       basePathOf(results[i].to.empty() ? std::string(folder) + std::string(nameOf(containers[i]))
                                                        : results[i].to);
    results[i].to.clear();
  };
  // 1. The targets, each a free name (also among this batch's), and their journal lines, made
  //    durable before any copy can appear.
  std::vector<std::size_t> moving;
  std::set<std::string> chosen;
  std::string lines;
  try {
    requireFolder(folder);
  } catch (const std::exception&) {
    for (std::size_t i = 0; i < containers.size(); ++i) failed(i);
    return results;
  }
  // Cached per source folder, so the equivalence check runs once per folder, not once per
  // container.
  std::map<std::string, bool, std::less<>> inTarget;  // by source folder
  for (std::size_t i = 0; i < containers.size(); ++i) {
    const std::string& container = containers[i];
    if (!platform::fileExists(container)) {
      failed(i);
      continue;
    }
    const std::string_view source = folderOf(container);
    auto known = inTarget.find(source);
    if (known == inTarget.end()) known = inTarget.emplace(std::string(source), sameFolder(source, folder)).first;
    // Already in the target folder: the result is the container's own path, with no journal line
    // and no copy.
    if (known->second) {
      results[i].to = container;
      continue;
    }
    std::string target;
    // chosen keeps two sources of one name apart, since freeName sees only existing files:
    // in1/a.pvlx and in2/a.pvlx moved into an empty out/ get out/a.pvlx and out/a-1.pvlx.
    for (unsigned n = 0; target.empty() || chosen.contains(target); ++n) target = freeName(folder, container, n);
    chosen.insert(target);
    results[i].to = target;
    lines += container + '\t' + target + '\n';
    moving.push_back(i);
  }
  // With nothing to move, no journal is created.
  if (moving.empty()) return results;
  try {
    // If the journal lines cannot be made durable, no copy is written and every moving container
    // fails.
    record(lines);
  } catch (const std::exception&) {
    for (std::size_t i : moving) failed(i);
    return results;
  }
  // 2. The copies, written whole under their names (never replacing a file), then flushed together.
  platform::GroupCommit commit;
  std::vector<std::size_t> copied;
  for (std::size_t i : moving) {
    try {
      const auto bytes = platform::readFile(containers[i], kMaxContainerFileSize);
      if (!bytes) throw std::runtime_error("unreadable");
      // A container that cannot be read or written fails alone; the others go on.
      commit.writeNew(results[i].to, *bytes);
      copied.push_back(i);
    } catch (const std::exception&) {
      failed(i);
    }
  }
  try {
    // One commit covers all the copies written above.
    commit.commit();
  } catch (const std::exception&) {
    // Not known to be durable: the copies go, the sources stay.
    for (std::size_t i : copied) {
      platform::removeFile(results[i].to);
      failed(i);
    }
    return results;
  }
  // 3. The copies are durable: from here on no message can be lost. A source that cannot be
  //    removed leaves its message in both places, which the journal resolves at the next start.
  std::set<std::string> sourceFolders;
  for (std::size_t i : copied) {
    // The source's display file goes first, and its removal is not checked.
    platform::removeFile(basePathOf(containers[i]) + ".html");
    // Only folders that actually lost a source are synced.
    if (platform::removeFile(containers[i])) sourceFolders.insert(std::string(folderOf(containers[i])));
  }
  for (const auto& source : sourceFolders) platform::syncFolder(source);
  return results;
}

bool removeContainer(std::string_view container) {
  // The display file goes whatever happens. The result is false only when the container itself
  // could not be removed; otherwise its folder is synced so the removal is durable.
  platform::removeFile(basePathOf(container) + ".html");
  if (!platform::removeFile(container)) return false;
  platform::syncFolder(folderOf(container));
  return true;
}

bool hasInterruptedMoves(std::string_view dataDir) {
  for (const auto& name : platform::listDirectory(dataDir))
    if (isJournalName(name)) return true;
  return false;
}

std::vector<FinishedMove> resolveInterruptedMoves(std::string_view dataDir) {
  std::vector<FinishedMove> finished;
  for (const auto& name : platform::listDirectory(dataDir)) {
    if (!isJournalName(name)) continue;
    const std::string journal = platform::joinPath(dataDir, name);
    // An unreadable journal reads as empty and is simply removed.
    const std::string content = platform::readFile(journal).value_or("");
    std::size_t start = 0;
    // A line cut short by the crash was never acted on: the copy starts after its line is durable.
    for (std::size_t end; (end = content.find('\n', start)) != std::string::npos; start = end + 1) {
      const std::string_view line(content.data() + start, end - start);
      const auto tab = line.find('\t');
      // Lines without a tab are skipped.
      if (tab == std::string_view::npos) continue;
      FinishedMove move{std::string(line.substr(0, tab)), std::string(line.substr(tab + 1))};
      // Leftover temporaries are removed first, whatever then happens to the line.
      removeHalfCopies(move.to);
      // No target: the copy never finished, the source stays where it was, and the move is
      // dropped.
      if (!platform::fileExists(move.to)) continue;
      if (platform::fileExists(move.from)) {
        // Both files present but different: neither is touched, and the move is not reported.
        if (!sameBytes(move.from, move.to)) continue;
        try {
          // The copy may never have been flushed: it is, before its source goes.
          platform::GroupCommit flush;
          flush.add(move.to);
          flush.commit(platform::GroupCommit::Flush::PerFile);
        } catch (const std::exception&) {
          continue;
        }
        // A source that cannot be removed leaves the move unreported, with the message in both
        // places.
        if (!removeContainer(move.from)) continue;
      }
      // A move is reported only when the target exists and the source is gone, whether removed now
      // or before the crash.
      finished.push_back(std::move(move));
    }
    // The journal is removed even when some of its lines stayed unresolved, so those moves are not
    // tried again.
    platform::removeFile(journal);
  }
  // Makes the removal of the journals durable.
  platform::syncFolder(dataDir);
  return finished;
}

}  // namespace plumeroc::store
