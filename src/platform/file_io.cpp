/*
 * File and folder operations on cp1252 paths, each converted to UTF-8 for the system calls. Reads
 * are bounded by a byte limit. Writes go to an exclusively created temporary file beside the
 * target, which is given its mode, synced, renamed into place, and then the folder is synced. The
 * no-replace forms use renameat2's RENAME_NOREPLACE, or a hard link where that flag is refused.
 * Listings go through forEachEntry, which skips . and .., and kindOf, which follows links.
 * FolderLookup keeps a folder descriptor for repeated checks, while FolderListing keeps a set of
 * names read once.
 */
#include "platform/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>  // renameat2
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <system_error>
#include <utility>

#include "text/cp1252.h"

namespace plumeroc::platform {
namespace fs = std::filesystem;

namespace {

// Reads errno when called, so it must come straight after the failing call.
[[noreturn]] void throwErrno(const std::string& what) { throw std::system_error(errno, std::generic_category(), what); }

// Loops until every byte is written, since write may take only part of the data; EINTR is retried.
void writeAll(int fd, std::string_view data, const std::string& what) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      throwErrno(what);
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
}

// The operating system's form of a cp1252 path, for the system calls that take a path as it is
// (std::filesystem::path would first split it into its parts).
std::string osPath(std::string_view cp1252Path) { return text::cp1252ToUtf8(cp1252Path); }

// stat follows links, so a link to a regular file counts as a file.
bool statIs(std::string_view path, mode_t kind) {
  struct stat st {};
  return ::stat(osPath(path).c_str(), &st) == 0 && (st.st_mode & S_IFMT) == kind;
}

enum class EntryKind { Other, RegularFile, Directory };

// The kind of a listed entry, a link followed; a stat only where the listing does not tell.
EntryKind kindOf(int folderFd, const dirent& entry) {
  switch (entry.d_type) {
    case DT_REG:
      return EntryKind::RegularFile;
    case DT_DIR:
      return EntryKind::Directory;
    case DT_LNK:
    // fstatat with flags 0 follows the link; a dangling link or a failed stat gives Other.
    case DT_UNKNOWN: {
      struct stat st {};
      if (::fstatat(folderFd, entry.d_name, &st, 0) != 0) return EntryKind::Other;
      if (S_ISREG(st.st_mode)) return EntryKind::RegularFile;
      return S_ISDIR(st.st_mode) ? EntryKind::Directory : EntryKind::Other;
    }
    default:
      return EntryKind::Other;
  }
}

// Calls use(entry, folder descriptor) for every entry but "." and "..". False when the folder
// cannot be opened or its reading fails part way.
template <typename Use>
bool forEachEntry(std::string_view folder, Use use) {
  DIR* dir = ::opendir(osPath(folder).c_str());
  if (!dir) return false;
  const int fd = ::dirfd(dir);
  // readdir returns null both at the end and on error. Only errno, cleared before each call, tells
  // the two apart.
  errno = 0;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") use(*entry, fd);
    errno = 0;
  }
  const bool complete = errno == 0;
  ::closedir(dir);
  return complete;
}

