#include "app/list_model.h"

#include <gtest/gtest.h>

#include "app/path_index.h"

namespace plumeroc::app {
namespace {

TEST(ListModel, PriorityDigitsGiveTheTextColour) {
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

  list.sortByColumn(2, direction.click());  // dates ascending
  EXPECT_EQ(list.cell(0, 1), "b");
  EXPECT_EQ(list.cell(2, 1), "a");
  EXPECT_EQ(list.headerImage(), 3);
  list.sortByColumn(3, direction.click());  // texts, case ignored, the other way round
  EXPECT_EQ(list.cell(0, 3), "A");
  EXPECT_EQ(list.cell(2, 3), "c");
  EXPECT_EQ(list.headerImage(), 2);
  EXPECT_EQ(list.sortedColumn(), 3u);
  EXPECT_EQ(heard, (std::vector{ListModel::ChangeKind::Reset, ListModel::ChangeKind::Reset}));
  EXPECT_EQ(list.cell(0, 9), "");  // past the row's texts
}

TEST(PathIndex, KeysFindTheirContainerAndMoveToNewPaths) {
  PathIndex index;
  const std::string key = PathIndex::key("4711", "09/12/2026 14:05:09");
  EXPECT_EQ(key, "471109/12/2026 14:05:09");
  EXPECT_EQ(index.adressemess(key), "");

  index.add(key, "/d/pop/a.pvlx");
  index.add("X1" "09/12/2026 14:05:09", "/d/pop/b.pvlx");
  index.add(key, "/d/pop/duplicate.pvlx");  // the first pair of a key answers
  EXPECT_EQ(index.adressemess(key), "/d/pop/a");
  EXPECT_EQ(index.adressemess("x109/12/2026 14:05:09"), "/d/pop/b");  // case ignored
  EXPECT_EQ(index.size(), 3u);

  index.adressemess2(key, "/d/FAVORIS/a.pvlx");
  EXPECT_EQ(index.adressemess(key), "/d/pop/duplicate");
  EXPECT_TRUE(index.holds(key, "/d/FAVORIS/a.pvlx"));
  EXPECT_FALSE(index.holds(key, "/d/pop/a.pvlx"));
  EXPECT_EQ(index.size(), 3u);
  EXPECT_TRUE(index.remove(key));
  EXPECT_EQ(index.adressemess(key), "/d/FAVORIS/a");
}

}  // namespace
}  // namespace plumeroc::app
