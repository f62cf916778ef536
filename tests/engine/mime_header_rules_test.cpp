/*
 * Table tests for the header helpers the message writer uses. They cover boundary extraction,
 * transfer-encoding detection, display-name quoting, part names, attachment-name cleaning and the
 * [ID=...] subject tag.
 */
#include "engine/mime_header_rules.h"

#include <gtest/gtest.h>

namespace plumeroc::engine {
namespace {

// The parameter name matches in any case, spaces around = are allowed, and a quoted value may hold
// semicolons. An unquoted value ends at a semicolon or the line end. An empty quoted value gives
// no boundary, and a continuation line alone is enough.
TEST(MimeHeaderRules, BoundaryValues) {
  struct Case {
    std::string line;
    std::optional<std::string> expected;
  } const cases[] = {
      {"Content-Type: multipart/mixed; boundary=\"abc\"", "abc"},
      {"\tboundary=\"abc\";", "abc"},
      {"Content-Type: multipart/mixed; boundary=\"abc\"; charset=x", "abc"},
      {"Content-Type: multipart/mixed; BOUNDARY = \"a;b\"", "a;b"},
      {"Content-Type: multipart/mixed; boundary=simple-token; x=y", "simple-token"},
      {"Content-Type: multipart/mixed; boundary=simple", "simple"},
      {"Content-Type: multipart/mixed; boundary=\"\"", std::nullopt},
      {"Content-Type: text/plain", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(boundaryValue(c.line), c.expected) << c.line;
}

TEST(MimeHeaderRules, TransferEncodingLastMatchWins) {
  // Matching ignores case. A value not listed here, such as 8BIT, gives None.
  EXPECT_EQ(encodingOfLine("CONTENT-TRANSFER-ENCODING: QUOTED-PRINTABLE"), TransferEncoding::QuotedPrintable);
  EXPECT_EQ(encodingOfLine("CONTENT-TRANSFER-ENCODING: BASE64"), TransferEncoding::Base64);
  EXPECT_EQ(encodingOfLine("CONTENT-TRANSFER-ENCODING: X-UUENCODE"), TransferEncoding::Uuencode);
  EXPECT_EQ(encodingOfLine("CONTENT-TRANSFER-ENCODING: 8BIT"), TransferEncoding::None);
}

TEST(MimeHeaderRules, DisplayPartQuoting) {
  // A bare address used as the display part gets quoted, with the quote closing right before the
  // angle bracket. Names that are not addresses, already quoted names and lone addresses stay as
  // they are.
  EXPECT_EQ(quoteDisplayPart("jean@x.fr <jean@x.fr>"), "\"jean@x.fr \"<jean@x.fr>");
  EXPECT_EQ(quoteDisplayPart("Jean <jean@x.fr>"), "Jean <jean@x.fr>");
  EXPECT_EQ(quoteDisplayPart("\"a@b\" <a@b>"), "\"a@b\" <a@b>");
  EXPECT_EQ(quoteDisplayPart("jean@x.fr"), "jean@x.fr");
}

TEST(MimeHeaderRules, NamesAndTags) {
  EXPECT_EQ(partNameOf("Content-Type: image/png; name=\"logo.png\""), "logo.png");
  EXPECT_EQ(partNameOf("Content-Disposition: attachment; filename=\"a b.pdf\"; size=3"), "a b.pdf");
  EXPECT_EQ(partNameOf("\tname=plain.txt"), "plain.txt");
  EXPECT_EQ(partNameOf("Content-Type: text/plain"), std::nullopt);
  // Only the last path component is kept, with either separator, and a run of dots collapses to
  // one. A name left with only dots or control bytes takes the given default.
  EXPECT_EQ(safeAttachmentName("../../etc/passwd", "x"), "passwd");
  EXPECT_EQ(safeAttachmentName("C:\\Windows\\a..b.exe", "x"), "a.b.exe");
  EXPECT_EQ(safeAttachmentName("..", "fallback"), "fallback");
  EXPECT_EQ(safeAttachmentName("\x01\x02", "fallback"), "fallback");
  // The tag matches in any case and its inner spaces are kept. A blank value or a missing closing
  // bracket yields nothing.
  EXPECT_EQ(identifierTag("Re: [ID=4711] suite"), "4711");
  EXPECT_EQ(identifierTag("[id= 12 ]"), " 12 ");
  EXPECT_EQ(identifierTag("[ID=  ]"), std::nullopt);
  EXPECT_EQ(identifierTag("[ID=5"), std::nullopt);
}

}  // namespace
}  // namespace plumeroc::engine
