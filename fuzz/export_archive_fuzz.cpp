// Any bytes as an export archive: the reader walks its records, each name is checked as the
// import checks it, and every content is read, without crashing or reading past the file. The
// bytes are given to the reader as a file (an anonymous one in memory), as the import does.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "store/export_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace plumeroc::store;
  const int fd = ::memfd_create("evlx", MFD_CLOEXEC);
  if (fd < 0) return 0;
  if (::write(fd, data, size) == static_cast<ssize_t>(size)) {
    try {
      ArchiveReader reader("/proc/self/fd/" + std::to_string(fd));
      while (auto record = reader.next()) {
        const auto name = classifyArchiveName(record->name);
        // A name that passes never leaves its folder.
        if (name) {
          const std::string path = "/" + name->path + "/";
          if (path.find("//") != std::string::npos || path.find("/../") != std::string::npos ||
              path.find("/./") != std::string::npos)
            __builtin_trap();
        }
        std::uint64_t read = 0;
        reader.readContent([&](std::string_view piece) { read += piece.size(); });
        if (read != record->size || reader.position() > reader.size()) __builtin_trap();
      }
    } catch (const ArchiveError&) {
    }
  }
  ::close(fd);
  return 0;
}
