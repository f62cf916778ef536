#pragma once
// One list of the main window without its pixels: named columns and rows of a caption (the first
// column), an icon number, the texts of the other columns and, for a stored message, its
// identity. The text colour of a row follows its priority digit. Lives on the main thread; windows subscribe to its changes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/observers.h"
#include "text/column_sort.h"

namespace plumeroc::app {

struct ListRow {
  std::string caption;
  int icon = -1;  // -1: none
  std::vector<std::string> subItems;
  // The stored message the row stands for: its identity in the message catalogue (the container
  // path). Empty for rows that are not stored messages.
  std::string messagePath = {};
  // A message on an IMAP server: its folder's UIDVALIDITY and its UID (0: not one).
  std::uint32_t uidValidity = 0, uid = 0;

  bool operator==(const ListRow&) const = default;
};

enum class TextColour { Default, Red, Maroon, Blue, Navy };
// "1" red, "2" maroon, "4" blue, "5" navy; anything else keeps the default colour.
TextColour priorityColour(std::string_view priority);

class ListModel {
 public:
  enum class ChangeKind { Reset, Inserted, Removed, Changed };
  struct Change {
    ChangeKind kind;
    std::size_t row = 0;  // for Inserted, Removed and Changed
  };

  // columns[0] is the caption column. The colour comes from the caption, or from the column
  // colourColumn (>= 1) when given (the server listing's "P :").
  ListModel(std::string name, std::vector<std::string> columns, std::size_t colourColumn = 0);

  const std::string& name() const { return name_; }
  const std::vector<std::string>& columns() const { return columns_; }
  const std::vector<ListRow>& rows() const { return rows_; }
  std::size_t size() const { return rows_.size(); }
  bool empty() const { return rows_.empty(); }
  const ListRow& row(std::size_t index) const { return rows_[index]; }
  // The text of a column of a row: column 0 is the caption; "" past the row's texts.
  std::string_view cell(std::size_t index, std::size_t column) const;
  TextColour colour(std::size_t index) const;
  // The first column with that caption.
  std::optional<std::size_t> columnOf(std::string_view caption) const;

  void clear();
  void assign(std::vector<ListRow> rows);
  std::size_t append(ListRow row);
  void removeAt(std::size_t index);
  void replace(std::size_t index, ListRow row);

  // Sorts every row by one column for one header click, as every report list does. The clicked
  // column then shows the pass's header image.
  void sortByColumn(std::size_t column, const text::ColumnSortPass& pass);
  // Adds a row where that sort would put it, leaving the rows as append() then sortByColumn()
  // would; when the rows are in that order already (the last sort was the same and no change
  // since has moved a row out of it), the others stay where they are and one Inserted is told.
  void insertSorted(ListRow row, std::size_t column, const text::ColumnSortPass& pass);
  std::optional<std::size_t> sortedColumn() const { return sortedColumn_; }
  int headerImage() const { return headerImage_; }

  int subscribe(Observers<Change>::Observer observer) { return observers_.subscribe(std::move(observer)); }
  void unsubscribe(int id) { observers_.unsubscribe(id); }

 private:
  bool isDateColumn(std::size_t column) const;

  std::string name_;
  std::vector<std::string> columns_;
  std::size_t colourColumn_;
  std::vector<ListRow> rows_;
  std::optional<std::size_t> sortedColumn_;
  int headerImage_ = -1;
  // The rows are in the order of the last sort (sortedColumn_, sortedReversed_).
  bool inSortOrder_ = false;
  bool sortedReversed_ = false;
  Observers<Change> observers_;
};

}  // namespace plumeroc::app
