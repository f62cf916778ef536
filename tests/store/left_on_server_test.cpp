/*
 * Tests the list of keys for messages left on the server. A key is a date text, the subject and
 * the size in decimal, joined with no separator. `load` keeps only the lines whose date lies
 * within 30 days of a given moment, dropping lines too far back, too far ahead, or without a date.
 * Lookups and additions ignore letter case, and the list round-trips through CRLF text and through
 * a file.
 */
#include "store/left_on_server.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/date_text.h"
#include "support/temp_dir.h"

namespace plumeroc::store {
namespace {

TEST(LeftOnServer, LinesMoreThan30DaysAwayAreDroppedAtLoad) {
  // Fixing a zone with summer time makes the date text of `now - days * 86400` the same on every
  // machine.
  setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
  tzset();
  // `now` is 09/12/2026 08:00:00 local time, so `daysAgo(31)` steps back 31 whole days to
  // 08/11/2026 08:00:00, and `daysAgo(-31)` lies 31 days ahead.
  const std::time_t now = *platform::parseDateText("09/12/2026 08:00:00");
  const auto daysAgo = [&](int days) { return platform::dateText(now - days * 86400L); };
  // Of these six lines, the 31-days-back key, the 31-days-ahead key and the line without a date
  // must go, and the other three stay.
  const std::string content = leftOnServerKey(daysAgo(31), "Old", 100) + "\r\n" +
                              leftOnServerKey(daysAgo(30), "Kept", 200) + "\r\n" +
                              leftOnServerKey(daysAgo(0), "Today", 300) + "\r\n" +
                              leftOnServerKey(daysAgo(-31), "Far future", 1) + "\r\n" + "not a date\r\n" +
                              // 30 days ago at 23:59 is still 30 whole days away.
                              "09/11/2026 23:59:59Late3\r\n";
  LeftOnServerList list;
  // `load` returns how many lines it kept, and `lines()` keeps them in content order.
  EXPECT_EQ(list.load(content, now), 3u);
  EXPECT_EQ(list.lines(), (std::vector<std::string>{leftOnServerKey(daysAgo(30), "Kept", 200),
                                                    leftOnServerKey(daysAgo(0), "Today", 300),
                                                    "09/11/2026 23:59:59Late3"}));
  // `serialize` ends every kept line with CRLF, including the last one.
  EXPECT_EQ(list.serialize(), list.lines()[0] + "\r\n" + list.lines()[1] + "\r\n" + list.lines()[2] + "\r\n");
}

TEST(LeftOnServer, KeysAreFoundInAnyLetterCaseAndAddedOnce) {
  LeftOnServerList list;
  const std::string key = leftOnServerKey("09/12/2026 14:05:09", "R\xE9union", 5120);
  EXPECT_EQ(key, "09/12/2026 14:05:09R\xE9union5120");
  list.add(key);
  // The same key upper-cased, the non-ASCII letter included, counts as already present, so the
  // list still holds one line.
  list.add("09/12/2026 14:05:09R\xC9UNION5120");
  EXPECT_EQ(list.lines().size(), 1u);
  EXPECT_TRUE(list.contains("09/12/2026 14:05:09r\xE9union5120"));
  testing::TempDir dir;
  list.saveFile(dir.file("ontheserveur.OVT"));
  LeftOnServerList again;
  // The file is reloaded against a moment one day later, so the saved key is still inside the
  // 30-day window.
  again.loadFile(dir.file("ontheserveur.OVT"), *platform::parseDateText("10/12/2026"));
  EXPECT_TRUE(again.contains(key));
  // Loading a missing file returns 0 and leaves the list empty, even though it held a key before,
  // so loading replaces the earlier contents.
  EXPECT_EQ(again.loadFile(dir.file("missing.OVT"), 0), 0u);
  EXPECT_TRUE(again.lines().empty());
}

}  // namespace
}  // namespace plumeroc::store
