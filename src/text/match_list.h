#pragma once
// An ordered list of texts kept with their upper-cased forms. The anti-spam lists, the address
// book and the clean-up exemptions are searched once per message against thousands of entries;
// upper-casing each entry once, when it enters the list, keeps those tests free of allocation.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace plumeroc::text {

// Whether needle occurs in haystack. An empty needle never does: an empty list entry, or an
// empty text looked for, matches nothing.
bool occursIn(std::string_view needle, std::string_view haystack);

class MatchList {
 public:
  MatchList() = default;
  explicit MatchList(std::vector<std::string> items);

  const std::vector<std::string>& items() const { return items_; }
  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  const std::string& operator[](std::size_t index) const { return items_[index]; }
  const std::string& upper(std::size_t index) const { return upper_[index]; }

  void assign(std::vector<std::string> items);
  void append(std::string item);
  void insertFront(std::string item);
  void removeAt(std::size_t index);
  void clear();

  // Some entry equals text without regard to case.
  bool containsIgnoreCase(std::string_view text) const;
  // Some entry occurs in upperText (a text already upper-cased with toUpperCp1252).
  bool anyOccursIn(std::string_view upperText) const;
  // Some entry contains upperNeedle (already upper-cased).
  bool anyContains(std::string_view upperNeedle) const;

 private:
  std::vector<std::string> items_;
  std::vector<std::string> upper_;
};

}  // namespace plumeroc::text
