/*
 * Checks the enciphered format in memory against outside vectors. Given its header, encipher
 * reproduces each vector's file exactly. ContentCipher gives the same bytes however the content is
 * cut. The stored size is the header plus the plain length, with no padding, and whole blocks
 * behave as plain CBC. New headers make each enciphering differ, a wrong pass phrase deciphers to
 * other bytes without an error, and input shorter than the header is refused in the program's
 * words.
 */
#include "secure/format_cipher.h"

#include <gtest/gtest.h>

#include "secure/format_vectors.h"

namespace plumeroc::secure {
namespace {

std::string pattern(std::size_t size) {
  std::string bytes(size, '\0');
  // The bytes follow i * 7 + 3, taken modulo 256.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + 3) & 0xFF);
  return bytes;
}

TEST(FormatCipher, OutsideVectorsEncipherAndDecipherToTheSameBytes) {
  const auto vectors = loadFormatVectors();
  // The vector count is fixed, so a missing or extra vector fails this test.
  ASSERT_EQ(vectors.size(), 29u);
  for (const auto& v : vectors) {
    SCOPED_TRACE("pass phrase \"" + v.passPhrase + "\", " + std::to_string(v.plain.size()) + " bytes");
    EXPECT_EQ(encipher(v.plain, v.passPhrase, v.header), v.file);
    EXPECT_EQ(decipher(v.file, v.passPhrase), v.plain);
  }
}

TEST(FormatCipher, HowTheContentIsCutDoesNotChangeTheResult) {
  const auto vectors = loadFormatVectors();
  for (const auto& v : vectors) {
    if (v.plain.size() < 40) continue;
    std::string content = v.plain;
    // The content is enciphered in place: 16 bytes, 16 more, and then the rest through finish.
    ContentCipher cipher(ContentCipher::Direction::Encipher, v.passPhrase, v.header);
    cipher.update(std::span(content).first(16));
    cipher.update(std::span(content).subspan(16, 16));
    cipher.finish(std::span(content).subspan(32));
    EXPECT_EQ(headerBytes(v.header) + content, v.file);
  }
}

TEST(FormatCipher, StoredSizeIsTheHeaderPlusTheContentWithoutPadding) {
  const FileHeader header = newFileHeader();
  const struct {
    std::size_t plain, stored;
  } cases[] = {{0, 24}, {1, 25}, {15, 39}, {16, 40}, {17, 41}, {40, 64}};
  for (const auto& c : cases) {
    const std::string plain = pattern(c.plain);
    const std::string file = encipher(plain, "cl\xE9", header);
    EXPECT_EQ(file.size(), c.stored) << c.plain;
    EXPECT_EQ(decipher(file, "cl\xE9"), plain) << c.plain;
    // Whole blocks are plain CBC: a partial last block changes none of the bytes before it.
    const std::size_t whole = c.plain - c.plain % kBlockSize;
    EXPECT_EQ(file.substr(0, kHeaderSize + whole), encipher(plain.substr(0, whole), "cl\xE9", header)) << c.plain;
  }
}

TEST(FormatCipher, TheSameContentEncipheredTwiceDiffersAndBothDecipher) {
  const std::string plain = pattern(40);
  const std::string first = encipher(plain, "secret", newFileHeader());
  const std::string second = encipher(plain, "secret", newFileHeader());
  // The salt comes first and the IV follows it; both come fresh from each newFileHeader.
  EXPECT_NE(first.substr(0, kSaltSize), second.substr(0, kSaltSize));
  EXPECT_NE(first.substr(kSaltSize, kIvSize), second.substr(kSaltSize, kIvSize));
  EXPECT_NE(first.substr(kHeaderSize), second.substr(kHeaderSize));
  EXPECT_EQ(decipher(first, "secret"), plain);
  EXPECT_EQ(decipher(second, "secret"), plain);
}

TEST(FormatCipher, AWrongPassPhraseGivesOtherBytesWithoutAnError) {
  const std::string plain = pattern(40);
  const std::string file = encipher(plain, "secret", newFileHeader());
  const std::string wrong = decipher(file, "Secret");
  // Decipher doesn't detect a wrong pass phrase; only the bytes differ, and the length stays the
  // same.
  EXPECT_EQ(wrong.size(), plain.size());
  EXPECT_NE(wrong, plain);
}

TEST(FormatCipher, BytesShorterThanTheHeaderAreRefusedInTheProgramsWords) {
  try {
    // One byte short of the header is enough to be refused.
    decipher(std::string(kHeaderSize - 1, 'x'), "secret");
    FAIL() << "no error";
  } catch (const DecipherError& e) {
    EXPECT_STREQ(e.what(), "Impossible de d\xE9""crypter !");
  }
}

}  // namespace
}  // namespace plumeroc::secure
