/*
 * Tests `writeSpamRecord`. It stores a server's header under the data directory's SPAM folder as
 * `<base>.mail`, writes the server name into `<base>.INFO`, and returns the base path, built like
 * a message base name from the date text and a random number.
 */
#include "store/spam_record.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/file_io.h"
#include "support/temp_dir.h"

namespace plumeroc::store {
namespace {

TEST(SpamRecord, KeepsTheServersHeaderWithTheStandardFieldsInTheirPlaces) {
  // UTC keeps the rewritten Date field the same on every machine.
  setenv("TZ", "UTC0", 1);
  tzset();
  testing::TempDir dir;
  const std::string header =
      "Received: from mx.example.org\r\n"
      "Subject: =?ISO-8859-1?Q?Gagnez_=E0_coup_s=FBr?=\r\n"
      "From: spam@example.com\r\n"
      "X-Priority: 1 (Highest)\r\n"
      "Date: Wed, 09 Dec 2026 13:05:09 +0000\r\n"
      "\r\n";
  const std::string base =
      writeSpamRecord(dir.path(), header, "pop.example.org", "09/12/2026 14:05:09", [](unsigned) { return 42u; }, 0);
  EXPECT_EQ(base, dir.path() + "SPAM/09\xB0""12\xB0""2026 14\xB0""05\xB0""0942");
  // The stored header re-encodes the ISO-8859-1 encoded word as UTF-8, cuts X-Priority down to its
  // number, and drops the leading zero of the day, leaving the other lines and their order
  // unchanged.
  EXPECT_EQ(*platform::readFile(base + ".mail"),
            "Received: from mx.example.org\r\n"
            "Subject: =?UTF-8?Q?Gagnez_=C3=A0_coup_s=C3=BBr?=\r\n"
            "From: spam@example.com\r\n"
            "X-Priority: 1\r\n"
            "Date: Wed, 9 Dec 2026 13:05:09 +0000\r\n"
            "\r\n");
  EXPECT_EQ(*platform::readFile(base + ".INFO"), "pop.example.org\r\n");
}

}  // namespace
}  // namespace plumeroc::store
