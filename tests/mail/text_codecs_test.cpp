/*
 * Checks the text codecs used for mail bodies. These are a quoted-printable pre-pass, decoder and
 * encoder; a base64 encoder and one-line decoder; and a one-line uudecoder. The file also covers
 * turning plain text into HTML with links, HTML escaping, and decoding form text. Several tests
 * feed an encoder's output to the matching decoder, so encoding must read back byte for byte.
 */
#include "mail/text_codecs.h"

#include <gtest/gtest.h>

namespace plumeroc::mail {
namespace {

// Row type shared by the table-driven tests: an input and its expected output.
struct Case {
  std::string input, expected;
};

TEST(TextCodecs, PrepassBreaksEveryEqualsZeroThatIsNotACode) {
  // Per the table, "=00" and lowercase "=0a" get a blank after the equals sign. "=0A", "=09",
  // "=0F", "=3D", a final "=0" and "=0x" are left as they are.
  const Case cases[] = {
      {"a=00b", "a= 00b"},      {"=0A1", "=0A1"},          {"=091", "=091"},
      {"=0a1", "= 0a1"},        {"=3D", "=3D"},            {"x=00=0F=00y", "x= 00=0F= 00y"},
      {"ab=0", "ab=0"},         {"ab=0x", "ab=0x"},        {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(quotedPrintablePrepass(c.input), c.expected) << c.input;
}

TEST(TextCodecs, QuotedPrintableDecodesCodesAndSoftBreaks) {
  // Lowercase hex is accepted, and "=" followed by optional blanks and a line end is a soft break
  // that vanishes. A final "=" is dropped. An "=" that starts no valid code stays, which keeps the
  // pre-pass output "= 00" intact.
  const Case cases[] = {
      {"caf=E9", "caf\xE9"},
      {"caf=e9", "caf\xE9"},
      {"long=\r\nue", "longue"},
      {"long= \t\nue", "longue"},
      {"a=3Db", "a=b"},
      {"= 00", "= 00"},  // what the pre-pass left
      {"fin=", "fin"},
      {"x=G1", "x=G1"},
  };
  for (const auto& c : cases) EXPECT_EQ(decodeQuotedPrintable(c.input), c.expected) << c.input;
}

TEST(TextCodecs, Base64DecodesOneLineAtATime) {
  // Decoding stops at the first "=", skips bytes outside the alphabet, and turns a short final
  // group of three characters into two bytes.
  const Case cases[] = {
      {"QQ==", "A"},
      {"QUJDREVG", "ABCDEF"},   // eight characters, six bytes
      {"QUJD\x01REVG", "ABCDEF"},  // outside the alphabet: skipped
      {"QUI=QUJD", "AB"},       // "=" ends the data
      {"QUJ", "AB"},            // a short last group
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(decodeBase64Line(c.input), c.expected) << c.input;
}

TEST(TextCodecs, QuotedPrintableEncodingIsReadBackAndKeepsLinesShort) {
  // The encoder escapes "=" and 8-bit bytes, and escapes a blank or tab before a line end or at
  // the text's end. It turns a bare LF or CR into CRLF.
  const Case cases[] = {
      {"caf\xE9 = 1\r\n", "caf=E9 =3D 1\r\n"},
      {"fin de ligne \nsuite\tx\t", "fin de ligne=20\r\nsuite\tx=09"},
      {"a\rb", "a\r\nb"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(encodeQuotedPrintable(c.input), c.expected) << c.input;

  // Every third character is 8-bit, so the escaped line runs far past 76 characters. The 200
  // blanks test soft breaks inside a run of spaces. Each physical line must stay at 76 or fewer
  // without its CRLF and still decode to the original.
  std::string text;
  for (int i = 0; i < 300; ++i) text += static_cast<char>(i % 3 == 0 ? '\xE9' : 'a' + i % 26);
  text += "\r\n" + std::string(200, ' ') + "x\r\n";
  const std::string encoded = encodeQuotedPrintable(text);
  std::size_t start = 0;
  for (std::size_t end; (end = encoded.find("\r\n", start)) != std::string::npos; start = end + 2)
    EXPECT_LE(end - start, 76u);
  EXPECT_EQ(decodeQuotedPrintable(encoded), text);
}

TEST(TextCodecs, Base64EncodingGivesLinesOf76ThatDecodeBack) {
  std::string bytes;
  for (int i = 0; i < 1000; ++i) bytes += static_cast<char>(i * 7);
  // Sizes 0, 1 and 2 cover empty input and padded groups; 57 bytes exactly fill one 76-character
  // line and 58 start a second.
  for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{57}, std::size_t{58}, bytes.size()}) {
    const std::string encoded = encodeBase64(std::string_view(bytes).substr(0, size));
    std::string decoded;
    std::size_t start = 0;
    for (std::size_t end; (end = encoded.find("\r\n", start)) != std::string::npos; start = end + 2) {
      EXPECT_LE(end - start, 76u);
      decoded += decodeBase64Line(std::string_view(encoded).substr(start, end - start));
    }
    // Every line, the last included, must end in CRLF, so the scan stops exactly at the end; for
    // size 0 this requires empty output.
    EXPECT_EQ(start, encoded.size());
    EXPECT_EQ(decoded, bytes.substr(0, size)) << size;
  }
  EXPECT_EQ(encodeBase64("Cat"), "Q2F0\r\n");
}

TEST(TextCodecs, UudecodeReadsTheCountedBytes) {
  // The leading character carries the count of decoded bytes, so the output length follows that
  // count rather than the line length.
  EXPECT_EQ(uudecodeLine("#0V%T"), "Cat");
  EXPECT_EQ(uudecodeLine(",2&5L;&\\@=V]R;&0*"), "Hello world\n");
  EXPECT_EQ(uudecodeLine("`"), "");
  EXPECT_EQ(uudecodeLine(""), "");
  EXPECT_EQ(uudecodeLine("M"), "");  // a cut line gives what it holds, never reads past its end
}

TEST(TextCodecs, PlainTextBecomesHtmlWithLinksAndNoMarkup) {
  const Case cases[] = {
      {"voir http://exemple.fr/a?b=1 demain",
       "voir <a href=\"http://exemple.fr/a?b=1\">http://exemple.fr/a?b=1</a> demain"},
      {"http://x.fr, ensuite", "<a href=\"http://x.fr,\">http://x.fr,</a> ensuite"},
      {"<http://x.fr>", "&lt;<a href=\"http://x.fr\">http://x.fr</a>&gt;"},
      {"<img src=\"http://x.fr/i.png\">", "&lt;img src=\"http://x.fr/i.png\"&gt;"},
      {"HTTP://x.fr https://y.fr", "HTTP://x.fr https://y.fr"},
      {"http://caf\xE9.fr", "<a href=\"http://caf\">http://caf</a>\xE9.fr"},
      {"if (a<b && c>d)", "if (a&lt;b &amp;&amp; c&gt;d)"},
      {"<form action=\"x\"><input></form>", "&lt;form action=\"x\"&gt;&lt;input&gt;&lt;/form&gt;"},
      {"http://x.fr/?a=1&copy=2", "<a href=\"http://x.fr/?a=1&amp;copy=2\">http://x.fr/?a=1&amp;copy=2</a>"},
      {"&lt; d\xE9j\xE0 \xE9""crit", "&amp;lt; d\xE9j\xE0 \xE9""crit"},
  };
  for (const auto& c : cases) EXPECT_EQ(plainTextToHtml(c.input), c.expected) << c.input;
  // Escapes the same characters but never makes links.
  EXPECT_EQ(escapeHtml("Alice <a@b> & co http://x.fr"), "Alice &lt;a@b&gt; &amp; co http://x.fr");
}

TEST(TextCodecs, FormTextDecodesItsTableOnly) {
  // "+" becomes a blank and "&" becomes "<br>". Only some percent codes decode: %E9, %2B, %3F and
  // %7E do, while lowercase %e9, %41 and a code cut at the end are dropped entirely.
  const Case cases[] = {
      {"a+b", "a b"},
      {"%E9t%E9", "\xE9t\xE9"},
      {"x%e9y", "xy"},
      {"x%41y", "xy"},
      {"nom=Jean&ville=Paris", "nom=Jean<br>ville=Paris"},
      {"%2B%3F%7E", "+?~"},
      {"cut%E", "cut"},
  };
  for (const auto& c : cases) EXPECT_EQ(decodeFormText(c.input), c.expected) << c.input;
}

}  // namespace
}  // namespace plumeroc::mail
