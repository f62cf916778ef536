/*
 * Checks decodeEncodedWords, encodeEncodedWords and hasUndecodableWord on header values. Decoding
 * turns encoded words of any charset into cp1252, joins adjacent words across blanks and folds,
 * and leaves a word as written when its encoding or payload can't be read. Encoding must read back
 * exactly, stay ASCII, and keep each space-separated piece within 75 characters.
 */
#include "mail/encoded_words.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace plumeroc::mail {
namespace {

TEST(EncodedWords, DecodesWordsOfAnyCharsetIntoCp1252) {
  struct Case {
    const char* value;
    const char* expected;
  };
  // An unknown charset still decodes its payload, a CR LF inside a word becomes two spaces, and
  // both unencoded UTF-8 and unencoded cp1252 come out as cp1252.
  const Case cases[] = {
      {"Plain text", "Plain text"},
      {"=?ISO-8859-1?Q?R=E9ponse?=", "R\xE9ponse"},
      {"=?utf-8?b?UsOpcG9uc2U=?=", "R\xE9ponse"},
      {"=?UTF-8?Q?=E2=82=AC_100?=", "\x80 100"},
      {"=?iso-8859-15?q?=A4uro?=", "\x80uro"},                    // the euro sign of Latin-9
      {"=?KOI8-R?B?9MXT1A==?=", "????"},                          // Cyrillic has no cp1252 form
      {"=?utf-8*fr?Q?caf=C3=A9?=", "caf\xE9"},                    // RFC 2231 language
      {"Re: =?UTF-8?Q?a?= =?UTF-8?Q?b?= c", "Re: ab c"},         // blanks between words go
      {"=?UTF-8?Q?=C3?= =?UTF-8?Q?=A9t=C3=A9?=", "\xE9t\xE9"},   // a character split across words
      {"=?iso-8859-1?q?caf?=\r\n =?iso-8859-1?q?=E9?=", "caf\xE9"},  // folded between two words
      {"=?iso-8859-1?q?caf?= \t =?iso-8859-1?q?=E9?=", "caf\xE9"},
      {"=?iso-8859-1?q?caf?= et =?iso-8859-1?q?th=E9?=", "caf et th\xE9"},  // text between words stays
      {"=?ISO-8859-1?Q?=E9?= =?UTF-8?Q?=C3=A9?=", "\xE9\xE9"},   // two charsets side by side
      {"R\xC3\xA9ponse brute", "R\xE9ponse brute"},               // unencoded UTF-8
      {"R\xE9ponse brute", "R\xE9ponse brute"},                   // unencoded cp1252
      {"=?UTF-8?X?abc?=", "=?UTF-8?X?abc?="},                     // unknown encoding stays
      {"=?UTF-8?B?***?=", "=?UTF-8?B?***?="},                     // broken base64 stays
      {"=?UTF-8?Q?never closed", "=?UTF-8?Q?never closed"},
      {"=?no-such-charset?Q?abc?=", "abc"},
      {"=?UTF-8?Q?line=0D=0Abreak?=", "line  break"},            // a value stays one line
  };
  for (const auto& c : cases) EXPECT_EQ(decodeEncodedWords(c.value), c.expected) << c.value;
}

TEST(EncodedWords, EncodesOnlyWhatNeedsItAndReadsBackExactly) {
  // Plain ASCII is returned as is; text with other characters is encoded as UTF-8 in Q form.
  EXPECT_EQ(encodeEncodedWords("Facture de novembre"), "Facture de novembre");
  EXPECT_EQ(encodeEncodedWords("R\xE9ponse"), "=?UTF-8?Q?R=C3=A9ponse?=");
  const std::vector<std::string> texts = {"R\xE9ponse \xE0 votre message", " leading blank", "=?not a word?=",
                                          "\x80\x8A\x9F", "a_b?c=d", std::string(300, '\xE9')};
  for (const auto& text : texts) {
    const std::string encoded = encodeEncodedWords(text);
    EXPECT_EQ(decodeEncodedWords(encoded), text);
    for (char c : encoded) EXPECT_LT(static_cast<unsigned char>(c), 0x80u);
    std::size_t start = 0;
    // Splits the result at spaces; each piece must fit 75 characters, which forces the
    // 300-character text into several words.
    while (start < encoded.size()) {
      const std::size_t end = std::min(encoded.find(' ', start), encoded.size());
      EXPECT_LE(end - start, 75u) << "encoded word too long";
      start = end + 1;
    }
  }
}

TEST(EncodedWords, AValueFullOfWordStartsIsReadInLinearTime) {
  std::string hostile;
  for (int i = 0; i < 200000; ++i) hostile += "=?a?q?x";
  // Each "=?a?q?x" is 7 characters and only the last, closed by the appended "?=", forms a word:
  // its 9 characters decode to "x", so the output is hostile.size() + 2 - 9 + 1, that is
  // hostile.size() - 6.
  EXPECT_EQ(decodeEncodedWords(hostile + "?=").size(), hostile.size() - 6);  // the last one is a word
}

TEST(EncodedWords, UndecodableWordsAreTold) {
  struct Case {
    std::string value;
    bool undecodable;
  } const cases[] = {
      {"=?UTF-8?X?abc?=", true},
      {"=?UTF-8?B?***?=", true},
      {"Re: =?UTF-8?Q?caf=C3=A9?=", false},
      {"=?UTF-8?B?Y2Fmw6k=?=", false},
      {"a =? b ?= c", false},
      {"plain", false},
  };
  for (const auto& c : cases) EXPECT_EQ(hasUndecodableWord(c.value), c.undecodable) << c.value;
}

}  // namespace
}  // namespace plumeroc::mail
