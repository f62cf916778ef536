/*
 * Checks the signature file format, in which each signature is four NUL-terminated texts:
 * identity, TRUE or FALSE for active, attachment path and HTML body. parseSignatures and
 * serializeSignatures convert between those bytes and a SignatureList.
 */
#include "config/signatures.h"

#include <gtest/gtest.h>

namespace plumeroc::config {
namespace {

TEST(Signatures, ReadsFourTextsPerSignatureAcrossLines) {
  using namespace std::string_literals;
  // The third group ends after two texts and is dropped. The first body contains lone LF
  // characters, which parsing turns into CR LF.
  const std::string file = "\"Jean\" <jean@x.fr>\0TRUE\0/home/jean/logo.png\0<b>Jean</b>\r\nParis\nFrance\0"
                           "Pour les autres\0FALSE\0\0--\0"
                           "incomplete\0TRUE\0"s;
  const auto list = parseSignatures(file);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].identity, "\"Jean\" <jean@x.fr>");
  EXPECT_TRUE(list[0].active);
  EXPECT_EQ(list[0].attachment, "/home/jean/logo.png");
  EXPECT_EQ(list[0].html, "<b>Jean</b>\r\nParis\r\nFrance");  // line breaks come back as CR LF
  EXPECT_EQ(list[1].identity, "Pour les autres");
  EXPECT_FALSE(list[1].active);
  EXPECT_EQ(list[1].attachment, "");
}

TEST(Signatures, WritesWhatItReads) {
  const SignatureList list{{"Pour les autres", true, "", "Cordialement,\r\nJean"}, {"x", false, "/a b", ""}};
  const std::string bytes = serializeSignatures(list);
  // The length 56 is given because the expected bytes contain NULs, which would end a plain
  // C-string constructor early.
  EXPECT_EQ(bytes, std::string("Pour les autres\0TRUE\0\0Cordialement,\r\nJean\0x\0FALSE\0/a b\0\0", 56));
  const auto back = parseSignatures(bytes);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].html, "Cordialement,\r\nJean");
  EXPECT_EQ(back[1].attachment, "/a b");
  // An empty file gives an empty list.
  EXPECT_TRUE(parseSignatures("").empty());
}

}  // namespace
}  // namespace plumeroc::config
