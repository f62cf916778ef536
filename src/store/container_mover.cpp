#include "store/container_mover.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <stdexcept>
#include <system_error>

#include "platform/file_io.h"
#include "store/component_files.h"
#include "store/store_layout.h"
#include "store/store_texts.h"
#include "text/case.h"

namespace plumeroc::store {
namespace {

std::string_view folderOf(std::string_view path) {
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash + 1);
}

std::string_view nameOf(std::string_view path) { return path.substr(folderOf(path).size()); }

bool sameFolder(std::string_view a, std::string_view b) {
  std::error_code ec;
  return std::filesystem::equivalent(platform::nativePath(a), platform::nativePath(b), ec);
}

// The container's name in the folder, or the first of name-1, name-2... that no file holds.
std::string freeName(std::string_view folder, std::string_view container, unsigned from) {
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
  const std::string prefix = std::string(nameOf(copy)) + ".tmp";
  const std::string folder(folderOf(copy));
  for (const auto& name : platform::listDirectory(folder))
    if (name.starts_with(prefix)) platform::removeFile(folder + name);
}

}  // namespace

ContainerMover::ContainerMover(std::string dataDir) : dataDir_(std::move(dataDir)) {}

ContainerMover::~ContainerMover() {
  if (fd_ < 0) return;
  ::close(fd_);
  platform::removeFile(journal_);
}

void ContainerMover::record(std::string_view from, std::string_view to) {
  if (fd_ < 0) {
    static std::atomic<unsigned> counter{0};
    journal_ = dataDir_ + "move" + std::to_string(::getpid()) + "_" + std::to_string(counter++) +
               std::string(kMoveJournalEnding);
    fd_ = ::open(platform::nativePath(journal_).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd_ < 0) throw std::system_error(errno, std::generic_category(), "cannot create " + journal_);
    platform::syncFolder(dataDir_);
  }
  const std::string line = std::string(from) + '\t' + std::string(to) + '\n';
  if (::write(fd_, line.data(), line.size()) != static_cast<ssize_t>(line.size()) || ::fsync(fd_) != 0)
    throw std::system_error(errno, std::generic_category(), "cannot write " + journal_);
}

std::string ContainerMover::move(std::string_view container, std::string_view folder) {
  const auto failed = [&](std::string_view target) {
    return std::runtime_error(std::string(kCannotCopyPrefix) + basePathOf(container) + " " + basePathOf(target));
  };
  std::string target = std::string(folder) + std::string(nameOf(container));
  if (!platform::fileExists(container)) throw failed(target);
  if (platform::directoryExists(folder) && sameFolder(folderOf(container), folder)) return std::string(container);
  try {
    requireFolder(folder);
    for (unsigned n = 0;; ++n) {
      target = freeName(folder, container, n);
      record(container, target);
      if (platform::copyFileNoReplace(container, target)) break;
    }
  } catch (const std::exception&) {
    throw failed(target);
  }
  // The copy is durable: from here on the message is never lost. A source that cannot be removed
  // leaves it in both places, which the journal resolves at the next start.
  platform::removeFile(basePathOf(container) + ".html");
  if (platform::removeFile(container)) platform::syncFolder(folderOf(container));
  return target;
}

bool removeContainer(std::string_view container) {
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
    const std::string content = platform::readFile(journal).value_or("");
    std::size_t start = 0;
    // A line cut short by the crash was never acted on: the copy starts after its line is durable.
    for (std::size_t end; (end = content.find('\n', start)) != std::string::npos; start = end + 1) {
      const std::string_view line(content.data() + start, end - start);
      const auto tab = line.find('\t');
      if (tab == std::string_view::npos) continue;
      FinishedMove move{std::string(line.substr(0, tab)), std::string(line.substr(tab + 1))};
      removeHalfCopies(move.to);
      if (!platform::fileExists(move.to)) continue;
      if (platform::fileExists(move.from)) {
        if (!sameBytes(move.from, move.to) || !removeContainer(move.from)) continue;
      }
      finished.push_back(std::move(move));
    }
    platform::removeFile(journal);
  }
  platform::syncFolder(dataDir);
  return finished;
}

}  // namespace plumeroc::store
