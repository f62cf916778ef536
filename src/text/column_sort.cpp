/*
 * Orders the cells of a report list column for one header click. ColumnSortDirection::click yields
 * the pass, and sortedOrder or sortsBefore apply it: text cells compare case-insensitively through
 * compareIgnoreCase, and date cells compare as numeric keys built by dateKey.
 */
#include "text/column_sort.h"

#include <algorithm>
#include <cstdint>

#include "text/case.h"

namespace plumeroc::text {
namespace {

// Appends len decimal digits starting at pos to out. It returns false when the range runs past the
// end or holds a non-digit; out may then hold a partial value.
bool digits(std::string_view s, std::size_t pos, std::size_t len, std::int64_t& out) {
  if (pos + len > s.size()) return false;
  for (std::size_t i = pos; i < pos + len; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    out = out * 10 + (s[i] - '0');
  }
  return true;
}

// yyyymmddhhmmss of a "dd/mm/yyyy[ hh:mm:ss]" text, or -1. Local wall-clock fields compare in
// the same order as the date-times they stand for, so no time zone is needed.
std::int64_t dateKey(std::string_view s) {
  // All time fields start at zero, so a bare "dd/mm/yyyy" text sorts as midnight of that day.
  std::int64_t day = 0, month = 0, year = 0, h = 0, m = 0, sec = 0;
  if (s.size() < 10 || s[2] != '/' || s[5] != '/' || !digits(s, 0, 2, day) || !digits(s, 3, 2, month) ||
      !digits(s, 6, 4, year))
    return -1;
  // A time is read only when all three separators are in place; otherwise the date alone counts.
  // Bad digits between correct separators make the whole cell unreadable.
  if (s.size() >= 19 && s[10] == ' ' && s[13] == ':' && s[16] == ':' &&
      !(digits(s, 11, 2, h) && digits(s, 14, 2, m) && digits(s, 17, 2, sec)))
    return -1;
  // For example, "05/03/2021 14:07:09" gives 20210305140709. Every readable key is zero or more,
  // so -1 sorts before all of them.
  return ((((year * 100 + month) * 100 + day) * 100 + h) * 100 + m) * 100 + sec;
}

}  // namespace

// The pass reflects the flag as it was before this click. A false flag gives image 3 and true
// gives image 2, which is why the images alternate 3, 2, 3.
ColumnSortPass ColumnSortDirection::click() {
  const ColumnSortPass pass{flag_, flag_ ? 2 : 3};
  flag_ = !flag_;
  return pass;
}

bool isDateColumnCaption(std::string_view caption) { return caption == kDateColumnCaption; }

bool sortsBefore(std::string_view a, std::string_view b, bool dateColumn, const ColumnSortPass& pass) {
  if (dateColumn) {
    const std::int64_t ka = dateKey(a), kb = dateKey(b);
    // Not reversed means ascending keys, so unreadable dates come first.
    return pass.reversed ? ka > kb : ka < kb;
  }
  const int c = compareIgnoreCase(a, b);
  // Not reversed means c > 0 puts a first, which gives descending text.
  return pass.reversed ? c < 0 : c > 0;
}

std::vector<std::size_t> sortedOrder(const std::vector<std::string_view>& cells, bool dateColumn,
                                     const ColumnSortPass& pass) {
  // The identity permutation is what stable_sort reorders, so equal cells keep their original
  // positions.
  std::vector<std::size_t> order(cells.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  if (dateColumn) {
    // Each date read once rather than at every comparison.
    std::vector<std::int64_t> keys(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) keys[i] = dateKey(cells[i]);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
      return pass.reversed ? keys[x] > keys[y] : keys[x] < keys[y];
    });
  } else {
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t x, std::size_t y) { return sortsBefore(cells[x], cells[y], false, pass); });
  }
  return order;
}

}  // namespace plumeroc::text
