/*
 * Checks the date-text helpers. dateText writes a time as local day/month/year
 * hours:minutes:seconds. shortDateText keeps only the date. parseDateText reads either form back
 * to a time_t, or gives nothing for malformed text. All tests run under the fixed time-zone rule
 * set by the fixture.
 */
#include "platform/date_text.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace plumeroc::platform {
namespace {

class DateText : public ::testing::Test {
 protected:
  // The POSIX rule gives UTC+1, with summer time between the last Sundays of March and October, so
  // no tzdata is needed. tzset makes the C library read it before each test.
  void SetUp() override {
    ::setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);  // Paris, without needing tzdata
    ::tzset();
  }
};

TEST_F(DateText, WritesLocalTimeInTheFixedFormat) {
  // 9 December 2026 14:05:09 in Paris (UTC+1)
  const std::time_t t = 1796821509;
  EXPECT_EQ(dateText(t), "09/12/2026 14:05:09");
  EXPECT_EQ(shortDateText(t), "09/12/2026");
  EXPECT_EQ(dateText(t).size(), 19u);
}

TEST_F(DateText, KeepsTheFormatAtTheEdgesOfFourDigitYears) {
  const struct {
    std::time_t when;
    const char* text;
  } cases[] = {
      {-30640507195, "15/01/0999 13:00:05"},  // a year of three digits is padded
      {253402297199, "31/12/9999 23:59:59"},
      {253402297200, "01/01/10000 00:00:00"},  // five digits are all written
      {1782941400, "01/07/2026 23:30:00"},    // summer time
  };
  // Streaming c.when names the failing case.
  for (const auto& c : cases) EXPECT_EQ(dateText(c.when), c.text) << c.when;
}

TEST_F(DateText, ReadsWhatItWrites) {
  for (std::time_t t : {std::time_t{0}, std::time_t{1796821509}, std::time_t{1751328000}}) {
    const auto back = parseDateText(dateText(t));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, t);
  }
  // A date without a time reads as local midnight.
  EXPECT_EQ(dateText(*parseDateText("09/12/2026")), "09/12/2026 00:00:00");
}

TEST_F(DateText, RefusesMalformedDates) {
  // Each string breaks one rule: it is empty, lacks zero padding, has an impossible day, month or
  // hour, lacks the seconds, uses the wrong separator, or has letters.
  for (const char* bad : {"", "9/12/2026", "31/02/2026", "09-12-2026", "09/13/2026", "09/12/2026 25:00:00",
                          "09/12/2026 14:05", "ab/cd/efgh"})
    EXPECT_FALSE(parseDateText(bad).has_value()) << bad;
}

}  // namespace
}  // namespace plumeroc::platform
