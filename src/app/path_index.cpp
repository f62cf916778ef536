/*
 * Keeps, for each case-insensitive key, its container paths in the order they were added. size_
 * counts pairs, not keys: each successful add or remove moves it by one. A key's first path
 * answers lookups, and remove drops that first path, so removing a duplicated key exposes its next
 * pair.
 */
#include "app/path_index.h"

#include <algorithm>

#include "store/component_files.h"

namespace plumeroc::app {

std::string PathIndex::key(std::string_view identifier, std::string_view dateText) {
  std::string k;
  // There is no separator: identifier "ab" with date text "c1" and identifier "a" with "bc1" both
  // give "abc1".
  k.reserve(identifier.size() + dateText.size());
  k += identifier;
  k += dateText;
  return k;
}

void PathIndex::add(std::string_view key, std::string_view containerPath) {
  auto it = pairs_.find(key);
  if (it == pairs_.end()) it = pairs_.emplace(std::string(key), std::vector<std::string>{}).first;
  // Duplicates are kept; adding the same pair twice makes two pairs.
  it->second.emplace_back(containerPath);
  ++size_;
}

std::optional<std::string> PathIndex::containerPath(std::string_view key) const {
  const auto it = pairs_.find(key);
  if (it == pairs_.end()) return std::nullopt;
  // A key stays in the map only while its vector has entries, so front() always exists.
  return it->second.front();
}

void PathIndex::addUnlessHeld(std::string_view key, std::string_view containerPath) {
  auto it = pairs_.find(key);
  if (it == pairs_.end()) {
    pairs_.emplace(std::string(key), std::vector<std::string>{std::string(containerPath)});
  } else {
    // The path compares exactly, while the key compares without regard to case.
    if (std::find(it->second.begin(), it->second.end(), containerPath) != it->second.end()) return;
    it->second.emplace_back(containerPath);
  }
  ++size_;
}

bool PathIndex::holds(std::string_view key, std::string_view containerPath) const {
  const auto it = pairs_.find(key);
  return it != pairs_.end() && std::find(it->second.begin(), it->second.end(), containerPath) != it->second.end();
}

std::string PathIndex::adressemess(std::string_view key) const {
  const auto path = containerPath(key);
  return path ? store::basePathOf(*path) : std::string();
}

void PathIndex::adressemess2(std::string_view key, std::string_view newContainerPath) {
  // With several pairs, only the first is replaced and the new pair goes to the end, so the next
  // old pair now answers; an unknown key is simply added.
  remove(key);
  add(key, newContainerPath);
}

bool PathIndex::remove(std::string_view key) {
  const auto it = pairs_.find(key);
  if (it == pairs_.end()) return false;
  it->second.erase(it->second.begin());
  if (it->second.empty()) pairs_.erase(it);
  --size_;
  return true;
}

void PathIndex::clear() {
  pairs_.clear();
  size_ = 0;
}

}  // namespace plumeroc::app
