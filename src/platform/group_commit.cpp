#include "platform/group_commit.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <set>
#include <system_error>

#include "platform/file_io.h"

namespace plumeroc::platform {
namespace fs = std::filesystem;

namespace {

// Above this many files one flush of the file system beats a flush per file.
constexpr std::size_t kPerFileFlushes = 8;

[[noreturn]] void throwErrno(int error, const std::string& what) {
  throw std::system_error(error, std::generic_category(), what);
}

void writeAll(int fd, std::string_view data, const fs::path& path) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      throwErrno(errno, "cannot write " + path.string());
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// An unnamed file in the target's folder, named once written. Returns false when the file
// system cannot do it (no O_TMPFILE, or no way to name the file), with nothing left behind.
bool writeUnnamed(const fs::path& target, std::string_view content, unsigned mode) {
  const fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  Descriptor fd(::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, static_cast<mode_t>(mode)));
  if (fd.get() < 0) {
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return false;
    throwErrno(errno, "cannot create a file in " + dir.string());
  }
  writeAll(fd.get(), content, target);
  if (::fchmod(fd.get(), static_cast<mode_t>(mode)) != 0) throwErrno(errno, "cannot set the mode of " + target.string());
  // Named by its descriptor, which Linux allows since 6.10 (before, only with CAP_DAC_READ_SEARCH),
  // else by its /proc path, which costs a path walk through /proc for each file.
  static std::atomic<bool> descriptorRefused{false};
  const bool byDescriptor = !descriptorRefused.load(std::memory_order_relaxed);
  if (byDescriptor) {
    if (::linkat(fd.get(), "", AT_FDCWD, target.c_str(), AT_EMPTY_PATH) == 0) return true;
    if (errno == EEXIST) throwErrno(EEXIST, "file exists: " + target.string());
  }
  const std::string self = "/proc/self/fd/" + std::to_string(fd.get());
  if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0) {
    if (byDescriptor) descriptorRefused = true;  // this kernel wants the capability: not asked again
    return true;
  }
  if (errno == EEXIST) throwErrno(EEXIST, "file exists: " + target.string());
  return false;  // no /proc and no right to name a descriptor: the named way below
}

// A temporary name beside the target, then a link that never replaces a file.
void writeNamed(const fs::path& target, std::string_view content, unsigned mode) {
  static std::atomic<unsigned> counter{0};
  fs::path temp = target;
  temp += ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
  {
    Descriptor fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode)));
    if (fd.get() < 0) throwErrno(errno, "cannot create " + temp.string());
    try {
      writeAll(fd.get(), content, temp);
      if (::fchmod(fd.get(), static_cast<mode_t>(mode)) != 0) throwErrno(errno, "cannot set the mode of " + temp.string());
    } catch (...) {
      ::unlink(temp.c_str());
      throw;
    }
  }
  const int linked = ::link(temp.c_str(), target.c_str());
  const int error = errno;
  ::unlink(temp.c_str());
  if (linked != 0) throwErrno(error, "cannot create " + target.string());
}

void syncPath(const fs::path& path, int flags) {
  Descriptor fd(::open(path.c_str(), flags | O_CLOEXEC));
  if (fd.get() < 0) {
    if (errno == ENOENT) return;  // gone since (moved or deleted): nothing of it to keep
    throwErrno(errno, "cannot open " + path.string());
  }
  if (::fsync(fd.get()) != 0) throwErrno(errno, "cannot sync " + path.string());
}

fs::path folderOf(const fs::path& file) { return file.parent_path().empty() ? fs::path(".") : file.parent_path(); }

}  // namespace

void GroupCommit::writeNew(std::string_view path, std::string_view content, unsigned mode) {
  const fs::path target = nativePath(path);
  if (!writeUnnamed(target, content, mode)) writeNamed(target, content, mode);
  files_.push_back(target.native());
}

void GroupCommit::add(std::string_view path) { files_.push_back(nativePath(path).native()); }

void GroupCommit::commit(Flush flush) {
  if (files_.empty()) return;
  if (flush == Flush::Auto) flush = files_.size() > kPerFileFlushes ? Flush::FileSystem : Flush::PerFile;
  std::set<std::string> folders;
  for (const auto& file : files_) folders.insert(folderOf(file).native());

  if (flush == Flush::FileSystem) {
    // One syncfs per file system: it writes back the data and the folder entries of all of them.
    std::set<dev_t> devices;
    for (const auto& folder : folders) {
      struct stat st {};
      if (::stat(folder.c_str(), &st) != 0 || !devices.insert(st.st_dev).second) continue;
      Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
      if (fd.get() < 0) throwErrno(errno, "cannot open " + folder);
      if (::syncfs(fd.get()) != 0) throwErrno(errno, "cannot sync the file system of " + folder);
    }
  } else {
    for (const auto& file : files_) syncPath(file, O_RDONLY);
    for (const auto& folder : folders) syncPath(folder, O_RDONLY | O_DIRECTORY);
  }
  files_.clear();
}

}  // namespace plumeroc::platform
