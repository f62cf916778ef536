// Recipients, signatures, variables and the finishing of the HTML part.
#include <gtest/gtest.h>

#include "compose/compose_html.h"
#include "compose/html_inserts.h"
#include "compose/recipients.h"
#include "mail/encoded_words.h"

namespace plumeroc::compose {
namespace {

// Builds a three-contact book. Two contacts share the group "Famille", one of them written with
// blanks around it. The third, in "Amis", has an empty address, so the tests can see how group
// names are trimmed and what a missing address gives.
contacts::ContactBook book() {
  contacts::ContactBook b;
  b.assign({{"Jean Dupont", "jean@dupont.fr", "Famille", "", "", "", ""},
            {"Marie", "marie@exemple.fr", " Famille ", "", "", "", ""},
            {"Sans", "", "Amis", "", "", "", ""}});
  return b;
}

// Each case pairs typed text with the field normaliseRecipients should return. A piece equal to a
// contact's name is replaced by that contact's address; the match ignores case and surrounding
// blanks. Pieces holding "@" and unknown words are kept as typed. The first case shows "; " coming
// out as ", ", and the fourth shows a bare comma keeping no blank.
TEST(Recipients, NormalisationResolvesNamesAndKeepsAddressesAsTyped) {
  const struct {
    std::string typed, expected;
  } cases[] = {
      {"jean dupont; bob@x.org", "jean@dupont.fr, bob@x.org"},  // the piece with "@" keeps its blank
      {"  MARIE ", "marie@exemple.fr"},
      {"inconnu", "inconnu"},
      {"marie,jean dupont", "marie@exemple.fr,jean@dupont.fr"},
      {"\"Jean\" <jean@dupont.fr>", "\"Jean\" <jean@dupont.fr>"},
      {"", ""},
  };
  const auto b = book();
  // The typed text is streamed into the failure message so a failing case names itself.
  for (const auto& c : cases) EXPECT_EQ(normaliseRecipients(c.typed, b), c.expected) << c.typed;
}

TEST(Recipients, AddressBookLinesAndGroups) {
  const auto b = book();
  // contactLines writes each contact as a quoted name, one blank, then the address in angle
  // brackets.
  EXPECT_EQ(contactLines(b)[0], "\"Jean Dupont\" <jean@dupont.fr>");
  // "Famille " matches both the plain and the blank-padded group, so both sides are trimmed before
  // comparing. Entries here have no blank before "<", and every entry, the last one included, ends
  // with a comma.
  EXPECT_EQ(groupRecipients(b, "Famille "), "\"Jean Dupont\"<jean@dupont.fr>,\"Marie\"<marie@exemple.fr>,");
  // The contact without an address still yields its quoted name followed by empty brackets.
  EXPECT_EQ(groupRecipients(b, "Amis"), "\"Sans\"<>,");  // no address still gives its brackets
  std::string field;
  appendRecipient(field, "a@b.c");
  appendRecipient(field, "d@e.f");
  EXPECT_EQ(field, "a@b.c, d@e.f");
}

TEST(Recipients, NonAsciiDisplayNamesBecomeEncodedWords) {
  // A list with only ASCII characters comes back unchanged.
  EXPECT_EQ(headerMailboxList("\"Jean\" <jean@dupont.fr>, bob@x.org"), "\"Jean\" <jean@dupont.fr>, bob@x.org");
  // The first display name holds a comma inside its quotes, so the list has to be split by
  // mailbox, not at every comma.
  const std::string list = headerMailboxList("\"\xC9lodie, la s\x9Cur\" <elo@x.fr>, Andr\xE9 <andre@x.fr>");
  // No raw non-ASCII byte may remain in the header value.
  EXPECT_EQ(list.find('\xC9'), std::string::npos);
  const auto comma = list.find(">,");
  ASSERT_NE(comma, std::string::npos);
  // Decoding only the part before the first address gives back the whole name, comma included. The
  // quoted comma was therefore kept inside the encoded name and did not split the list.
  EXPECT_EQ(mail::decodeEncodedWords(list.substr(0, list.find(" <elo"))), "\xC9lodie, la s\x9Cur");
  EXPECT_NE(list.find(" <andre@x.fr>"), std::string::npos);
  // Decoding the full list shows the quotes around the first name are dropped once it is encoded,
  // while both addresses stay outside the encoded words.
  EXPECT_EQ(mail::decodeEncodedWords(list), "\xC9lodie, la s\x9Cur <elo@x.fr>, Andr\xE9 <andre@x.fr>");
}

TEST(ComposeHtml, SignatureOfTheIdentityElseForOthersUnlessConfigured) {
  config::Configuration c;
  c.identities = {"\"Moi\" <moi@x.fr>", "\"Pro\" <pro@x.fr>"};
  // Two signature entries: one tied to the first identity, carrying an attachment path and HTML,
  // and one with the flag set that serves addresses which are not identities.
  c.signatures = {{"\"Moi\" <moi@x.fr>", false, "/tmp/carte.vcf", "<b>Moi</b>"},
                  {"Pour les autres", true, "", "Cordialement"}};
  // The identity is trimmed before matching, so the padded text still finds the first entry.
  auto use = signatureFor(c, "  \"Moi\" <moi@x.fr> ");
  ASSERT_TRUE(use.entry);
  EXPECT_EQ(use.entry->attachment, "/tmp/carte.vcf");
  EXPECT_FALSE(use.forOthers);
  // A configured identity with no entry of its own gets no signature, not the entry meant for
  // others.
  EXPECT_FALSE(signatureFor(c, "\"Pro\" <pro@x.fr>").entry);  // a configured identity without entry
  // An address that is not a configured identity falls back to the entry flagged for others, and
  // forOthers reports that.
  use = signatureFor(c, "autre@x.fr");
  ASSERT_TRUE(use.entry);
  EXPECT_TRUE(use.forOthers);
}

TEST(ComposeHtml, SignatureGoesBeforeTheBodyEndElseAtTheStart) {
  // The separator is kept as given and the signature is trimmed, so "  sig " becomes "sig" right
  // before "</BODY>".
  EXPECT_EQ(insertSignature("<HTML><BODY>a</BODY></HTML>", "<br> ", "  sig ", false), "<HTML><BODY>a<br> sig</BODY></HTML>");
  // As these cases show, with the last argument false the upper-case closing tag is found but the
  // lower-case one is not, so the third case puts separator and signature at the start. With true,
  // the lower-case tag is found.
  EXPECT_EQ(insertSignature("<body>a</body>", "<br> <br>", "sig", true), "<body>a<br> <br>sig</body>");
  EXPECT_EQ(insertSignature("<body>a</body>", "<br> ", "sig", false), "<br> sig<body>a</body>");
}

TEST(ComposeHtml, FinishingStepsInOrder) {
  // Going by the output, %daterec% takes the first date and %heure% takes the second time. "%NOM%"
  // in capitals is left untouched by this step.
  Variables v{"Jean", "jean@x.fr", "01/02/2025", "10:11:12", "03/04/2025", "13:14:15"};
  const std::string in =
      "<HTML><HEAD><META NAME=\"GENERATOR\" Content=\"Microsoft DHTML Editing Control\">\r\n"
      "<META content=\"x\" name=GENERATOR></HEAD>\r\n<BODY>\xC9t\xE9 \xE0 %nom% (%NOM%) \xF4 le %daterec% %heure%</BODY></HTML>";
  // finishHtml puts a paragraph-margin STYLE right after <HEAD>. It rewrites both GENERATOR metas,
  // whatever their attribute case and order, into one form with the program's own generator. It
  // adds the background image to BODY, turns the accented letters shown into named entities and
  // fills the variables.
  const std::string out = finishHtml(in, "fond.png", false, v);
  EXPECT_EQ(out,
            "<HTML><HEAD><STYLE> P {margin-top: 0.0pt;margin-bottom:0.0pt;} </STYLE><META NAME=\"GENERATOR\" "
            "Content=\"Tessaline Plumeroc\">\r\n<META NAME=\"GENERATOR\" Content=\"Tessaline Plumeroc\"> </HEAD>\r\n"
            "<BODY background=\"fond.png\">&Eacute;t&eacute; &agrave; Jean (%NOM%) \xF4 le 01/02/2025 13:14:15</BODY></HTML>");
  // A background colour wins over the image; without variables they stay.
  EXPECT_EQ(finishHtml("<BODY>%nom%</BODY>", "fond.png", true, std::nullopt), "<BODY>%nom%</BODY>");
}

TEST(ComposeHtml, AttachedImagesAreReferredToByTheirBareName) {
  const std::vector<std::string> attached = {"/home/u/Images/logo 1.png", "/tmp/b.gif"};
  EXPECT_EQ(referToAttachedImages("<p><img src=\"file:///home/u/Images/logo%201.png\" width=\"3\" /> <IMG SRC='b.gif'>"
                                  "<img src=\"/other/c.png\"></p>",
                                  attached),
            "<p><img src=\"logo 1.png\"> <img src=\"b.gif\"><img src=\"/other/c.png\"></p>");
}

// htmlToText drops the head and its style and decodes named and numeric entities. Paragraph ends
// and <br> become CRLF. An entity it cannot turn into a single byte, such as &#9731;, is kept as
// typed.
TEST(ComposeHtml, TextOfAnHtmlBody) {
  EXPECT_EQ(htmlToText("<html><head><style>p{}</style></head><body><p>Un &amp; deux &eacute;t&#233; &#8364; &#9731;</p>\n<p>trois<br>quatre</p></body></html>"),
            "Un & deux \xE9t\xE9 \x80 &#9731;\r\ntrois\r\nquatre");
  // LF, CRLF and a lone CR each become exactly one CRLF, so "c\rd" does not gain a blank line.
  EXPECT_EQ(crLfLines("a\nb\r\nc\rd"), "a\r\nb\r\nc\r\nd");
}

// The edited body gets the STYLE, the generator rewrite and the entities, but %date% stays and no
// background is added.
TEST(EditedHtml, TakesTheEntitiesAndTheParagraphStyleButNoMessageStep) {
  const std::string edited = finishEditedHtml(
      "<HTML><HEAD><META NAME=\"GENERATOR\" Content=\"Microsoft DHTML Editing Control\"></HEAD>"
      "<BODY>Sign\xE9 %date%</BODY></HTML>");
  EXPECT_EQ(edited,
            "<HTML><HEAD><STYLE> P {margin-top: 0.0pt;margin-bottom:0.0pt;} </STYLE>"
            "<META NAME=\"GENERATOR\" Content=\"Tessaline Plumeroc\"></HEAD><BODY>Sign&eacute; %date%</BODY></HTML>");
}

TEST(HtmlInserts, TheDefaultTableAndItsChoices) {
  TableParameters table;
  // The defaults give width 50%, border 1, a black border and white cells, in three rows of two
  // non-breaking-space cells under the default caption.
  EXPECT_EQ(tableAttributes(table), "width=50% border=\"1\" bordercolor=\"#000000\"");
  EXPECT_EQ(cellAttributes(table), " bgColor=\"#FFFFFF\"");
  EXPECT_EQ(tableHtml(table),
            "<TABLE width=50% border=\"1\" bordercolor=\"#000000\"><CAPTION>Titre du tableau</CAPTION>"
            "<TR><TD bgColor=\"#FFFFFF\">&nbsp;</TD><TD bgColor=\"#FFFFFF\">&nbsp;</TD></TR>"
            "<TR><TD bgColor=\"#FFFFFF\">&nbsp;</TD><TD bgColor=\"#FFFFFF\">&nbsp;</TD></TR>"
            "<TR><TD bgColor=\"#FFFFFF\">&nbsp;</TD><TD bgColor=\"#FFFFFF\">&nbsp;</TD></TR></TABLE>");
  // Aggregate initialisation in field order. As the output shows, these seven values give width
  // 100%, border 2, a magenta border, red cells and a single cell. The caption "<b>" is escaped to
  // "&lt;b&gt;".
  table = {1, 1, 2, 6, 4, 3, "<b>"};
  EXPECT_EQ(tableHtml(table), "<TABLE width=100% border=\"2\" bordercolor=\"#FF00FF\"><CAPTION>&lt;b&gt;</CAPTION>"
                              "<TR><TD bgColor=\"#FF0000\">&nbsp;</TD></TR></TABLE>");
  // Sizes out of range are brought back into it.
  table = {0, 100000, 9, -1, 99, 99, ""};
  // Out-of-range values are clamped: width 100%, border 2 and a white border. The empty caption
  // writes no CAPTION element. One dimension drops to a single row and the other rises to
  // kMaxTableSide cells.
  const std::string big = tableHtml(table);
  EXPECT_TRUE(big.starts_with("<TABLE width=100% border=\"2\" bordercolor=\"#FFFFFF\"><TR>")) << big;
  std::size_t cells = 0, rows = 0;
  // "<TD" cannot match "</TD>" because of the slash, so only opening cells are counted. The same
  // holds for "<TR>" below.
  for (std::size_t at = big.find("<TD"); at != std::string::npos; at = big.find("<TD", at + 1)) ++cells;
  for (std::size_t at = big.find("<TR>"); at != std::string::npos; at = big.find("<TR>", at + 1)) ++rows;
  EXPECT_EQ(rows, 1u);
  EXPECT_EQ(cells, static_cast<std::size_t>(kMaxTableSide));
}

TEST(HtmlInserts, ALinkAroundItsTextOrItsAddress) {
  // The "&" in the query string is escaped as &amp; inside href, while the link text stays as
  // given.
  EXPECT_EQ(linkHtml("http://www.exemple.fr/?a=1&b=2", "ici"), "<A href=\"http://www.exemple.fr/?a=1&amp;b=2\">ici</A>");
  // An empty text makes the address itself the visible link text.
  EXPECT_EQ(linkHtml("http://x.fr", ""), "<A href=\"http://x.fr\">http://x.fr</A>");
}

}  // namespace
}  // namespace plumeroc::compose
