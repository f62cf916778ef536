/*
 * Keeps two vectors index for index: the entries as given and their upper-cased forms. Every
 * change below edits both at the same position, so upper(i) always belongs to operator[](i). The
 * searches read only the upper-cased copy, so callers pass text already upper-cased, except to
 * containsIgnoreCase, which upper-cases its argument itself.
 */
#include "text/match_list.h"

#include <algorithm>

#include "text/case.h"

namespace plumeroc::text {

// The empty test comes first because find would report an empty view at position 0.
bool occursIn(std::string_view needle, std::string_view haystack) {
  return !needle.empty() && haystack.find(needle) != std::string_view::npos;
}

MatchList::MatchList(std::vector<std::string> items) { assign(std::move(items)); }

// Rebuilds upper_ from scratch, and the reserve keeps that to one allocation.
void MatchList::assign(std::vector<std::string> items) {
  items_ = std::move(items);
  upper_.clear();
  upper_.reserve(items_.size());
  for (const auto& item : items_) upper_.push_back(toUpperCp1252(item));
}

void MatchList::append(std::string item) {
  upper_.push_back(toUpperCp1252(item));
  items_.push_back(std::move(item));
}

void MatchList::insertFront(std::string item) {
  upper_.insert(upper_.begin(), toUpperCp1252(item));
  items_.insert(items_.begin(), std::move(item));
}

// An index past the end is ignored, not thrown on.
void MatchList::removeAt(std::size_t index) {
  if (index >= items_.size()) return;
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
  upper_.erase(upper_.begin() + static_cast<std::ptrdiff_t>(index));
}

void MatchList::clear() {
  items_.clear();
  upper_.clear();
}

bool MatchList::containsIgnoreCase(std::string_view text) const {
  const std::string upperText = toUpperCp1252(text);
  return std::find(upper_.begin(), upper_.end(), upperText) != upper_.end();
}

// Entry inside text. anyContains is the reverse. For entry "SPAM", anyOccursIn("BUY SPAM") and
// anyContains("SPA") are both true.
bool MatchList::anyOccursIn(std::string_view upperText) const {
  return std::any_of(upper_.begin(), upper_.end(), [&](const std::string& e) { return occursIn(e, upperText); });
}

bool MatchList::anyContains(std::string_view upperNeedle) const {
  return std::any_of(upper_.begin(), upper_.end(),
                     [&](const std::string& e) { return occursIn(upperNeedle, e); });
}

}  // namespace plumeroc::text
