/*
 * Checks how a header block is written from a HeaderBlock and read back. The generator writes the
 * raw lines first, then From, Subject, To, the extra fields, Date in the local zone and X-Priority
 * when one is set, and ends with a blank line. Raw lines for Subject, To or X-Priority give way to
 * the block's own fields, and an empty field writes nothing. The second argument is the time
 * written when the block has no date. The parser unfolds continued lines, decodes encoded words,
 * joins repeated To fields and stops at the first blank line, with priority 3 and no date as
 * fallbacks.
 */
#include "store/header_block.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace plumeroc::store {
namespace {

// Seconds since the epoch for the named local time; the value only reads as that time in the zone
// set in SetUp.
constexpr std::time_t k9Dec2026At140509Paris = 1796821509;

class HeaderBlockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A POSIX zone rule one hour ahead of UTC with summer time, so the expected Date lines carry
    // +0100.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
  }
  // What the message writer gives the generator for a downloaded message.
  static HeaderBlock downloaded() {
    HeaderBlock b;
    // A raw line, written as given before any standard field.
    b.rawLines = {"PASSWORD:secret"};
    b.from = "Alice Martin <alice@example.org>";
    b.subject = "Facture";
    b.to = "bob@example.org, carol@example.org";
    b.date = k9Dec2026At140509Paris;
    return b;
  }
};

TEST_F(HeaderBlockTest, WritesTheLinesInTheProgramsOrder) {
  EXPECT_EQ(generateHeaderBlock(downloaded(), 0),
            "PASSWORD:secret\r\n"
            "From: Alice Martin <alice@example.org>\r\n"
            "Subject: Facture\r\n"
            "To: bob@example.org, carol@example.org\r\n"
            "Date: Wed, 9 Dec 2026 14:05:09 +0100\r\n"
            "\r\n");
  // With no priority set, no X-Priority line is written, and it reads back as 3.
  const auto normal = parseHeaderBlock(generateHeaderBlock(downloaded(), 0));
  ASSERT_TRUE(normal);
  EXPECT_EQ(normal->priority, 3);
  auto b = downloaded();
  b.priority = 1;
  b.rawLines.clear();
  // Extra fields go after To and before Date, in the order given; priority 1 adds X-Priority after
  // Date.
  b.more = {{"Cc", "dave@example.org"}, {"MIME-Version", "1.0"}};
  EXPECT_EQ(generateHeaderBlock(b, 0),
            "From: Alice Martin <alice@example.org>\r\n"
            "Subject: Facture\r\n"
            "To: bob@example.org, carol@example.org\r\n"
            "Cc: dave@example.org\r\n"
            "MIME-Version: 1.0\r\n"
            "Date: Wed, 9 Dec 2026 14:05:09 +0100\r\n"
            "X-Priority: 1\r\n"
            "\r\n");
}

TEST_F(HeaderBlockTest, StandardFieldsTakeTheirPlaceAmongRawLinesAndEmptyOnesGo) {
  HeaderBlock b;
  // Subject is written where the raw subject line stood. The empty To drops both raw To lines
  // whatever their case, the raw X-Priority line is not written, and the other lines keep their
  // order.
  b.rawLines = {"Received: from mx", "subject: old", "X-Priority: 1", "To: old@example.org", "Cc: keep@example.org",
                "TO: second@example.org"};
  b.subject = "New";
  b.to = "";  // empty: left out, and the raw To lines with it
  b.date = k9Dec2026At140509Paris;
  EXPECT_EQ(generateHeaderBlock(b, 0),
            "Received: from mx\r\n"
            "Subject: New\r\n"
            "Cc: keep@example.org\r\n"
            "Date: Wed, 9 Dec 2026 14:05:09 +0100\r\n"
            "\r\n");
}

TEST_F(HeaderBlockTest, WithoutADateTheTimeOfWritingIsWritten) {
  HeaderBlock b;
  // Only the Date line and the closing blank line: the empty fields write nothing, and the second
  // argument supplies the time.
  EXPECT_EQ(generateHeaderBlock(b, k9Dec2026At140509Paris), "Date: Wed, 9 Dec 2026 14:05:09 +0100\r\n\r\n");
}