void fsyncDirectory(const fs::path& dir) {
  // A bare file name has an empty parent, which means the current folder. Failures to open or sync
  // are ignored.
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

fs::path nativePath(std::string_view cp1252Path) { return fs::path(text::cp1252ToUtf8(cp1252Path)); }

std::string fromNativePath(const fs::path& path) { return text::utf8ToCp1252(path.native()); }

bool fileExists(std::string_view path) { return statIs(path, S_IFREG); }

FolderLookup::FolderLookup(std::string_view folder)
    : folder_(folder), fd_(::open(osPath(folder).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)) {}

FolderLookup::~FolderLookup() {
  if (fd_ >= 0) ::close(fd_);
}

bool FolderLookup::hasFile(std::string_view name) const {
  if (fd_ < 0) return fileExists(joinPath(folder_, name));
  // thread_local keeps one conversion buffer per thread, reused across lookups.
  thread_local std::string native;
  text::cp1252ToUtf8(name, native);
  struct stat st {};
  return ::fstatat(fd_, native.c_str(), &st, 0) == 0 && S_ISREG(st.st_mode);
}

std::unique_ptr<FolderListing> FolderListing::read(std::string_view folder) {
  std::unique_ptr<FolderListing> listing(new FolderListing);
  const bool complete = forEachEntry(folder, [&](const dirent& entry, int fd) {
    // Names are stored as they are on disk, in UTF-8; hasFile converts its cp1252 argument before
    // looking.
    if (kindOf(fd, entry) == EntryKind::RegularFile) listing->names_.insert(entry.d_name);
  });
  // A listing cut short gives nullptr rather than a partial set.
  if (!complete) return nullptr;
  return listing;
}

bool FolderListing::hasFile(std::string_view name) const {
  thread_local std::string native;
  text::cp1252ToUtf8(name, native);
  return names_.find(std::string_view(native)) != names_.end();
}

// Records a file created after the listing was read, without reading the folder again.
void FolderListing::addFile(std::string_view name) { names_.insert(text::cp1252ToUtf8(name)); }

bool directoryExists(std::string_view path) { return statIs(path, S_IFDIR); }

std::optional<std::string> readFile(std::string_view path, std::size_t maxBytes) {
  const int fd = ::open(osPath(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  // Refused early by kind and size: a 2 MiB file against a 1 MiB limit gives nothing.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<std::size_t>(st.st_size) > maxBytes) {
    ::close(fd);
    return std::nullopt;
  }
  std::string content;
  content.reserve(static_cast<std::size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    // The file may grow after fstat, so the limit is checked again as bytes arrive.
    if (content.size() + static_cast<std::size_t>(n) > maxBytes) {
      ::close(fd);
      return std::nullopt;
    }
    content.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return content;
}

std::optional<std::string> readFileHead(std::string_view path, std::size_t maxBytes) {
  const int fd = ::open(osPath(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  // Reads at most min(maxBytes, size): a 100-byte file with a 4096 limit gives 100 bytes, and
  // bytes added after fstat are not read.
  std::string content(std::min(maxBytes, static_cast<std::size_t>(st.st_size)), '\0');
  std::size_t got = 0;
  while (got < content.size()) {
    const ssize_t n = ::read(fd, content.data() + got, content.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;  // the file shrank meanwhile
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  // Shrinks to what was actually read when the file got shorter.
  content.resize(got);
  return content;
}

InputFile::InputFile(std::string_view path)
    : path_(nativePath(path)), fd_(::open(path_.c_str(), O_RDONLY | O_CLOEXEC)) {
  // Failing to open throws, so a constructed InputFile always holds an open descriptor.
  if (fd_ < 0) throwErrno("cannot open " + path_.string());
}

InputFile::~InputFile() { ::close(fd_); }

std::size_t InputFile::read(std::span<char> buffer) {
  std::size_t got = 0;
  // Reads until the buffer is full or the file ends; a count smaller than the buffer means the end
  // was reached.
  while (got < buffer.size()) {
    const ssize_t n = ::read(fd_, buffer.data() + got, buffer.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      throwErrno("cannot read " + path_.string());
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return got;
}

namespace {

// Gives temp the name target unless target exists. EEXIST means the name is taken.
int renameNoReplace(const fs::path& temp, const fs::path& target) {
  if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return 0;
  // EINVAL or ENOSYS mean the flag is unsupported. Any other error, EEXIST among them, goes back
  // to the caller.
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // File systems without the flag: a hard link is just as exclusive.
  if (::link(temp.c_str(), target.c_str()) != 0) return errno;
  ::unlink(temp.c_str());
  return 0;
}

}  // namespace

std::uint64_t InputFile::size() const {
  struct stat st{};
  if (::fstat(fd_, &st) != 0) throwErrno("cannot read " + path_.string());
  return static_cast<std::uint64_t>(st.st_size);
}

void InputFile::seek(std::uint64_t offset) {
  if (::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0) throwErrno("cannot read " + path_.string());
}

AtomicOutputFile::AtomicOutputFile(std::string_view path, unsigned mode)
    : target_(nativePath(path)), mode_(mode), fd_(-1) {
  // Shared by every AtomicOutputFile in the process, so threads writing the same target get
  // distinct names.
  static std::atomic<unsigned> counter{0};
  // A fresh name each time: a file or link left under one (a crash, another program) is never
  // written through.
  for (int attempt = 0; fd_ < 0; ++attempt) {
    temp_ = target_;
    // For example, target box.txt in process 4711 gives box.txt.tmp4711_0, then box.txt.tmp4711_1.
    temp_ += ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
    fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode));
    // O_EXCL fails on any existing name, a link included; 101 names are tried before giving up
    // with a throw.
    if (fd_ < 0 && (errno != EEXIST || attempt == 100)) throwErrno("cannot create " + temp_.string());
  }
}

AtomicOutputFile::~AtomicOutputFile() {
  // Not committed: the temporary file is removed and the target keeps its former content.
  if (fd_ < 0) return;
  ::close(fd_);
  ::unlink(temp_.c_str());
}

void AtomicOutputFile::write(std::string_view bytes) { writeAll(fd_, bytes, "cannot write " + temp_.string()); }

void AtomicOutputFile::commit() {
  // The mode is set again: the one given at creation went through the umask.
  if (::fchmod(fd_, static_cast<mode_t>(mode_)) != 0 || ::fsync(fd_) != 0) throwErrno("cannot sync " + temp_.string());
  ::close(fd_);
  // Cleared before the rename, so the destructor leaves the file alone from here on.
  fd_ = -1;
  // rename replaces the target in one step. Because the data was synced first, readers see either
  // the old content or the whole new one.
  if (::rename(temp_.c_str(), target_.c_str()) != 0) {
    const int err = errno;
    ::unlink(temp_.c_str());
    throw std::system_error(err, std::generic_category(), "cannot rename to " + target_.string());
  }
  // Syncing the folder makes the new name itself durable.
  fsyncDirectory(target_.parent_path());
}

bool AtomicOutputFile::commitNoReplace() {
  if (::fchmod(fd_, static_cast<mode_t>(mode_)) != 0 || ::fsync(fd_) != 0) throwErrno("cannot sync " + temp_.string());
  ::close(fd_);
  fd_ = -1;
  if (const int err = renameNoReplace(temp_, target_); err != 0) {
    ::unlink(temp_.c_str());
    // EEXIST: the target existed, so the temporary file is gone and the target is untouched.
    if (err == EEXIST) return false;
    throw std::system_error(err, std::generic_category(), "cannot rename to " + target_.string());
  }
  fsyncDirectory(target_.parent_path());
  return true;
}

bool moveFileNoReplace(std::string_view from, std::string_view to) {
  const fs::path source = nativePath(from), target = nativePath(to);
  // Moves without overwriting and returns false when to exists. The link fallback briefly gives
  // the file both names before the source name is removed.
  if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0) {
    if (errno == EEXIST) return false;
    // Other failures throw, a move across file systems among them.
    if (errno != EINVAL && errno != ENOSYS) throwErrno("cannot rename to " + target.string());
    if (::link(source.c_str(), target.c_str()) != 0) {
      if (errno == EEXIST) return false;
      throwErrno("cannot rename to " + target.string());
    }
    ::unlink(source.c_str());
  }
  fsyncDirectory(target.parent_path());
  return true;
}

void writeFileAtomically(std::string_view path, std::string_view content, unsigned mode) {
  // If write throws, the destructor removes the temporary file.
  AtomicOutputFile file(path, mode);
  file.write(content);
  file.commit();
}

bool copyFileNoReplace(std::string_view from, std::string_view to, unsigned mode) {
  static std::atomic<unsigned> counter{0};
  const fs::path source = nativePath(from);
  const fs::path target = nativePath(to);
  std::error_code ec;
  // symlink_status makes a dangling link count as taken. The no-replace rename at the end still
  // decides if the name was claimed meanwhile.
  if (fs::exists(fs::symlink_status(target, ec))) return false;

  const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) throwErrno("cannot open " + source.string());
  fs::path temp = target;
  temp += ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
  const int out = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (out < 0) {
    const int err = errno;
    ::close(in);
    throw std::system_error(err, std::generic_category(), "cannot create " + temp.string());
  }
  // Any failure from here closes both descriptors and removes the temporary file before
  // rethrowing.
  try {
    char buf[65536];
    for (;;) {
      const ssize_t n = ::read(in, buf, sizeof buf);
      if (n < 0) {
        if (errno == EINTR) continue;
        throwErrno("cannot read " + source.string());
      }
      if (n == 0) break;
      writeAll(out, std::string_view(buf, static_cast<std::size_t>(n)), "cannot write " + temp.string());
    }
    // The mode is set again past the umask, and the data is synced before the name appears.
    if (::fchmod(out, mode) != 0 || ::fsync(out) != 0) throwErrno("cannot sync " + temp.string());
  } catch (...) {
    ::close(in);
    ::close(out);
    ::unlink(temp.c_str());
    throw;
  }
  ::close(in);
  ::close(out);
  if (const int err = renameNoReplace(temp, target); err != 0) {
    ::unlink(temp.c_str());
    if (err == EEXIST) return false;
    throw std::system_error(err, std::generic_category(), "cannot rename to " + target.string());
  }
  fsyncDirectory(target.parent_path());
  return true;
}

void syncFolder(std::string_view folder) { fsyncDirectory(nativePath(folder)); }

bool ensureDirectory(std::string_view path, unsigned mode) {
  const fs::path p = nativePath(path);
  std::error_code ec;
  if (fs::is_directory(p, ec)) return true;
  // Create level by level so that every new level gets the private mode.
  fs::path current;
  for (const auto& part : p) {
    current /= part;
    if (fs::is_directory(current, ec)) continue;
    // EEXIST is accepted for a folder made meanwhile by someone else; a file standing in the way
    // is caught by the final check.
    if (::mkdir(current.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST) return false;
  }
  return fs::is_directory(p, ec);
}

// A missing file counts as removed.
bool removeFile(std::string_view path) { return ::unlink(osPath(path).c_str()) == 0 || errno == ENOENT; }

void removeTree(std::string_view path) {
  std::error_code ec;
  // Errors are ignored; whatever could not be removed stays.
  fs::remove_all(nativePath(path), ec);
}

std::vector<std::string> listDirectory(std::string_view path) {
  std::vector<std::string> names;
  // Entries of every kind, in the order the system gives them. A folder that cannot be read gives
  // whatever was read before the failure, possibly nothing.
  forEachEntry(path, [&](const dirent& entry, int) { names.push_back(text::utf8ToCp1252(entry.d_name)); });
  return names;
}

std::vector<FolderEntry> listFolderEntries(std::string_view path) {
  std::vector<FolderEntry> entries;
  forEachEntry(path, [&](const dirent& entry, int fd) {
    const EntryKind kind = kindOf(fd, entry);
    entries.push_back({text::utf8ToCp1252(entry.d_name), kind == EntryKind::RegularFile, kind == EntryKind::Directory});
  });
  return entries;
}

std::vector<std::string> listSubfolderNames(std::string_view path) {
  std::vector<std::string> names;
  forEachEntry(path, [&](const dirent& entry, int fd) {
    // DT_REG entries are ruled out without a call; all others go through kindOf, which follows
    // links.
    if (entry.d_type != DT_REG && kindOf(fd, entry) == EntryKind::Directory)
      names.push_back(text::utf8ToCp1252(entry.d_name));
  });
  return names;
}

std::vector<std::string> listFilePaths(std::string_view folder, bool (*keep)(std::string_view name)) {
  return listFolderContents(folder, keep).filePaths;
}

FolderContents listFolderContents(std::string_view folder, bool (*keep)(std::string_view name)) {
  // The names are gathered in one buffer and sorted there, then each path is made once, in order:
  // paths that follow each other in the result follow each other in memory.
  FolderContents contents;
  std::string names;
  std::vector<std::pair<std::size_t, std::size_t>> spans;  // offset, size in `names`
  std::string name;
  forEachEntry(folder, [&](const dirent& entry, int fd) {
    text::utf8ToCp1252(entry.d_name, name);
    const EntryKind kind = kindOf(fd, entry);
    // Folders are kept whatever keep says; only regular files are filtered.
    if (kind == EntryKind::Directory) {
      contents.subfolderNames.push_back(name);
      return;
    }
    if (kind != EntryKind::RegularFile || !keep(name)) return;
    spans.emplace_back(names.size(), name.size());
    names += name;
  });
  const auto view = [&](const std::pair<std::size_t, std::size_t>& span) {
    return std::string_view(names).substr(span.first, span.second);
  };
  // Sorted by the bytes of the cp1252 names: files b and a in folder in become in/a, then in/b.
  std::sort(spans.begin(), spans.end(), [&](const auto& a, const auto& b) { return view(a) < view(b); });
  // joinPath with an empty name gives the folder with exactly one trailing slash, or an empty
  // prefix for an empty folder.
  const std::string prefix = joinPath(folder, "");
  std::vector<std::string>& paths = contents.filePaths;
  paths.resize(spans.size());
  for (std::size_t i = 0; i < spans.size(); ++i) {
    paths[i].reserve(prefix.size() + spans[i].second);
    paths[i] += prefix;
    paths[i] += view(spans[i]);
  }
  return contents;
}

std::string joinPath(std::string_view folder, std::string_view name) {
  std::string out(folder);
  // A slash is added only when missing, so joinPath("mail/", "x") and joinPath("mail", "x") both
  // give "mail/x".
  if (!out.empty() && out.back() != '/') out += '/';
  out += name;
  return out;
}

}  // namespace plumeroc::platform
