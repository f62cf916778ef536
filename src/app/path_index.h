#pragma once
// The path index: which stored message a row of the lists stands for. The key of a row is its
// identifier followed directly by its date text; the value is the container path. Keys compare
// without regard to case; a key added twice keeps both pairs and the first one answers, as in
// the two parallel lists every command looks rows up in.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "text/case.h"

namespace plumeroc::app {

class PathIndex {
 public:
  static std::string key(std::string_view identifier, std::string_view dateText);

  // Appends a pair.
  void add(std::string_view key, std::string_view containerPath);
  // The container path of the first pair of the key.
  std::optional<std::string> containerPath(std::string_view key) const;
  // Appends the pair unless the key already has one with that path (a list built again).
  void addUnlessHeld(std::string_view key, std::string_view containerPath);
  // Whether the key has a pair with that container path.
  bool holds(std::string_view key, std::string_view containerPath) const;
  // `adressemess`: the base path (container path less ".pvlx") of the key; "" when unknown.
  std::string adressemess(std::string_view key) const;
  // `adressemess2`: the key's first pair is deleted and (key, new path) appended.
  void adressemess2(std::string_view key, std::string_view newContainerPath);
  // Deletes the key's first pair; false when there is none.
  bool remove(std::string_view key);
  void clear();
  // Room for this many keys, before a large list is filled.
  void reserve(std::size_t keys) { pairs_.reserve(keys); }

  std::size_t size() const { return size_; }

 private:
  std::unordered_map<std::string, std::vector<std::string>, text::CaseInsensitiveHash, text::CaseInsensitiveEqual>
      pairs_;
  std::size_t size_ = 0;
};

}  // namespace plumeroc::app