TEST_F(HeaderBlockTest, WhatIsWrittenReadsBack) {
  auto b = downloaded();
  // A long subject with non-ASCII bytes, a From holding text shaped like an encoded word, and a To
  // with a 120-character address that cannot be broken.
  b.subject = "R\xE9ponse \xE0 votre demande concernant la facture num\xE9ro 2026-0042 du mois de novembre dernier";
  b.from = "=?not encoded?= \"Martin, Alice\" <alice@example.org>";
  b.to = std::string(120, 'x') + "@example.org, carol@example.org";
  b.priority = 5;
  const std::string text = generateHeaderBlock(b, 0);
  // Walks each line that ends in CR LF; a continuation line counts as its own line.
  for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    EXPECT_LE(end - start, 140u);  // folded, the unbreakable address apart
  const auto h = parseHeaderBlock(text);
  ASSERT_TRUE(h);
  EXPECT_EQ(h->subject, b.subject);
  EXPECT_EQ(h->to, b.to);
  // The comma inside the quoted name does not split the From value.
  EXPECT_EQ(h->fromAddress, "alice@example.org");
  EXPECT_EQ(h->date, k9Dec2026At140509Paris);
  EXPECT_EQ(h->dateText(), "09/12/2026 14:05:09");
  EXPECT_EQ(h->priority, 5);
  // The password comes from the raw PASSWORD: line.
  EXPECT_EQ(h->password, "secret");
}

TEST_F(HeaderBlockTest, LineBreaksInValuesCannotStartNewLines) {
  HeaderBlock b;
  // CR and LF inside values become blanks, as the subject shows, so none of them starts a field of
  // its own.
  b.subject = "Hi\r\nBcc: victim@example.org";
  b.from = "a@example.org\r\nX-Evil: 1";
  b.rawLines = {"PASSWORD:x\nTo: injected@example.org"};
  const auto h = parseHeaderBlock(generateHeaderBlock(b, k9Dec2026At140509Paris));
  ASSERT_TRUE(h);
  EXPECT_EQ(h->field("Bcc"), nullptr);
  EXPECT_EQ(h->field("X-Evil"), nullptr);
  EXPECT_EQ(h->to, "");
  EXPECT_EQ(h->subject, "Hi  Bcc: victim@example.org");
}

TEST_F(HeaderBlockTest, ReadsAnyConformantBlock) {
  const auto h = parseHeaderBlock(
      "From: =?iso-8859-1?q?Ren=E9e?=\n"
      "\t<renee@example.org>\n"
      "Subject: =?UTF-8?B?Q2Fmw6k=?=\n"
      "  =?UTF-8?Q?_cr=C3=A8me?=\n"
      "not a header line\n"
      "To: bob@example.org,\n"
      " carol@example.org\n"
      "to: dave@example.org\n"
      "X-Priority: 2 (High)\n"
      "Date: Wed, 9 Dec 2026 13:05:09 GMT\n"
      "\n"
      "Subject: this is the body\n");
  ASSERT_TRUE(h);
  EXPECT_EQ(h->from, "Ren\xE9""e <renee@example.org>");
  EXPECT_EQ(h->fromAddress, "renee@example.org");
  EXPECT_EQ(h->subject, "Caf\xE9 cr\xE8me");
  // Repeated To fields are joined with a comma and a blank.
  EXPECT_EQ(h->to, "bob@example.org, carol@example.org, dave@example.org");
  EXPECT_EQ(h->priority, 2);
  // The GMT time reads one hour later in the zone set in SetUp.
  EXPECT_EQ(h->dateText(), "09/12/2026 14:05:09");
  EXPECT_EQ(h->password, "");
}

TEST_F(HeaderBlockTest, DefaultsAndFailures) {
  // A priority of 7 reads as 3, and an unreadable date leaves date unset and its text empty.
  const auto h = parseHeaderBlock("X-Priority: 7\r\nDate: n'importe quoi\r\n\r\n");
  ASSERT_TRUE(h);
  EXPECT_EQ(h->priority, 3);
  EXPECT_FALSE(h->date);
  EXPECT_EQ(h->dateText(), "");
  // Nothing before the blank line, or no field name before a colon, means there is no header
  // block.
  for (const char* notAHeader : {"", "\r\n", "\r\nFrom: after the blank line\r\n", "no colon at all", " : "})
    EXPECT_FALSE(parseHeaderBlock(notAHeader)) << notAHeader;
}

// Takes the angle-bracketed part even when a quoted name holds brackets, or a bare address before
// a comment, and gives empty when there is no address.
TEST(AddressOf, TakesTheAddressPart) {
  EXPECT_EQ(addressOf("Alice <alice@example.org>"), "alice@example.org");
  EXPECT_EQ(addressOf("\"A <b>\" <alice@example.org>"), "alice@example.org");
  EXPECT_EQ(addressOf("alice@example.org (Alice)"), "alice@example.org");
  EXPECT_EQ(addressOf("Alice"), "");
}

}  // namespace
}  // namespace plumeroc::store
