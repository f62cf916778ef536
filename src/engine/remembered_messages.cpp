/*
 * Keeps a bounded, ordered, duplicate-free list of message lines backed by a file. entries_ holds
 * the lines oldest first and index_ holds the same strings for lookup; each change updates both.
 * load fills the list through read, while add and forgetMissing edit it and set changed_. save
 * writes the file only when the list changed, or when create asks for a file that is missing.
 */
#include "engine/remembered_messages.h"

#include <algorithm>
#include <charconv>

#include "platform/file_io.h"
#include "text/lines.h"

namespace plumeroc::engine {
namespace {

constexpr std::size_t kMaxUidLength = 70;
// kMaxEntries lines of the longest kind, with room to spare.
constexpr std::size_t kMaxFileBytes = std::size_t{16} << 20;

}  // namespace

// "abc" passes. An empty id, a 71-character id, or an id containing a space fails.
bool usableUid(std::string_view uid) {
  return !uid.empty() && uid.size() <= kMaxUidLength &&
         std::all_of(uid.begin(), uid.end(), [](char c) { return c >= '!' && c <= '~'; });
}

// An id takes precedence. A mark with a uid gives "U <uid>"; otherwise size 1200 with an empty
// date gives "D 1200 ".
std::string RememberedMessages::entry(const MessageMark& mark) {
  if (!mark.uid.empty()) return "U " + mark.uid;
  return "D " + std::to_string(mark.size) + " " + mark.dateText;
}

bool RememberedMessages::load() {
  exists_ = platform::fileExists(path_);
  // read runs even when the file is missing, so a reload clears what was held before.
  read(platform::readFile(path_, kMaxFileBytes).value_or(std::string()));
  return exists_;
}

void RememberedMessages::read(std::string_view content) {
  entries_.clear();
  index_.clear();
  changed_ = false;
  for (auto& line : text::splitLines(content)) {
    // Lines that start with neither "U " nor "D " are skipped, and so are repeats of an earlier
    // line; the first occurrence keeps its place.
    if ((line.rfind("U ", 0) != 0 && line.rfind("D ", 0) != 0) || index_.contains(line)) continue;
    index_.insert(line);
    entries_.push_back(std::move(line));
  }
  // Over the bound, the oldest lines are dropped and changed_ is set so that the next save writes
  // the trimmed list. Example: 100005 lines keep the last 100000.
  if (entries_.size() > kMaxEntries) {
    for (auto it = entries_.begin(); it != entries_.end() - kMaxEntries; ++it) index_.erase(*it);
    entries_.erase(entries_.begin(), entries_.end() - kMaxEntries);
    changed_ = true;
  }
}

std::string RememberedMessages::content() const { return text::joinLines(entries_); }

void RememberedMessages::add(const MessageMark& mark) {
  std::string line = entry(mark);
  if (!index_.insert(line).second) return;
  // At the bound, the oldest line is dropped to make room for the new one.
  if (entries_.size() >= kMaxEntries) {
    index_.erase(entries_.front());
    entries_.erase(entries_.begin());
  }
  entries_.push_back(std::move(line));
  changed_ = true;
}

void RememberedMessages::forgetMissing(const std::vector<net::Pop3Listing>& listing,
                                       const std::vector<net::Pop3Uid>* uids) {
  std::unordered_set<std::uint64_t> sizes;
  for (const auto& item : listing) sizes.insert(item.size);
  std::unordered_set<std::string_view> ids;
  if (uids)
    for (const auto& uid : *uids) ids.insert(uid.uid);
  const auto shown = [&](std::string_view line) {
    const std::string_view rest = line.substr(2);
    // A "U" line stays whenever no id list was given at all. A "D" line stays only while some
    // listed message has exactly its size; its date is ignored.
    if (line[0] == 'U') return !uids || ids.contains(rest);
    std::uint64_t size = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), size);
    return error == std::errc() && sizes.contains(size);
  };
  const auto gone = std::remove_if(entries_.begin(), entries_.end(), [&](const std::string& line) {
    if (shown(line)) return false;
    index_.erase(line);
    return true;
  });
  if (gone == entries_.end()) return;
  entries_.erase(gone, entries_.end());
  changed_ = true;
}

void RememberedMessages::save(bool create) {
  // Nothing is written when the list is unchanged, unless create is set and no file exists yet.
  if (!changed_ && (exists_ || !create)) return;
  platform::writeFileAtomically(path_, content());
  exists_ = true;
  changed_ = false;
}

}  // namespace plumeroc::engine
