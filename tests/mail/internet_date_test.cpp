/*
 * Checks parseInternetDate: each common way of writing the same moment, with a numeric offset, a
 * zone name or none, gives one time_t, and an unreadable or out-of-range value gives 0.
 */
#include "mail/internet_date.h"

#include <gtest/gtest.h>

namespace plumeroc::mail {
namespace {

TEST(InternetDate, ReadsWhatMailProgramsWrite) {
  constexpr std::time_t kExpected = 1796821509;  // 9 Dec 2026 13:05:09 UTC
  const char* variants[] = {
      "Wed, 09 Dec 2026 14:05:09 +0100",
      "Wed, 9 Dec 2026 14:05:09 +0100 (CET)",
      "9 dec 2026 14:05:09 +0100",
      "Wed,  9 Dec 26 13:05:09 GMT",
      "Wed, 9 Dec 2026 08:05:09 EST",
      "Wednesday, 09-Dec-2026 13:05:09 UT",
      "Wed, 09 Dec 2026 13:05:09",
      "Wed Dec  9 13:05:09 2026",
      "2026-12-09 14:05:09 +01:00",
      "  Wed, 09 Dec 2026 13:05:09 Z  ",
  };
  for (const char* v : variants) EXPECT_EQ(parseInternetDate(v), kExpected) << v;
  // Seconds are optional; without them the time is 13:05:00, nine seconds before kExpected.
  EXPECT_EQ(parseInternetDate("Wed, 09 Dec 2026 13:05 +0000"), kExpected - 9);
}

TEST(InternetDate, UnreadableDatesGiveZero) {
  // Moments before the epoch give 0 as well, along with impossible days, hours and months and a
  // missing time.
  for (const char* bad : {"", "n'importe quoi", "Wed, 32 Dec 2026 10:00:00 +0000", "30 Feb 2026 10:00:00",
                          "9 Foo 2026 10:00:00", "9 Dec 2026", "9 Dec 2026 25:00:00", "Wed,", "1 Jan 1969 00:00:00 +0000"})
    EXPECT_EQ(parseInternetDate(bad), 0) << bad;
}

}  // namespace
}  // namespace plumeroc::mail
