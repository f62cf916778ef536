#pragma once
// How every report list sorts when a column header is clicked (message lists, address book,
// archive list, search results, export list, mailing list). One direction flag is shared by all
// of them: a click on any list flips it, so two clicks on two lists sort them opposite ways.
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

namespace plumeroc::text {

// Shown in the first panel of the main window's status bar while a list sorts.
inline constexpr std::string_view kColumnsSortedStatus = "Colonnes rang\xE9""es";
// The caption of the columns that sort as date-times.
inline constexpr std::string_view kDateColumnCaption = "Date :";

// What one click does.
struct ColumnSortPass {
  // False: text columns descending, date columns ascending. True: both the other way.
  bool reversed = false;
  // The sort image shown right of the clicked column's caption (3, then 2 on the next click).
  int headerImage = 3;
};

// The program-wide direction flag; false at start-up.
class ColumnSortDirection {
 public:
  // A click on a column header of any list: the pass to sort by; flips the flag.
  ColumnSortPass click();
  bool isSet() const { return flag_; }

 private:
  bool flag_ = false;
};

bool isDateColumnCaption(std::string_view caption);

// The ordering of one pass: true when cell a goes before cell b. Texts compare without regard to
// case; date columns compare the date-times of "dd/mm/yyyy[ hh:mm:ss]" texts, an unreadable date
// counting as older than any readable one.
bool sortsBefore(std::string_view a, std::string_view b, bool dateColumn, const ColumnSortPass& pass);

// The order sortsBefore gives the cells, cells that compare equal keeping theirs: the i-th
// position of the result is the index of the cell that goes i-th.
std::vector<std::size_t> sortedOrder(const std::vector<std::string_view>& cells, bool dateColumn,
                                     const ColumnSortPass& pass);

// Sorts whole rows by one cell (cell(row) gives the column's text; for the first column, the
// caption). Rows that compare equal keep their order. The order is found on the cells alone, and
// each row then moves once (a list of 100,000 messages is sorted at every start).
template <typename Row, typename Cell>
void sortRows(std::vector<Row>& rows, Cell cell, bool dateColumn, const ColumnSortPass& pass) {
  std::vector<std::size_t> order;
  {
    std::vector<std::string_view> cells;
    cells.reserve(rows.size());
    for (const Row& row : rows) cells.push_back(cell(row));
    order = sortedOrder(cells, dateColumn, pass);
  }
  std::vector<Row> sorted;
  sorted.reserve(rows.size());
  for (const std::size_t i : order) sorted.push_back(std::move(rows[i]));
  rows = std::move(sorted);
}

}  // namespace plumeroc::text
