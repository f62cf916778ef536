#include "config/scramble.h"

#include <gtest/gtest.h>

#include "platform/file_io.h"
#include "platform/ini_file.h"
#include "support/temp_dir.h"
#include "text/lines.h"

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

// What a value comes back as after a trip through its kind of file.
std::string throughFile(const std::string& value, StoredIn where) {
  if (where == StoredIn::Line) {
    const auto lines = text::splitLines(text::joinLines({"avant", value, "apr\xE8s"}));
    return lines.size() == 3 ? lines[1] : std::string("<lines split>");
  }
  platform::IniFile ini;
  ini.writeString("s", "k", value);
  ini.writeString("s", "suivante", "x");
  return platform::IniFile::parse(ini.serialize()).readString("s", "k");
}

TEST(StoredForm, EveryByteAtEveryPositionRoundTripsAndHeldValuesKeepTheirOldBytes) {
  const auto keys = ScrambleKeys::defaults();
  // An empty key: the SMTP password, kept in clear.
  const std::string allKeys[] = {keys.secure, keys.dialUp, keys.accounts, keys.folders, keys.passwords + "jean", ""};
  constexpr std::size_t kLength = 40;  // longer than every key but the known passwords' with a name
  int escaped = 0;
  for (const std::string& key : allKeys) {
    for (const StoredIn where : {StoredIn::IniValue, StoredIn::Line}) {
      for (int b = 0x01; b <= 0xFF; ++b) {
        for (std::size_t at = 0; at < kLength; ++at) {
          // The byte inside a long value, and the byte as the last one of a value.
          std::string inside(kLength, 'a'), last(at, 'a');
          inside[at] = static_cast<char>(b);
          last += static_cast<char>(b);
          for (const std::string& text : {inside, last}) {
            const std::string stored = storedForm(text, key, where);
            ASSERT_EQ(fromStoredForm(throughFile(stored, where), key), text)
                << "byte " << b << " at " << at << ", key " << key;
            // What the old form held unchanged is written and read exactly as before.
            const std::string old = scramble(text, key);
            if (throughFile(old, where) == old) {
              ASSERT_EQ(stored, old) << "byte " << b << " at " << at << ", key " << key;
            } else {
              ++escaped;
            }
          }
        }
      }
    }
  }
  EXPECT_GT(escaped, 0);
}

TEST(StoredForm, EscapedValuesAreSpelledOutAndOnlyThatShapeReadsEscaped) {
  const std::string accounts = ScrambleKeys::defaults().accounts;  // "Trawbelunqexa"
  // 0xCC + 'T' wraps to a blank, which an INI value loses at its end: '#', then 'r' (a byte 0
  // scrambled at position 1), then the scrambled byte in hexadecimal.
  EXPECT_EQ(storedForm("\xCC", accounts, StoredIn::IniValue), "#r20");
  EXPECT_EQ(fromStoredForm("#r20", accounts), "\xCC");
  EXPECT_EQ(storedForm("\xCC", accounts, StoredIn::Line), " ");  // a line keeps its blanks
  // In clear, the mark's second byte is 0.
  EXPECT_EQ(storedForm("fin ", "", StoredIn::IniValue), std::string("#\0" "66696E20", 10));
  EXPECT_EQ(storedForm("ligne\r\nsuite", "", StoredIn::Line), std::string("#\0" "6C69676E650D0A7375697465", 26));
  EXPECT_EQ(fromStoredForm(std::string("#\0" "66696e20", 10), ""), "fin ");  // either letter case

  // Not quite the shape: read as the old form.
  for (const std::string& stored : {std::string("#r2"), std::string("#r2G"), std::string("#q20"), std::string("#r"),
                                    std::string("$r20"), std::string("#r2020 ")})
    EXPECT_EQ(fromStoredForm(stored, accounts), unscramble(stored, accounts)) << stored;
  // A clear value of that very shape (which holds a byte 0) is escaped so that it reads back.
  const std::string lookalike("#\0" "41", 4);
  EXPECT_EQ(fromStoredForm(storedForm(lookalike, "", StoredIn::IniValue), ""), lookalike);
}

}  // namespace
}  // namespace plumeroc::config
