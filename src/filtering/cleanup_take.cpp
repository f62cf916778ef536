/*
 * Moves one stored message's container into the archive. takeMessage builds the folder path from
 * the data directory and the expanded pattern. moveContainerInto then copies the container,
 * without replacing anything, to the first free name in that folder, and removes the source only
 * after the copy has succeeded.
 */
#include "filtering/cleanup_take.h"

#include <cerrno>
#include <system_error>

#include "platform/file_io.h"

namespace plumeroc::filtering {
namespace {

constexpr int kMaxNameTries = 1000;

std::string_view baseNameOf(std::string_view basePath) {
  const std::size_t slash = basePath.rfind('/');
  return slash == std::string_view::npos ? basePath : basePath.substr(slash + 1);
}

}  // namespace

std::string moveContainerInto(std::string_view folder, std::string_view basePath) {
  // errno may still be 0 when the directory call fails, so EIO is used instead.
  if (!platform::ensureDirectory(folder))
    throw std::system_error(errno ? errno : EIO, std::generic_category(), "cannot create " + std::string(folder));
  const std::string source = std::string(basePath) + ".pvlx";
  const std::string base = platform::joinPath(folder, baseNameOf(basePath));
  for (int n = 1; n <= kMaxNameTries; ++n) {
    // Try 1 uses the bare base name, later tries add "-2" up to "-1000".
    const std::string candidate = n == 1 ? base : base + "-" + std::to_string(n);
    // Any failed copy is taken as "name in use" and the next name is tried; after the last try the
    // file_exists error below is thrown.
    if (!platform::copyFileNoReplace(source, candidate + ".pvlx")) continue;
    if (!platform::removeFile(source)) {
      // Keep one copy only: the message stays where it was and the error is that file's.
      const int err = errno;
      platform::removeFile(candidate + ".pvlx");
      throw std::system_error(err, std::generic_category(), "cannot remove " + source);
    }
    return candidate;
  }
  throw std::system_error(std::make_error_code(std::errc::file_exists), "no free name for " + base);
}

std::string takeMessage(std::string_view dataDir, std::string_view basePath, std::string_view pattern,
                        const CleanupFacts& facts, std::time_t today) {
  const std::string folderName = archiveFolderName(pattern, facts.folderSender, today);
  std::string folder = std::string(dataDir) + "ARCHIVE/";
  // An empty folder name puts the container directly in ARCHIVE/.
  if (!folderName.empty()) folder += folderName + "/";
  return moveContainerInto(folder, basePath);
}

}  // namespace plumeroc::filtering
