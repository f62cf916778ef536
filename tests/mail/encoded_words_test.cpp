#include "mail/encoded_words.h"

#include <gtest/gtest.h>

#include "mail/charset.h"

namespace plumeroc::mail {
namespace {

TEST(EncodedWords, DecodesQAndBInAnyCharsetToCp1252) {
  struct Case {
    std::string header, expected;
  } const cases[] = {
      {"=?ISO-8859-1?Q?R=E9union_demain?=", "R\xE9union demain"},
      {"=?utf-8?B?UsOpdW5pb24g4oKs?=", "R\xE9union \x80"},
      {"=?windows-1252?q?=80?= et =?UTF-8?Q?=C5=93?=", "\x80 et \x9C"},
      {"=?ISO-8859-15?Q?=A4?=", "\x80"},                                 // the euro of Latin-9
      {"=?UTF-8?Q?a?= =?UTF-8?Q?b?=", "ab"},                             // blanks between words go
      {"Re: =?KOI8-R?B?8NLJ18XU?= !", "Re: ?????? !"},                   // no cp1252 form
      {"=?UTF-8?B?5pel5pys?=", "??"},
      {"=?x-unknown?Q?abc?= fin", "=?x-unknown?Q?abc?= fin"},            // left as it is
      {"Plain subject", "Plain subject"},
      {"D\xC3\xA9j\xC3\xA0 vu", "D\xE9j\xE0 vu"},                        // raw UTF-8 header
      {"D\xE9j\xE0 vu", "D\xE9j\xE0 vu"},                                // raw cp1252 stays
      {"=?utf-8?q?unterminated", "=?utf-8?q?unterminated"},
  };
  for (const auto& c : cases) {
    const auto decoded = decodeEncodedWords(c.header);
    ASSERT_TRUE(decoded.has_value()) << c.header;
    EXPECT_EQ(*decoded, c.expected) << c.header;
  }
}

TEST(EncodedWords, UndecodableWordsFail) {
  EXPECT_FALSE(decodeEncodedWords("=?UTF-8?X?abc?=").has_value());
  EXPECT_FALSE(decodeEncodedWords("=?UTF-8?B?***?=").has_value());
}

TEST(Charset, InvalidBytesBecomeQuestionMarksAndUnknownCharsetsFail) {
  EXPECT_EQ(toCp1252("a\xFF" "b", "UTF-16BE").has_value(), true);
  EXPECT_EQ(*toCp1252("a\x80z", "iso-8859-1"), "a?z");
  EXPECT_EQ(*toCp1252("\xC3\xA9\xC3", "utf-8"), "\xE9?");
  EXPECT_FALSE(toCp1252("abc", "no-such-charset").has_value());
}

}  // namespace
}  // namespace plumeroc::mail
