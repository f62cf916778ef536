/*
 * Tests the attachment pack. It starts with a four-character count, followed by a directory of
 * 100-character names and 20-character sizes, and then the contents in the same order. buildPack
 * writes it, readPackDirectory returns offsets into the whole pack, and the tests cover an empty
 * pack, truncation, duplicate names, the count limit and refusal of malformed packs.
 */
#include "store/attachment_pack.h"

#include <gtest/gtest.h>

namespace plumeroc::store {
namespace {

// The width must not be less than the text length, or the padding size underflows.
std::string field(std::string text, std::size_t width, bool right) {
  const std::string pad(width - text.size(), ' ');
  return right ? pad + text : text + pad;
}

TEST(AttachmentPack, NoAttachmentIsExactlyFourBytes) {
  EXPECT_EQ(buildPack({}), "   0");
  EXPECT_EQ(kEmptyPack, "   0");
  const auto entries = readPackDirectory("   0");
  ASSERT_TRUE(entries);
  EXPECT_TRUE(entries->empty());
  EXPECT_FALSE(packHasAttachments("   0"));
}

// The offsets index the whole pack. The second content starts at 4 + 2*120 + 5 = 249.
TEST(AttachmentPack, LaysOutCountNamesSizesThenContents) {
  const auto pack = buildPack({{"a.txt", "hello"}, {"photo.jpg", std::string("\0\xFF\r\n", 4)}});
  ASSERT_TRUE(pack);
  EXPECT_EQ(*pack, "   2" + field("a.txt", 100, false) + field("5", 20, true) + field("photo.jpg", 100, false) +
                       field("4", 20, true) + "hello" + std::string("\0\xFF\r\n", 4));
  const auto entries = readPackDirectory(*pack);
  ASSERT_TRUE(entries);
  ASSERT_EQ(entries->size(), 2u);
  EXPECT_EQ((*entries)[1].name, "photo.jpg");
  EXPECT_EQ(pack->substr((*entries)[1].offset, (*entries)[1].size), std::string("\0\xFF\r\n", 4));
  EXPECT_TRUE(packHasAttachments(*pack));
}

// With a 101-character name, the size is 4 + 120 + 1 = 125, because the name field stays 100 wide.
TEST(AttachmentPack, ANameOf101CharactersKeepsItsFirst100) {
  const std::string name = std::string(97, 'n') + ".pdf";
  const auto pack = buildPack({{name, "x"}});
  ASSERT_TRUE(pack);
  const auto entries = readPackDirectory(*pack);
  ASSERT_TRUE(entries);
  EXPECT_EQ((*entries)[0].name, name.substr(0, 100));
  EXPECT_EQ(pack->size(), 4u + 120u + 1u);
}

TEST(AttachmentPack, ASecondAttachmentOfTheSameNameReplacesTheFirst) {
  const auto pack = buildPack({{"a.txt", "first"}, {"b.txt", "b"}, {"a.txt", "second"}});
  ASSERT_TRUE(pack);
  const auto entries = readPackDirectory(*pack);
  ASSERT_TRUE(entries);
  ASSERT_EQ(entries->size(), 2u);
  EXPECT_EQ((*entries)[0].name, "a.txt");
  EXPECT_EQ(pack->substr((*entries)[0].offset, (*entries)[0].size), "second");
}

// The count field has four digits, so 10,000 names cannot be written and buildPack returns no
// value.
TEST(AttachmentPack, RefusesMoreThan9999Names) {
  std::vector<Attachment> many(10000);
  for (std::size_t i = 0; i < many.size(); ++i) many[i].name = std::to_string(i);
  EXPECT_FALSE(buildPack(many));
}

TEST(AttachmentPack, MalformedPacksAreRefused) {
  const std::string entry = field("a.txt", 100, false) + field("5", 20, true);
  // The cases cover a short or non-numeric count, a negative count, a missing or cut directory,
  // cut content, a size with a letter, a 20-digit size beyond the integer range, and fewer entries
  // than counted.
  const std::string cases[] = {
      "",                                               // empty file
      "  ",                                             // cut count
      "abcd",                                           // count is no number
      "  -1",                                           //
      "   1",                                           // directory missing
      "   1" + entry.substr(0, 60),                     // directory cut
      "   1" + entry + "hell",                          // content cut
      "   1" + field("a.txt", 100, false) + field("5x", 20, true) + "hello",
      "   1" + field("a.txt", 100, false) + field("99999999999999999999", 20, true) + "hello",
      "   2" + entry + "hello",                         // second entry missing
  };
  for (const auto& pack : cases) EXPECT_FALSE(readPackDirectory(pack)) << '"' << pack << '"';
  // Left-aligned numbers and trailing bytes are read.
  EXPECT_TRUE(readPackDirectory("1   " + field("a.txt", 100, false) + field("5", 20, false) + "hello+"));
}

}  // namespace
}  // namespace plumeroc::store
