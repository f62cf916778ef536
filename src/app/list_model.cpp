/*
 * Keeps the rows of one list and tells subscribers each change as a Reset, Inserted, Removed or
 * Changed, with the row index where one row is meant. Sorting goes through text::sortRows on one
 * column's cell text, with date ordering chosen from the column's caption. The model remembers the
 * column, direction and header image of the last sort, and a flag saying whether the rows are
 * still in that order. insertSorted relies on that flag to place a row with a binary search
 * instead of a full sort: assign and append clear it, and replace clears it only when the sorted
 * column's text changes.
 */
#include "app/list_model.h"

#include <algorithm>

namespace plumeroc::app {

TextColour priorityColour(std::string_view priority) {
  if (priority == "1") return TextColour::Red;
  if (priority == "2") return TextColour::Maroon;
  if (priority == "4") return TextColour::Blue;
  if (priority == "5") return TextColour::Navy;
  return TextColour::Default;
}

ListModel::ListModel(std::string name, std::vector<std::string> columns, std::size_t colourColumn)
    : name_(std::move(name)), columns_(std::move(columns)), colourColumn_(colourColumn) {}

namespace {

// Column n above 0 is subItems[n-1]; a column past the row's texts reads as an empty view. For
// example, column 3 of a row with two subItems gives "". The view points into the row and is valid
// while the row is unchanged.
std::string_view cellOf(const ListRow& r, std::size_t column) {
  if (column == 0) return r.caption;
  return column - 1 < r.subItems.size() ? std::string_view(r.subItems[column - 1]) : std::string_view();
}

}  // namespace

std::string_view ListModel::cell(std::size_t index, std::size_t column) const { return cellOf(rows_[index], column); }

// With colourColumn_ 0, the caption holds the priority digit.
TextColour ListModel::colour(std::size_t index) const { return priorityColour(cell(index, colourColumn_)); }

std::optional<std::size_t> ListModel::columnOf(std::string_view caption) const {
  for (std::size_t i = 0; i < columns_.size(); ++i)
    if (columns_[i] == caption) return i;
  return std::nullopt;
}

void ListModel::clear() {
  rows_.clear();
  observers_.notify({ChangeKind::Reset});
}

void ListModel::assign(std::vector<ListRow> rows) {
  rows_ = std::move(rows);
  inSortOrder_ = false;
  observers_.notify({ChangeKind::Reset});
}

std::size_t ListModel::append(ListRow row) {
  rows_.push_back(std::move(row));
  inSortOrder_ = false;
  observers_.notify({ChangeKind::Inserted, rows_.size() - 1});
  return rows_.size() - 1;
}

// Removing keeps the other rows in their relative order, so the sort flag stays as it is; an index
// past the end is ignored without a notice.
void ListModel::removeAt(std::size_t index) {
  if (index >= rows_.size()) return;
  rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(index));
  observers_.notify({ChangeKind::Removed, index});
}

void ListModel::replace(std::size_t index, ListRow row) {
  if (index >= rows_.size()) return;
  // A row can only leave its sorted place when the sorted column's text changes, so a replace that
  // keeps that cell leaves insertSorted's fast path usable.
  if (sortedColumn_ && cellOf(rows_[index], *sortedColumn_) != cellOf(row, *sortedColumn_)) inSortOrder_ = false;
  rows_[index] = std::move(row);
  observers_.notify({ChangeKind::Changed, index});
}

void ListModel::sortByColumn(std::size_t column, const text::ColumnSortPass& pass) {
  text::sortRows(rows_, [column](const ListRow& r) { return cellOf(r, column); }, isDateColumn(column), pass);
  sortedColumn_ = column;
  sortedReversed_ = pass.reversed;
  headerImage_ = pass.headerImage;
  inSortOrder_ = true;
  observers_.notify({ChangeKind::Reset});
}

void ListModel::insertSorted(ListRow row, std::size_t column, const text::ColumnSortPass& pass) {
  // An empty list counts as in order for any pass. A pass with the other direction, or on another
  // column, goes through append and then a full sort.
  const bool inOrder = rows_.empty() || (inSortOrder_ && sortedColumn_ == column && sortedReversed_ == pass.reversed);
  if (!inOrder) {
    append(std::move(row));
    sortByColumn(column, pass);
    return;
  }
  // After the rows it ties with, as a stable sort leaves the row appended last.
  const bool dateColumn = isDateColumn(column);
  const std::string_view key = cellOf(row, column);
  // With keys a, b, b, c, inserting b stops at c, because b does not sort before b: the index is
  // 3.
  const auto at = std::upper_bound(rows_.begin(), rows_.end(), key, [&](std::string_view k, const ListRow& r) {
    return text::sortsBefore(k, cellOf(r, column), dateColumn, pass);
  });
  const auto index = static_cast<std::size_t>(at - rows_.begin());
  rows_.insert(at, std::move(row));
  sortedColumn_ = column;
  sortedReversed_ = pass.reversed;
  headerImage_ = pass.headerImage;
  inSortOrder_ = true;
  observers_.notify({ChangeKind::Inserted, index});
}

bool ListModel::isDateColumn(std::size_t column) const {
  return column < columns_.size() && text::isDateColumnCaption(columns_[column]);
}

}  // namespace plumeroc::app
