/*
 * Checks formatting and parsing of mail Date headers under a fixed local time zone set by the
 * fixture, so formatted offsets are predictable. Formatting uses the offset in force at the moment
 * being written. Parsing must map many sender layouts back to the same instant, or refuse text
 * that names no valid moment.
 */
#include "mail/rfc822_date.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace plumeroc::mail {
namespace {

// Paris time, so that the offsets below are those of a French user.
class Rfc822Date : public ::testing::Test {
 protected:
  void SetUp() override {
    // The POSIX TZ string sets one hour east of GMT, with summer time from the last Sunday of
    // March to the last Sunday of October; tzset makes the C library reread it.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
  }
};

constexpr std::time_t k9Dec2026At140509Paris = 1796821509;  // 13:05:09 GMT

TEST_F(Rfc822Date, WritesEnglishNamesAndTheLocalOffset) {
  EXPECT_EQ(formatRfc822Date(k9Dec2026At140509Paris), "Wed, 9 Dec 2026 14:05:09 +0100");
  // 180 days earlier falls in summer time, so the same 13:05:09 GMT shows as 15:05:09 with +0200.
  EXPECT_EQ(formatRfc822Date(k9Dec2026At140509Paris - 180 * 86400), "Fri, 12 Jun 2026 15:05:09 +0200");
  // A formatted date must parse back to the exact second.
  EXPECT_EQ(parseRfc822Date(formatRfc822Date(k9Dec2026At140509Paris)), k9Dec2026At140509Paris);
}

TEST_F(Rfc822Date, ReadsTheFormsMailProgramsSend) {
  const char* forms[] = {
      "Wed, 9 Dec 2026 14:05:09 +0100",
      "Wed, 09 Dec 2026 13:05:09 +0000",
      "9 Dec 2026 13:05:09 GMT",
      "Wed, 9 Dec 26 08:05:09 EST",
      "Wed,  9 Dec 2026 14:05:09 +0100 (CET)",
      "wed, 9 DEC 2026 13:05:09 UT",
      "Wed Dec  9 13:05:09 2026",                 // asctime, read as GMT
      "Wed, 9 December 2026 06:05:09 -0700",
      "Wednesday, 09-Dec-2026 13:05:09 UT",       // the old Usenet form
      "  Wed, 09 Dec 2026 13:05:09 Z  ",
      "Wed, 09 Dec 2026 14:05:09 CET",
  };
  // Every form names the same instant: numeric offsets, zone names, a two-digit year, the asctime
  // layout, full day and month names and any letter case all resolve to 13:05:09 GMT.
  for (const char* form : forms) EXPECT_EQ(parseRfc822Date(form), k9Dec2026At140509Paris) << form;
  // Missing seconds count as zero, hence nine seconds earlier.
  EXPECT_EQ(parseRfc822Date("Wed, 9 Dec 2026 13:05 +0000"), k9Dec2026At140509Paris - 9);
}

TEST_F(Rfc822Date, RefusesWhatNamesNoMoment) {
  // Refused: empty text, a word, a date with no time, an impossible day, an unknown month, hour
  // 25, a 25-hour offset and a six-digit year.
  for (const char* bad : {"", "demain", "Wed, 9 Dec 2026", "31 Feb 2026 10:00:00 +0000", "9 Foo 2026 10:00:00",
                          "9 Dec 2026 25:00:00 +0000", "9 Dec 2026 10:00:00 +2500", "9 Dec 123456 10:00:00"})
    EXPECT_FALSE(parseRfc822Date(bad)) << bad;
}

}  // namespace
}  // namespace plumeroc::mail
