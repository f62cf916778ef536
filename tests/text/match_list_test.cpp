/*
 * Checks MatchList: entries match as substrings of a text that is already upper-cased, an empty
 * entry matches nothing, and edits keep each entry's upper-cased form at the same index.
 */
#include "text/match_list.h"

#include <gtest/gtest.h>

#include "text/case.h"

namespace plumeroc::text {
namespace {

TEST(MatchList, EntriesMatchAsUpperCasedSubstringsAndEmptyOnesNever) {
  MatchList list({"viagra", "", "\xE9t\xE9"});
  EXPECT_TRUE(list.anyOccursIn(toUpperCp1252("Achetez du VIAGRA")));
  EXPECT_TRUE(list.anyOccursIn(toUpperCp1252("Vacances d'\xC9T\xC9")));
  EXPECT_FALSE(list.anyOccursIn(toUpperCp1252("Bonjour")));  // the empty entry matches nothing
  EXPECT_TRUE(list.anyContains(toUpperCp1252("agr")));
  EXPECT_FALSE(list.anyContains(""));
  EXPECT_FALSE(occursIn("", "abc"));
  // containsIgnoreCase compares whole entries, so the prefix "viagr" is not found.
  EXPECT_TRUE(list.containsIgnoreCase("VIAGRA"));
  EXPECT_FALSE(list.containsIgnoreCase("viagr"));
}

TEST(MatchList, EditingKeepsTheUpperCasedFormsInStep) {
  MatchList list;
  list.append("b");
  list.insertFront("a");
  list.append("c");
  list.removeAt(1);
  // An index past the end leaves the list as it is instead of failing.
  list.removeAt(7);  // out of range: nothing
  ASSERT_EQ(list.items(), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(list.upper(0), "A");
  EXPECT_EQ(list.upper(1), "C");
  EXPECT_FALSE(list.anyOccursIn("B"));
  list.clear();
  EXPECT_TRUE(list.empty());
  EXPECT_FALSE(list.anyOccursIn("A"));
}

}  // namespace
}  // namespace plumeroc::text
