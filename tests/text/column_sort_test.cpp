/*
 * Checks column sorting. One ColumnSortDirection per column switches the direction and the header
 * image on each click. Text columns sort by byte without regard to case, and date columns sort as
 * day/month/year date-times.
 */
#include "text/column_sort.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace plumeroc::text {
namespace {

struct Row {
  std::string caption;
  std::string date;
};

// Reduces the rows to their captions, so one comparison checks the whole order.
std::vector<std::string> captions(const std::vector<Row>& rows) {
  std::vector<std::string> out;
  for (const auto& r : rows) out.push_back(r.caption);
  return out;
}

TEST(ColumnSort, OneFlagAlternatesTheWayAndTheHeaderImage) {
  ColumnSortDirection direction;
  EXPECT_FALSE(direction.isSet());
  const ColumnSortPass first = direction.click();
  const ColumnSortPass second = direction.click();
  const ColumnSortPass third = direction.click();
  // The first click gives the non-reversed pass with header image 3, the second the reversed pass
  // with image 2, and the third starts over.
  EXPECT_FALSE(first.reversed);
  EXPECT_EQ(first.headerImage, 3);
  EXPECT_TRUE(second.reversed);
  EXPECT_EQ(second.headerImage, 2);
  EXPECT_FALSE(third.reversed);
  EXPECT_TRUE(direction.isSet());
}

TEST(ColumnSort, TextsGoDescendingFirstWithoutRegardToCase) {
  std::vector<Row> rows{{"b", ""}, {"\xC9t\xE9", ""}, {"A", ""}, {"c", ""}, {"a", ""}};
  ColumnSortDirection direction;
  const auto caption = [](const Row& r) -> std::string_view { return r.caption; };
  // For a text column, the first, non-reversed pass sorts descending.
  sortRows(rows, caption, false, direction.click());
  // "A" and "a" compare equal and keep their order; É sorts by its byte after the ASCII letters.
  EXPECT_EQ(captions(rows), (std::vector<std::string>{"\xC9t\xE9", "c", "b", "A", "a"}));
  sortRows(rows, caption, false, direction.click());
  // The reversed pass sorts ascending, and the equal "A" and "a" keep the order they had after the
  // first pass.
  EXPECT_EQ(captions(rows), (std::vector<std::string>{"A", "a", "b", "c", "\xC9t\xE9"}));
}

TEST(ColumnSort, DateColumnsGoAscendingFirstAsDateTimes) {
  // As texts these would sort the other way round: day before month before year.
  std::vector<Row> rows{{"new year", "02/01/2027 00:00:00"},
                        {"eve", "31/12/2026 23:59:59"},
                        {"broken", "pas une date"},
                        {"eve, earlier", "31/12/2026 08:00:00"},
                        {"day only", "31/12/2026"}};
  ColumnSortDirection direction;
  const auto date = [](const Row& r) -> std::string_view { return r.date; };
  EXPECT_TRUE(isDateColumnCaption("Date :"));
  EXPECT_FALSE(isDateColumnCaption("Titre :"));
  // The unparsable date sorts before every real one, and the bare day sorts before that day's
  // times; the second click reverses the whole order.
  sortRows(rows, date, true, direction.click());
  EXPECT_EQ(captions(rows), (std::vector<std::string>{"broken", "day only", "eve, earlier", "eve", "new year"}));
  sortRows(rows, date, true, direction.click());
  EXPECT_EQ(captions(rows), (std::vector<std::string>{"new year", "eve", "eve, earlier", "day only", "broken"}));
}

}  // namespace
}  // namespace plumeroc::text
