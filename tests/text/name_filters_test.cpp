/*
 * Checks the name filters, each of which replaces forbidden bytes one for one so the length never
 * changes, and the account folder name built from server and user.
 */
#include "text/name_filters.h"

#include <gtest/gtest.h>

namespace plumeroc::text {
namespace {

TEST(NameFilters, EachFilterMapsByteByByte) {
  struct Case {
    const char* what;
    std::string (*filter)(std::string_view);
    std::string input, expected;
  } const cases[] = {
      {"file name", fileNameFilter, "09/12/2026 14:05:09", "09\xB0" "12\xB0" "2026 14\xB0" "05\xB0" "09"},
      {"file name", fileNameFilter, "a\"*<>?\\|b", "a\xB0\xB0\xB0\xB0\xB0\xB0\xB0" "b"},
      {"user name", userNameFilter, "jean-pierre dupont", "jeanRpierreRdupont"},
      {"user name", userNameFilter, "h\xE9l\xE8ne\xED", "h\xE9l\xE8neR"},  // 0xED is outside à..ì
      {"account", accountNameFilter, "pop.free.fr", "popRfreeRfr"},
      {"account", accountNameFilter, "j\xE9r\xF4me@x", "jRrRmeRx"},
      {"folder", folderNameFilter, "Mes factures 2026!", "Mes_factures_2026_"},
      {"blank", blankFilter, "Archive: 12/2026?", "Archive  12 2026 "},
      {"blank", blankFilter, "caf\xE9 ok", "caf\xE9 ok"},
  };
  for (const auto& c : cases) {
    const std::string out = c.filter(c.input);
    EXPECT_EQ(out, c.expected) << c.what << ": " << c.input;
    // Each filter keeps the input's length, since every byte maps to exactly one byte.
    EXPECT_EQ(out.size(), c.input.size()) << c.what;
  }
}

TEST(NameFilters, AccountFolderJoinsServerAndUser) {
  // The account folder name is the filtered server followed directly by the filtered user, with no
  // separator.
  EXPECT_EQ(accountFolderName("pop.orange.fr", "jean.dupont"), "popRorangeRfrjeanRdupont");
}

}  // namespace
}  // namespace plumeroc::text
