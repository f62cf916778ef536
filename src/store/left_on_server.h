#pragma once
// ontheserveur.OVT: the messages the user chose to leave on the server, so that they are not
// offered again. One key per line: the message's date text, its subject and its size in bytes,
// written one after the other. Lookups ignore letter case.
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "text/case.h"

namespace plumeroc::store {

std::string leftOnServerKey(std::string_view dateText, std::string_view subject, std::uint64_t size);

class LeftOnServerList {
 public:
  // The lines of the file, then, from the last to the first, every line whose first 10
  // characters (its date) lie more than 30 whole days away from the day of `now` is dropped; a
  // line that does not start with a date is dropped too (it could never age out). Returns the
  // number of lines dropped.
  std::size_t load(std::string_view content, std::time_t now);
  // Loads the file; a missing file gives an empty list.
  std::size_t loadFile(std::string_view path, std::time_t now);

  bool contains(std::string_view key) const { return index_.contains(key); }
  // Appends the key unless it is already there.
  void add(std::string_view key);
  const std::vector<std::string>& lines() const { return lines_; }

  std::string serialize() const;
  // Written atomically; throws std::system_error.
  void saveFile(std::string_view path) const;

 private:
  std::vector<std::string> lines_;
  std::unordered_multiset<std::string, text::CaseInsensitiveHash, text::CaseInsensitiveEqual> index_;
};

}  // namespace plumeroc::store
