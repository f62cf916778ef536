#include "app/list_model.h"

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

std::string_view ListModel::cell(std::size_t index, std::size_t column) const {
  const ListRow& r = rows_[index];
  if (column == 0) return r.caption;
  return column - 1 < r.subItems.size() ? std::string_view(r.subItems[column - 1]) : std::string_view();
}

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
  observers_.notify({ChangeKind::Reset});
}

std::size_t ListModel::append(ListRow row) {
  rows_.push_back(std::move(row));
  observers_.notify({ChangeKind::Inserted, rows_.size() - 1});
  return rows_.size() - 1;
}

void ListModel::removeAt(std::size_t index) {
  if (index >= rows_.size()) return;
  rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(index));
  observers_.notify({ChangeKind::Removed, index});
}

void ListModel::replace(std::size_t index, ListRow row) {
  if (index >= rows_.size()) return;
  rows_[index] = std::move(row);
  observers_.notify({ChangeKind::Changed, index});
}

void ListModel::sortByColumn(std::size_t column, const text::ColumnSortPass& pass) {
  const bool dateColumn = column < columns_.size() && text::isDateColumnCaption(columns_[column]);
  text::sortRows(
      rows_,
      [column](const ListRow& r) -> std::string_view {
        if (column == 0) return r.caption;
        return column - 1 < r.subItems.size() ? std::string_view(r.subItems[column - 1]) : std::string_view();
      },
      dateColumn, pass);
  sortedColumn_ = column;
  headerImage_ = pass.headerImage;
  observers_.notify({ChangeKind::Reset});
}

}  // namespace plumeroc::app
