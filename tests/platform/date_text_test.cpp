#include "platform/date_text.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace plumeroc::platform {
namespace {

class DateText : public ::testing::Test {
 protected:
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

TEST_F(DateText, ReadsWhatItWrites) {
  for (std::time_t t : {std::time_t{0}, std::time_t{1796821509}, std::time_t{1751328000}}) {
    const auto back = parseDateText(dateText(t));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, t);
  }
  EXPECT_EQ(dateText(*parseDateText("09/12/2026")), "09/12/2026 00:00:00");
}

TEST_F(DateText, RefusesMalformedDates) {
  for (const char* bad : {"", "9/12/2026", "31/02/2026", "09-12-2026", "09/13/2026", "09/12/2026 25:00:00",
                          "09/12/2026 14:05", "ab/cd/efgh"})
    EXPECT_FALSE(parseDateText(bad).has_value()) << bad;
}

}  // namespace
}  // namespace plumeroc::platform
