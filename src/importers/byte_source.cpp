/*
 * Implements the bounds-checked byte sources: every read first asks holds whether the range fits,
 * then copies from memory or reads the file with pread, looping until the range is filled.
 */
#include "importers/byte_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "importers/importers_texts.h"
#include "platform/file_io.h"

namespace plumeroc::importers {

void addProblem(std::vector<std::string>& problems, std::string problem) {
  constexpr std::size_t kMost = 100;
  // The list holds at most 101 entries: once 100 problems are kept, a single kMoreProblems line is
  // appended, and later problems are dropped.
  if (problems.size() < kMost)
    problems.push_back(std::move(problem));
  else if (problems.size() == kMost)
    problems.push_back(std::string(texts::kMoreProblems));
}

std::optional<std::uint32_t> ByteSource::u32(std::uint64_t offset) const {
  std::string bytes;
  if (!read(offset, 4, bytes)) return std::nullopt;
  return le32(bytes, 0);
}

bool MemorySource::read(std::uint64_t offset, std::size_t length, std::string& out) const {
  out.clear();
  if (!holds(offset, length)) return false;
  // holds has checked offset <= size, so the cast to size_t cannot truncate.
  out.assign(bytes_.substr(static_cast<std::size_t>(offset), length));
  return true;
}

std::unique_ptr<FileSource> FileSource::open(std::string_view path) {
  const int fd = ::open(platform::nativePath(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  // Only regular files are accepted; the size is taken once here and bounds every later read.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<FileSource>(new FileSource(fd, static_cast<std::uint64_t>(st.st_size)));
}

FileSource::~FileSource() { ::close(fd_); }

bool FileSource::read(std::uint64_t offset, std::size_t length, std::string& out) const {
  out.clear();
  if (!holds(offset, length)) return false;
  out.resize(length);
  std::size_t done = 0;
  while (done < length) {
    const ssize_t n = ::pread(fd_, out.data() + done, length - done, static_cast<off_t>(offset + done));
    // A call interrupted by a signal is retried, and a short read only advances done and loops.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {  // the file shrank under us, or a read error
      out.clear();
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace plumeroc::importers
