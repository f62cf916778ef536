/*
 * Checks the cp1252 conversions: single bytes to and from code points, round trips of all 256
 * bytes through UTF-8 and UTF-16, French text both ways, and a question mark for anything with no
 * cp1252 form or that is not valid UTF-8.
 */
#include "text/cp1252.h"

#include <gtest/gtest.h>

namespace plumeroc::text {
namespace {

TEST(Cp1252, MapsTheWindowsBlockAndLatin1) {
  struct Case {
    unsigned char byte;
    char32_t codePoint;
  } const cases[] = {
      {0x41, U'A'}, {0x80, 0x20AC}, {0x8C, 0x0152}, {0x92, 0x2019}, {0x9F, 0x0178},
      {0x81, 0x0081}, {0x9D, 0x009D}, {0xA0, 0x00A0}, {0xE9, 0x00E9}, {0xFF, 0x00FF},
  };
  // Each pair is checked both ways; 0x81 and 0x9D keep their own values as code points, unlike
  // their neighbours in the 0x80–0x9F block.
  for (const auto& c : cases) {
    EXPECT_EQ(cp1252ToCodePoint(c.byte), c.codePoint) << int{c.byte};
    EXPECT_EQ(static_cast<unsigned char>(cp1252FromCodePoint(c.codePoint)), c.byte) << int{c.byte};
  }
}

TEST(Cp1252, EveryByteSurvivesUtf8AndUtf16RoundTrips) {
  std::string all;
  // All 256 byte values, from 0 up, so an exact round trip shows that no byte is merged or
  // dropped.
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const std::string utf8 = cp1252ToUtf8(all);
  EXPECT_TRUE(isValidUtf8(utf8));
  EXPECT_EQ(utf8ToCp1252(utf8), all);
  EXPECT_EQ(utf16ToCp1252(cp1252ToUtf16(all)), all);
}

TEST(Cp1252, FrenchTextConvertsBothWays) {
  const std::string cp = "D\xE9j\xE0 \x80 \x9C""uvre";
  EXPECT_EQ(cp1252ToUtf8(cp), "Déjà € œuvre");
  EXPECT_EQ(utf8ToCp1252("Déjà € œuvre"), cp);
  EXPECT_EQ(cp1252ToUtf16(cp), u"Déjà € œuvre");
}

TEST(Cp1252, WhatHasNoFormBecomesAQuestionMark) {
  struct Case {
    std::string utf8;
    std::string expected;
  } const cases[] = {
      {"日本", "??"},                // no cp1252 form
      {"a\xF0\x9F\x98\x80z", "a?z"},  // outside the BMP
      {"a\xC3", "a?"},               // cut sequence
      {"\xC0\xAF", "??"},            // overlong
      {"\xED\xA0\x80", "???"},       // encoded surrogate
      {"\xFF", "?"},
  };
  for (const auto& c : cases) EXPECT_EQ(utf8ToCp1252(c.utf8), c.expected) << c.utf8;
  EXPECT_EQ(utf16ToCp1252(u"x\xD800y"), "x?y");  // lone surrogate
  EXPECT_FALSE(isValidUtf8("a\xC3"));
}

}  // namespace
}  // namespace plumeroc::text
