#include "config/scramble.h"

#include <gtest/gtest.h>

#include "platform/file_io.h"
#include "support/temp_dir.h"

namespace plumeroc::config {
namespace {

TEST(Scramble, AddsTheKeyBytewiseModulo256) {
  const auto keys = ScrambleKeys::defaults();
  EXPECT_EQ(scramble("A", keys.secure), "z");                        // 0x41 + '9' (0x39)
  EXPECT_EQ(scramble("\xFF\xFF", "\x02\x03"), "\x01\x02");           // wraps around
  EXPECT_EQ(scramble("abc", "\x01"), "bcd");                          // the key repeats
  EXPECT_EQ(scramble("", keys.accounts), "");
}

TEST(Scramble, RoundTripsEveryByteWithEveryKey) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const auto keys = ScrambleKeys::defaults();
  for (const std::string& key : {keys.secure, keys.dialUp, keys.accounts, keys.folders, keys.passwords + "jean"}) {
    EXPECT_EQ(unscramble(scramble(all, key), key), all);
    EXPECT_EQ(scramble(all, key).size(), all.size());
  }
}

TEST(Scramble, KeysHaveTheirFileLengthsAndCanBeReplaced) {
  const auto d = ScrambleKeys::defaults();
  EXPECT_EQ(d.secure.size(), 17u);
  EXPECT_EQ(d.dialUp.size(), 25u);
  EXPECT_EQ(d.accounts.size(), 13u);
  EXPECT_EQ(d.folders.size(), 13u);
  EXPECT_EQ(d.passwords.size(), 34u);

  testing::TempDir dir;
  platform::writeFileAtomically(dir.file("keys.ini"), "[keys]\r\naccounts=autre cl\xE9\r\n");
  const auto k = ScrambleKeys::forProgramDirectory(dir.path());
  EXPECT_EQ(k.accounts, "autre cl\xE9");
  EXPECT_EQ(k.secure, d.secure);
}

}  // namespace
}  // namespace plumeroc::config
