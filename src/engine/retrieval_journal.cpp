/*
 * Keeps the journal file in step with an in-memory map from uid to container path. load rebuilds
 * the map from the file's CRLF lines of "uid TAB path" and notes a trailing cut line, record
 * appends one line through a descriptor opened on first use and updates the map, and clear closes
 * the descriptor, removes the file and empties the map. Calling load before record lets record end
 * a cut line first.
 */
#include "engine/retrieval_journal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "engine/remembered_messages.h"
#include "platform/file_io.h"

namespace plumeroc::engine {
namespace {

// A journal holds one session's messages; past this it is not a journal of ours.
constexpr std::size_t kMaxJournalBytes = std::size_t{64} << 20;

}  // namespace

// The string_view keys point into the listing and stay valid only for this call. For example,
// {1:"a"}, {2:"a"}, {3:"b"} yields only 3 -> "b".
std::unordered_map<std::uint32_t, std::string> unambiguousUids(const std::vector<net::Pop3Uid>& listing) {
  std::unordered_map<std::string_view, std::size_t> uses;
  std::unordered_map<std::uint32_t, std::size_t> numbers;
  for (const auto& item : listing) {
    ++uses[item.uid];
    ++numbers[item.number];
  }
  std::unordered_map<std::uint32_t, std::string> out;
  for (const auto& item : listing)
    if (uses[item.uid] == 1 && numbers[item.number] == 1 && usableUid(item.uid)) out.emplace(item.number, item.uid);
  return out;
}

RetrievalJournal::RetrievalJournal(std::string path) : path_(std::move(path)) {}

RetrievalJournal::~RetrievalJournal() {
  if (fd_ >= 0) ::close(fd_);
}

void RetrievalJournal::load() {
  entries_.clear();
  endsMidLine_ = false;
  const auto content = platform::readFile(path_, kMaxJournalBytes);
  if (!content) return;
  std::size_t start = 0;
  for (std::size_t end; (end = content->find("\r\n", start)) != std::string::npos; start = end + 2) {
    const std::string_view line = std::string_view(*content).substr(start, end - start);
    const std::size_t tab = line.find('\t');
    // A line with no tab or an empty uid is skipped; a uid seen twice keeps its later path.
    if (tab == 0 || tab == std::string_view::npos) continue;
    entries_[std::string(line.substr(0, tab))] = std::string(line.substr(tab + 1));
  }
  // After the loop, start sits past the last CRLF, so any bytes left form a cut line that is not
  // parsed.
  endsMidLine_ = start < content->size();
}

std::optional<std::string> RetrievalJournal::storedContainer(const std::string& uid) const {
  const auto it = entries_.find(uid);
  // An entry whose container is not on disk counts as not stored.
  if (it == entries_.end() || !platform::fileExists(it->second)) return std::nullopt;
  return it->second;
}

void RetrievalJournal::record(const std::string& uid, const std::string& containerPath) {
  if (fd_ < 0) {
    fd_ = ::open(platform::nativePath(path_).c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) throw std::system_error(errno, std::generic_category(), "cannot open " + path_);
  }
  // A line cut by a crash is ended first, so that it cannot swallow this one.
  std::string line = endsMidLine_ ? "\r\n" : "";
  line += uid + '\t' + containerPath + "\r\n";
  std::string_view rest = line;
  // write may take only part of the line, so the loop goes on from where it stopped and retries on
  // EINTR.
  while (!rest.empty()) {
    const ssize_t n = ::write(fd_, rest.data(), rest.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category(), "cannot write " + path_);
    }
    rest.remove_prefix(static_cast<std::size_t>(n));
  }
  endsMidLine_ = false;
  entries_[uid] = containerPath;
}

bool RetrievalJournal::exists() const { return platform::fileExists(path_); }

void RetrievalJournal::clear() {
  // The descriptor is closed first so that the next record reopens and creates a fresh file.
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  platform::removeFile(path_);
  entries_.clear();
  endsMidLine_ = false;
}

}  // namespace plumeroc::engine
