#pragma once
// New files written one after the other without waiting for the disk, then made durable together:
// one flush for a whole batch instead of one fsync per file. The retrieval stores a session's
// messages this way and flushes them before it lets the server delete anything.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace plumeroc::platform {

class GroupCommit {
 public:
  // How commit() flushes: each file and each folder once, or every file system that holds them
  // (syncfs: one flush for any number of files; it also flushes other programs' writes there).
  enum class Flush { Auto, PerFile, FileSystem };

  GroupCommit() = default;
  GroupCommit(const GroupCommit&) = delete;
  GroupCommit& operator=(const GroupCommit&) = delete;

  // Creates the file with the whole content, or nothing: it is written unnamed and given its
  // name only once complete, so that a crash (even SIGKILL mid-write) leaves neither a torn nor a
  // stray file. Never replaces a file: a taken name throws std::system_error (EEXIST). The file
  // is not yet durable. Throws std::system_error when it cannot be written.
  void writeNew(std::string_view path, std::string_view content, unsigned mode = 0600);
  // A file written otherwise (a journal appended to) that the next commit must make durable.
  void add(std::string_view path);

  // Makes every file given since the last commit durable, with the folder entries that name
  // them. Throws std::system_error when the system reports a write-back failure.
  void commit(Flush flush = Flush::Auto);
  std::size_t pending() const { return files_.size(); }

 private:
  std::vector<std::string> files_;  // native paths
};

}  // namespace plumeroc::platform
