/*
 * Checks the cp1252 case helpers: single-byte upper- and lower-casing, whole-string comparison,
 * search and prefix or suffix tests, a case-blind hash set, and trimming.
 */
#include "text/case.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace plumeroc::text {
namespace {

TEST(Case, UpperCasesCp1252Letters) {
  struct Case {
    unsigned char lower, upper;
  } const cases[] = {
      {'a', 'A'}, {'z', 'Z'}, {0xE9, 0xC9} /* é */, {0xE0, 0xC0} /* à */, {0xFE, 0xDE} /* þ */,
      {0x9A, 0x8A} /* š */, {0x9C, 0x8C} /* œ */, {0x9E, 0x8E} /* ž */, {0xFF, 0x9F} /* ÿ */,
      {0xF7, 0xF7} /* ÷ has no case */, {0xDF, 0xDF} /* ß */, {0xB5, 0xB5} /* µ */, {'1', '1'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(upperCp1252(c.lower), c.upper) << int{c.lower};
    // Characters with no other case in cp1252, such as ß and µ, map to themselves, so only the
    // pairs that differ are checked back the other way.
    if (c.lower != c.upper) {
      EXPECT_EQ(lowerCp1252(c.upper), c.lower) << int{c.upper};
    }
  }
}

TEST(Case, ComparesAndFindsWithoutRegardToCase) {
  EXPECT_TRUE(equalsIgnoreCase("NETTOYAGE", "Nettoyage"));
  EXPECT_TRUE(equalsIgnoreCase("\xC9t\xE9", "\xE9T\xC9"));
  EXPECT_FALSE(equalsIgnoreCase("Use", "User"));
  EXPECT_EQ(compareIgnoreCase("abc", "ABD"), -1);
  // A string sorts after one it begins with: "abc" against "AB" gives 1.
  EXPECT_EQ(compareIgnoreCase("abc", "AB"), 1);
  EXPECT_EQ(compareIgnoreCase("", ""), 0);
  // Positions are byte offsets: "?SUBJECT=" starts at offset 10 of the mailto text.
  EXPECT_EQ(findIgnoreCase("mailto:a@b?Subject=x", "?SUBJECT="), 10u);
  EXPECT_EQ(findIgnoreCase("abc", "abcd"), std::string_view::npos);
  EXPECT_TRUE(endsWithIgnoreCase("/a/b.PVLX", ".pvlx"));
  EXPECT_TRUE(startsWithIgnoreCase("FILETOSEND/x|", "filetosend"));
}

TEST(Case, HashedSetsFindKeysInAnotherCase) {
  std::unordered_set<std::string, CaseInsensitiveHash, CaseInsensitiveEqual> set{"/Data/Jean/Msg.pvlx"};
  EXPECT_TRUE(set.contains(std::string("/DATA/JEAN/MSG.PVLX")));
  EXPECT_FALSE(set.contains(std::string("/data/jean/msg2.pvlx")));
}

TEST(Case, TrimRemovesBlanksAndControls) {
  EXPECT_EQ(trim(" \t value \r\n"), "value");
  EXPECT_EQ(trim("   "), "");
  EXPECT_EQ(trim("a b"), "a b");
}

}  // namespace
}  // namespace plumeroc::text
