/*
 * ListModel is tested for three things. A priority digit gives a row's text colour. A header click
 * sorts the rows, sends a Reset and sets the header image. insertSorted leaves the same order that
 * appending and fully re-sorting would; when the list already stands in that order, the only
 * change heard is one Inserted, and otherwise a Reset is heard.
 */
#include "app/list_model.h"

#include <gtest/gtest.h>

#include <functional>

namespace plumeroc::app {
namespace {

TEST(ListModel, PriorityDigitsGiveTheTextColour) {
  // Only the single digits 1 to 5 give a colour; "11", a letter and an empty text all give the
  // default.
  const std::pair<const char*, TextColour> cases[] = {
      {"1", TextColour::Red},      {"2", TextColour::Maroon}, {"3", TextColour::Default}, {"4", TextColour::Blue},
      {"5", TextColour::Navy},     {"N", TextColour::Default}, {"", TextColour::Default}, {"11", TextColour::Default},
  };
  for (const auto& [priority, colour] : cases) EXPECT_EQ(priorityColour(priority), colour) << priority;

  // The server listing takes its colour from the column "P :", the other lists from the caption.
  ListModel listing("l", {"", "Serveur", "P :"}, 2);
  listing.append({"", 0, {"pop", "1"}});
  EXPECT_EQ(listing.colour(0), TextColour::Red);
  ListModel messages("m", {"", "ID :"});
  messages.append({"1", 1, {"7"}});
  messages.append({"4", 1, {"8"}});
  EXPECT_EQ(messages.colour(0), TextColour::Red);
  EXPECT_EQ(messages.colour(1), TextColour::Blue);
}

TEST(ListModel, AHeaderClickSortsTheRowsAndObserversHearIt) {
  ListModel list("m", {"", "ID :", "Date :", "Titre :"});
  list.assign({{"3", 1, {"a", "02/01/2026 10:00:00", "b"}},
               {"3", 1, {"b", "31/12/2025 23:59:59", "A"}},
               {"3", 1, {"c", "02/01/2026 09:00:00", "c"}}});
  std::vector<ListModel::ChangeKind> heard;
  list.subscribe([&](const ListModel::Change& c) { heard.push_back(c.kind); });
  text::ColumnSortDirection direction;

  // The first click sorts ascending and gives header image 3. Dates are compared as dates, so
  // 31/12/2025 comes first, although it would come last as plain text.
  list.sortByColumn(2, direction.click());  // dates ascending
  EXPECT_EQ(list.cell(0, 1), "b");
  EXPECT_EQ(list.cell(2, 1), "a");
  EXPECT_EQ(list.headerImage(), 3);
  // The second click flips the direction even on a new column, giving header image 2.
  list.sortByColumn(3, direction.click());  // texts, case ignored, the other way round
  EXPECT_EQ(list.cell(0, 3), "A");
  EXPECT_EQ(list.cell(2, 3), "c");
  EXPECT_EQ(list.headerImage(), 2);
  EXPECT_EQ(list.sortedColumn(), 3u);
  EXPECT_EQ(heard, (std::vector{ListModel::ChangeKind::Reset, ListModel::ChangeKind::Reset}));
  // A cell past the row's texts reads as an empty string.
  EXPECT_EQ(list.cell(0, 9), "");  // past the row's texts
}

// A sorted insert leaves the rows exactly as appending and sorting again would (ties: the new row
// after the rows it ties with), and moves no other row when the list is in that order already.
TEST(ListModel, ASortedInsertGivesTheOrderOfAFullSort) {
  const std::vector<ListRow> rows = {{"3", 1, {"a", "02/01/2026 10:00:00"}, "/d/a.pvlx"},
                                     {"3", 1, {"b", "31/12/2025 23:59:59"}, "/d/b.pvlx"},
                                     {"3", 1, {"c", "02/01/2026 10:00:00"}, "/d/c.pvlx"},
                                     {"3", 1, {"d", "garbled"}, "/d/d.pvlx"}};
  const ListRow added{"5", 5, {"n", "02/01/2026 10:00:00"}, "/d/n.pvlx"};
  const text::ColumnSortPass ascending{false, 3}, descending{true, 2};
  struct Case {
    const char* what;
    std::function<void(ListModel&)> before;
    text::ColumnSortPass pass;
    bool inPlace;
  };
  // An insert in place is expected only when the list is already sorted on column 2 with the same
  // pass, has changed since in a way that leaves the order alone (an icon), or is empty. Every
  // other case forces a full sort.
  const Case cases[] = {
      {"sorted the same way", [&](ListModel& l) { l.sortByColumn(2, descending); }, descending, true},
      {"sorted ascending", [&](ListModel& l) { l.sortByColumn(2, ascending); }, ascending, true},
      {"sorted the other way", [&](ListModel& l) { l.sortByColumn(2, ascending); }, descending, false},
      {"sorted by another column", [&](ListModel& l) { l.sortByColumn(1, descending); }, descending, false},
      {"never sorted", [](ListModel&) {}, descending, false},
      {"a row appended since", [&](ListModel& l) {
         l.sortByColumn(2, descending);
         l.append({"3", 1, {"z", "01/01/2030 00:00:00"}, "/d/z.pvlx"});
       }, descending, false},
      {"a date changed since", [&](ListModel& l) {
         l.sortByColumn(2, descending);
         l.replace(3, {"3", 1, {"d", "01/01/2030 00:00:00"}, "/d/d.pvlx"});
       }, descending, false},
      {"an icon changed since", [&](ListModel& l) {
         l.sortByColumn(2, descending);
         ListRow read = l.row(0);
         read.icon = 0;
         l.replace(0, read);
       }, descending, true},
      {"emptied", [&](ListModel& l) { l.clear(); }, descending, true},
  };
  for (const auto& c : cases) {
    ListModel list("m", {"", "ID :", "Date :"}), expected("m", {"", "ID :", "Date :"});
    for (ListModel* l : {&list, &expected}) {
      l->assign(rows);
      c.before(*l);
    }
    expected.append(added);
    // In a full sort, the added row ties with rows a and c on their date and goes after them.
    expected.sortByColumn(2, c.pass);
    std::vector<ListModel::Change> heard;
    // Subscribing after the setup means only the changes from insertSorted are heard.
    list.subscribe([&](const ListModel::Change& change) { heard.push_back(change); });
    list.insertSorted(added, 2, c.pass);
    EXPECT_EQ(list.rows(), expected.rows()) << c.what;
    EXPECT_EQ(list.headerImage(), c.pass.headerImage) << c.what;
    EXPECT_EQ(list.sortedColumn(), 2u) << c.what;
    if (c.inPlace) {
      ASSERT_EQ(heard.size(), 1u) << c.what;
      EXPECT_EQ(heard[0].kind, ListModel::ChangeKind::Inserted) << c.what;
      // The Inserted change's row index points at the new row.
      EXPECT_EQ(list.row(heard[0].row).messagePath, "/d/n.pvlx") << c.what;
    } else {
      // Here only the last change is checked, which must be a Reset.
      EXPECT_EQ(heard.back().kind, ListModel::ChangeKind::Reset) << c.what;
    }
  }
}

}  // namespace
}  // namespace plumeroc::app
