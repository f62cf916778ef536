/*
 * Tests the message writer end to end. Each raw message is split into lines and fed to a
 * MessageWriter one line at a time, then finished. The container file it wrote is read back and
 * decoded, and its attachment pack and header block are parsed. Each test can then check the HTML
 * body, attachments, header fields and the stored-message record together. The fixture fixes the
 * time zone and gives the fake host a user address, and most inputs are files under the test
 * data's mime folder. The writer options choose retrieval, IMAP download or import.
 */
#include "engine/message_writer.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/fake_writer_host.h"
#include "platform/date_text.h"
#include "platform/file_io.h"
#include "store/attachment_pack.h"
#include "store/component_files.h"
#include "store/container.h"
#include "store/header_block.h"
#include "support/temp_dir.h"
#include "text/lines.h"

namespace plumeroc::engine {
namespace {

// What a stored message holds, read back from its container.
struct Stored {
  // The writer's own result from finish(); its stored path names the container file that is read
  // back below.
  WrittenMessage written;
  store::ContainerImage image;
  std::vector<std::pair<std::string, std::string>> attachments;  // name, content
  store::ParsedHeader header;
};

// Gives each test a fresh temporary directory and a fake host rooted in it, which is why every
// expected path starts with dir.path().
class Writer : public ::testing::Test {
 protected:
  // Local-time conversions depend on TZ, so fixing it to UTC makes date texts and date-based
  // folder names the same on every machine. smtpEmail is the address a message without recipients
  // falls back to.
  void SetUp() override {
    ::setenv("TZ", "UTC0", 1);
    ::tzset();
    host.settings_.smtpEmail = "moi@exemple.fr";
  }

  // Writes one message for a fixed server, user and message number, passing the raw size as the
  // length. It then reads everything back. The EXPECTs inside record failures in the calling test
  // without stopping it.
  Stored write(const std::string& raw, WriterOptions options = WriterOptions::retrieval()) {
    MessageWriter writer(host, {"pop.exemple.fr", "paul"}, "123456", static_cast<long>(raw.size()), options);
    for (const auto& line : text::splitLines(raw)) writer.addLine(line);
    Stored s;
    s.written = writer.finish();
    const auto bytes = platform::readFile(s.written.stored.path);
    EXPECT_TRUE(bytes.has_value());
    // Splits the file into the text, info, pack and header sections the tests compare.
    auto image = store::decodeContainer(*bytes);
    EXPECT_TRUE(image.has_value());
    s.image = *image;
    const auto directory = store::readPackDirectory(s.image.pack);
    EXPECT_TRUE(directory.has_value());
    // A failed directory read leaves the list empty, so the calling test's own size checks report
    // it.
    for (const auto& e : directory.value_or(std::vector<store::PackEntry>{}))
      s.attachments.emplace_back(e.name, s.image.pack.substr(e.offset, e.size));
    s.header = *store::parseHeaderBlock(s.image.header);
    // After finish() no directory named by the base path plus this suffix may remain.
    EXPECT_FALSE(platform::directoryExists(s.written.basePath + "FI8E"));
    return s;
  }

  Stored writeFixture(const std::string& name, WriterOptions options = WriterOptions::retrieval()) {
    // The fixture name must exist under PLUMEROC_TEST_DATA/mime, since the read result is
    // dereferenced directly.
    return write(*platform::readFile(std::string(PLUMEROC_TEST_DATA) + "/mime/" + name), options);
  }

  testing::TempDir dir;
  testing::FakeWriterHost host{dir.path()};
};

// ruleQuestion works from the lines alone before anything is written. It must predict the exact
// sender and subject the writer later passes to askRules, for plain, encoded, folded, multipart
// and truncated messages.
TEST_F(Writer, TheRulesQuestionAskedAheadIsTheOneTheWriterAsks) {
  // Records each askRules call and returns the configured rule, so calls can be counted per
  // message.
  struct RecordingHost : testing::FakeWriterHost {
    using FakeWriterHost::FakeWriterHost;
    RuleResult askRules(const std::string& from, const std::string& subject) override {
      asked.push_back({from, subject});
      return rule;
    }
    std::vector<MessageWriter::RuleQuestion> asked;
  } recording(dir.path());
  // The last two cases end before the header block closes or before the announced boundary
  // appears, so the writer must still ask at the end.
  const char* cases[] = {
      "From: a@b.fr\nSubject: Bonjour\n\ncorps\n",
      // encoded words, a folded subject as the last header line
      "From: =?ISO-8859-1?Q?Andr=E9?= <a@b.fr>\nSubject: Sujet\n pli\xE9 en deux\n\ncorps\n",
      // a multipart asks at its first boundary, after the preamble
      "Subject: =?UTF-8?B?w6l0w6k=?=\nContent-Type: multipart/mixed; boundary=\"b1\"\nFrom: x@y.fr\n\npr\xE9""ambule\n"
      "--b1\nContent-Type: text/plain\n\ntexte\n--b1--\n",
      "From: seul@entete.fr\nSubject: rien qu'un en-t\xEAte",  // no end of header
      "Content-Type: multipart/mixed; boundary=\"jamais\"\nFrom: z@z.fr\n\nsans limite\n",  // no boundary comes
  };
  // One registered path is expected per finished message, so the host's list must grow by exactly
  // one on each pass.
  std::size_t stored = 0;
  for (const char* raw : cases) {
    const auto lines = text::splitLines(raw);
    const auto question = MessageWriter::ruleQuestion(recording, net::MessageLines(lines));
    // Computing the question must not itself call askRules.
    EXPECT_TRUE(recording.asked.empty()) << raw;  // the question alone asks nothing
    MessageWriter writer(recording, {"pop.exemple.fr", "paul"}, "123456", 100);
    for (const auto& line : lines) writer.addLine(line);
    writer.finish();
    ++stored;
    // Exactly one question per written message, whatever point of the message it was asked at.
    ASSERT_EQ(recording.asked.size(), 1u) << raw;
    EXPECT_EQ(question, recording.asked.front()) << raw;
    recording.asked.clear();
    EXPECT_EQ(recording.registered.size(), stored);  // nor writes or registers anything
  }
  // With IMAP download options no question exists at all.
  EXPECT_EQ(MessageWriter::ruleQuestion(recording, net::MessageLines(text::splitLines(cases[0])), WriterOptions::imapDownload()),
            std::nullopt);
}

TEST_F(Writer, PlainTextBodyGetsLinksAndLineBreaks) {
  const auto s = writeFixture("plain_link.eml");
  // A plain body gets each URL wrapped in an anchor and each line end turned into <br> plus CRLF.
  EXPECT_EQ(s.image.text,
            "voir <a href=\"http://exemple.fr/page?x=1\">http://exemple.fr/page?x=1</a> demain<br>\r\n");
  // The arrival time. The base path below is built from this same date and time.
  EXPECT_EQ(store::messageDateText(s.written.stored.date), "09/12/2026 13:05:09");
  // The account folder is named from server and user, and the file base inside it from the message
  // time.
  EXPECT_EQ(s.written.basePath, dir.path() + "popRexempleRfrpaul/09\xB0" "12\xB0" "2026 13\xB0" "05\xB0" "0970");
  // With no [ID=...] tag in the subject, the info section starts with the message number given to
  // the writer.
  EXPECT_EQ(s.image.info, "123456\r\n0\r\n00\r\n");
  // The pack written when the message has no attachments.
  EXPECT_EQ(s.image.pack, "   0");
  EXPECT_EQ(s.header.subject, "Le lien");
  // A retrieved message is registered with the host once, by its base path.
  EXPECT_EQ(host.registered, std::vector<std::string>{s.written.basePath});
  // storedAt is the arrival time, which equals the stored date here.
  EXPECT_EQ(platform::dateText(s.written.storedAt), "09/12/2026 13:05:09");  // the received journal's time
}

TEST_F(Writer, TheStoredMessageIsWhatTheCatalogueAndTheListsTake) {
  // CRLF line ends, a priority field, an identifier tag and a PDF part, so every catalogue field
  // has something to check.
  const auto s = write("From: Alice <alice@exemple.fr>\r\nTo: paul@exemple.fr\r\nSubject: Devis [ID=4711]\r\n"
                       "Date: Wed, 9 Dec 2026 14:05:09 +0000\r\nX-Priority: 5 (Lowest)\r\n"
                       "Content-Type: multipart/mixed; boundary=\"B\"\r\n\r\n--B\r\nContent-Type: text/plain\r\n\r\n"
                       "texte\r\n--B\r\nContent-Type: application/pdf; name=\"devis.pdf\"\r\n\r\n%PDF\r\n--B--\r\n");
  const store::StoredMessage& m = s.written.stored;
  // The container file is the base path plus .pvlx.
  EXPECT_EQ(m.path, s.written.basePath + ".pvlx");
  EXPECT_EQ(s.written.folder, "popRexempleRfrpaul");
  EXPECT_EQ(m.origin, "popRexempleRfrpaul");
  // The Date header's 14:05:09 +0000 stays 14:05:09 under UTC, unlike the 13:05:09 arrival time
  // used elsewhere.
  EXPECT_EQ(store::messageDateText(m.date), "09/12/2026 14:05:09");
  EXPECT_EQ(m.priority, '5');  // the field's first character
  EXPECT_FALSE(m.read);
  EXPECT_TRUE(m.hasAttachments);
  EXPECT_EQ(m.notification, store::NotificationState::Pending);
  EXPECT_EQ(m.sender, "Alice <alice@exemple.fr>");
  EXPECT_EQ(m.recipients, "paul@exemple.fr");
  EXPECT_EQ(m.subject, "Devis [ID=4711]");
  // The value inside [ID=...] becomes the identifier and replaces the message number as the info
  // section's first line.
  EXPECT_EQ(m.identifier, "4711");
  // The container says the same.
  EXPECT_EQ(s.image.info, "4711\r\n0\r\n00\r\n");
  EXPECT_EQ(s.header.priority, 5);
}

TEST_F(Writer, BodyIsChosenBySizes) {
  // Of the two alternatives, the HTML one becomes the body.
  EXPECT_EQ(writeFixture("alternative_300_900.eml").image.text.substr(0, 6), "<html>");
  const auto three = writeFixture("three_parts_10_10_50.eml");
  EXPECT_EQ(three.image.text, "aaaaaaaa\r\n");  // equal first two sizes win over the largest
  EXPECT_EQ(writeFixture("alternative_300_900.eml").written.stored.subject, "Lettre d\x92information");
}

TEST_F(Writer, InlineImagesAndTheIdentifierTag) {
  const auto s = writeFixture("related_cid_logo.eml");
  // An <img> pointing at the inline part is rewritten to the attachment's file name, and the image
  // is stored under that name.
  EXPECT_EQ(s.image.text, "<p>Caf\xE9 <img src=\"logo.png\"></p>\r\n");
  ASSERT_EQ(s.attachments.size(), 1u);
  EXPECT_EQ(s.attachments[0].first, "logo.png");
  EXPECT_EQ(s.attachments[0].second.substr(0, 4), "\x89PNG");
  EXPECT_EQ(s.attachments[0].second.size(), 170u);
  EXPECT_EQ(s.written.stored.identifier, "4711");
  EXPECT_EQ(s.image.info.substr(0, 6), "4711\r\n");
  EXPECT_TRUE(s.written.stored.hasAttachments);
}

TEST_F(Writer, NamelessPartsAndEmbeddedMessagesBecomeAttachments) {
  const auto s = writeFixture("mixed_nameless_jpeg_rfc822.eml");
  ASSERT_EQ(s.attachments.size(), 2u);
  // A part without a name gets a generated name ending in its subtype. The embedded message gets
  // one ending in .eml.
  EXPECT_EQ(s.attachments[0].first, "7.jpeg");
  EXPECT_EQ(s.attachments[0].second.substr(0, 3), "\xFF\xD8\xFF");
  EXPECT_EQ(s.attachments[1].first, "Message_RFC7.eml");
  EXPECT_NE(s.attachments[1].second.find("Texte du message joint.\r\n"), std::string::npos);
  EXPECT_EQ(s.image.text, "Voici.<br>\r\n");  // a plain part's line ends become <br>
  EXPECT_EQ(s.written.stored.recipients, "\"jean@exemple.fr \"<jean@exemple.fr>");  // display part quoted
}

TEST_F(Writer, NestedMultipartsAreFlattenedAndNamesStayInTheWorkingFolder) {
  const auto s = writeFixture("nested_alternative_in_mixed.eml");
  // The inner alternative's HTML is the body, and its UTF-8 bytes pass through unchanged.
  EXPECT_EQ(s.image.text,
            "<p>Bonjour Paul, voici le rapport du trimestre en pi\xC3\xA8" "ce jointe.</p>"
            "<p>Cordialement, et \xC3\xA0 bient\xC3\xB4t</p>\r\n");
  ASSERT_EQ(s.attachments.size(), 1u);
  // The attachment keeps its name, space included, and its exact content.
  EXPECT_EQ(s.attachments[0].first, "rapport T3.pdf");
  EXPECT_EQ(s.attachments[0].second, "%PDF-1.4 fake\r\n");
}

TEST_F(Writer, QuotedPrintableSoftBreaksJoinLines) {
  const auto s = writeFixture("qp_plain_soft_breaks.eml");
  // Soft line breaks join the encoded lines into one before <br> is added, and =XX escapes become
  // single bytes.
  EXPECT_EQ(s.image.text, "Une ligne assez longue pour \xEAtre coup\xE9""e.<br>\r\nFin.<br>\r\n");
  EXPECT_EQ(s.written.stored.subject, "\xE9t\xE9");
}

TEST_F(Writer, UndecodableSubjectAndDate) {
  const auto s = writeFixture("undecodable_subject.eml");
  // In retrieval, an encoded word that cannot be decoded gives this replacement subject.
  EXPECT_EQ(s.written.stored.subject, "Non Conforme");
  // An unreadable date: the time of arrival.
  EXPECT_EQ(store::messageDateText(s.written.stored.date), "09/12/2026 13:05:09");
  // IMAP download keeps the raw encoded word instead.
  auto imap = writeFixture("undecodable_subject.eml", WriterOptions::imapDownload());
  EXPECT_EQ(imap.written.stored.subject, "=?UTF-8?X?abc?=");
}

TEST_F(Writer, UuencodedDataMayHoldTheWordEnd) {
  const auto s = writeFixture("uuencoded_attachment.eml");
  ASSERT_EQ(s.attachments.size(), 1u);
  // A data line reading end must not stop decoding early. The name and all three bytes, including
  // the zero byte, survive.
  EXPECT_EQ(s.attachments[0].first, "end.txt");
  EXPECT_EQ(s.attachments[0].second, std::string("\x96\xE9\0", 3));
}

TEST_F(Writer, EpilogueStartsAnEmptyTextPartAndAnUnclosedAttachmentKeepsItsContent) {
  // The last part never gets its closing boundary, and the message ends inside it.
  const auto s = write(
      "Subject: x\r\nContent-Type: multipart/mixed; boundary=\"B\"\r\n\r\n--B\r\nContent-Type: text/plain\r\n\r\n"
      "corps\r\n--B\r\nContent-Type: text/plain; name=\"a.txt\"\r\nContent-Transfer-Encoding: quoted-printable\r\n"
      "\r\nd=E9but\r\n");
  // The first text part is the body, with its own line end.
  EXPECT_EQ(s.image.text, "corps<br>\r\n");
  ASSERT_EQ(s.attachments.size(), 1u);
  // The unclosed quoted-printable attachment is still decoded and stored.
  EXPECT_EQ(s.attachments[0].second, "d\xE9" "but\r\n");
  EXPECT_EQ(s.header.to, "moi@exemple.fr");  // no address: the user's own
}

TEST_F(Writer, RulesSpamAndProtection) {
  // With protection on, the message password is written into the stored header block.
  host.settings_.protectMessages = true;
  host.settings_.messagePassword = "secret";
  // A rule filing into an archive folder stores the message under ARCHIVE and skips registration.
  host.rule = {RuleResult::Kind::ArchiveFolder, "Factures"};
  const auto archived = writeFixture("plain_link.eml");
  // The 17 extra characters are the length of ARCHIVE/Factures/.
  EXPECT_EQ(archived.written.basePath.substr(0, dir.path().size() + 17), dir.path() + "ARCHIVE/Factures/");
  EXPECT_TRUE(host.registered.empty());  // archived by a rule: not in the lists
  EXPECT_EQ(archived.header.password, "secret");

  // With the rule cleared and the host reporting spam, the file moves under SPAM. No container
  // remains at the base path, and the new path is reported once.
  host.rule = {};
  host.settings_.spamFiltering = true;
  host.spam = true;
  const auto spam = writeFixture("plain_link.eml");
  EXPECT_TRUE(spam.written.relegatedToSpam);
  // The 5 extra characters are SPAM/.
  EXPECT_EQ(spam.written.stored.path.substr(0, dir.path().size() + 5), dir.path() + "SPAM/");
  EXPECT_FALSE(platform::fileExists(spam.written.basePath + ".pvlx"));
  EXPECT_EQ(host.spamReports, std::vector<std::string>{spam.written.stored.path});
  EXPECT_EQ(spam.written.folder, "SPAM");
}

TEST_F(Writer, EveryMultipartTypeIsMultipartAndASignatureIsAnAttachment) {
  const struct {
    const char* fixture;
    const char* body;
    std::vector<std::string> attachments;
  } cases[] = {
      {"signed_at_top_level.eml", "Texte sign\xC3\xA9.<br>\r\n", {"7.pgp-signature"}},
      {"delivery_report.eml", "Le message n'a pas pu etre remis a &lt;inconnu@exemple.fr&gt;.<br>\r\n",
       {"7.delivery-status", "7.rfc822-headers"}},
  };
  // Top-level signed and report messages are split like any multipart. The text part is the body
  // and the other parts become attachments with generated names.
  for (const auto& c : cases) {
    const auto s = writeFixture(c.fixture);
    EXPECT_EQ(s.image.text, c.body) << c.fixture;
    std::vector<std::string> names;
    for (const auto& a : s.attachments) names.push_back(a.first);
    EXPECT_EQ(names, c.attachments) << c.fixture;
  }
}

TEST_F(Writer, AColonFollowedByATabStartsANewHeader) {
  // A tab right after a header's colon must start a new field, not continue the previous one.
  // Otherwise the subject, recipients, date and multipart type would all be lost.
  const auto s = writeFixture("tab_after_header_colon.eml");
  EXPECT_EQ(s.written.stored.subject, "Fonts for TeX");
  EXPECT_EQ(s.written.stored.recipients, "b@y.test");
  EXPECT_EQ(store::messageDateText(s.written.stored.date), "25/01/1994 09:11:12");
  EXPECT_EQ(s.image.text, "Les polices.<br>\r\n");  // the Content-Type after its tab says multipart
}

TEST_F(Writer, FoldedHeadersAreReadWholeAndAdjacentEncodedWordsJoin) {
  const auto s = writeFixture("folded_encoded_words.eml");
  // Continuation lines are joined before decoding, and adjacent encoded words join without the
  // space between them.
  EXPECT_EQ(s.written.stored.subject, "caf\xE9");
  EXPECT_EQ(s.header.subject, "caf\xE9");
  EXPECT_EQ(s.written.stored.sender, "Andr\xE9 <andre@exemple.fr>");
  // A quoted display name keeps its quotes.
  EXPECT_EQ(s.written.stored.recipients, "\"Paul Durand\" <paul@exemple.fr>");
}

TEST_F(Writer, PlainTextIsEscapedBeforeItBecomesTheHtmlBody) {
  // Markup characters are escaped to entities before links are detected, so anchors come only from
  // URL detection, and the href keeps the escaped ampersands.
  EXPECT_EQ(writeFixture("plain_text_with_markup.eml").image.text,
            "if (a&lt;b &amp;&amp; c&gt;d) voir <a href=\"http://exemple.fr/?a=1&amp;b=2\">"
            "http://exemple.fr/?a=1&amp;b=2</a><br>\r\n"
            "&lt;form action=\"<a href=\"http://pirate.test/\">http://pirate.test/</a>\"&gt;"
            "&lt;input name=\"mdp\"&gt;&lt;/form&gt;<br>\r\n");
  // The same text in quoted-printable or base64, and as a part of a multipart message.
  const std::string header = "Subject: x\r\nContent-Type: text/plain\r\n";
  // The same escaping applies after quoted-printable and base64 decoding.
  EXPECT_EQ(write(header + "Content-Transfer-Encoding: quoted-printable\r\n\r\na=3Cb & c>d\r\n").image.text,
            "a&lt;b &amp; c&gt;d<br>\r\n");
  EXPECT_EQ(write(header + "Content-Transfer-Encoding: base64\r\n\r\nYTxiICYgYz5k\r\n").image.text,
            "a&lt;b &amp; c&gt;d<br>\r\n");
  // A part with no headers inside a multipart is treated as plain text and escaped the same way.
  EXPECT_EQ(write("Subject: x\r\nContent-Type: multipart/mixed; boundary=\"M\"\r\n\r\n--M\r\n\r\na<b & c>d\r\n--M--\r\n")
                .image.text,
            "a&lt;b &amp; c&gt;d<br>\r\n");
}

TEST_F(Writer, EveryInlineTextPartOfAMixedMessageIsKeptInOrder) {
  const auto list = writeFixture("signed_list_message_with_footer.eml");
  // Inline text parts are joined in order with an <hr> line between them, and the signature part
  // stays an attachment.
  EXPECT_EQ(list.image.text,
            "Bonjour a tous,<br>voici le compte rendu de la reunion de mardi, avec les decisions prises.<br>\r\n"
            "<hr>\r\n"
            "_______________________________________________<br>Liste de diffusion liste@listes.exemple.fr<br>"
            "Pour se desabonner : &lt;mailto:liste-request@listes.exemple.fr?subject=unsubscribe&gt;<br>\r\n");
  ASSERT_EQ(list.attachments.size(), 1u);
  EXPECT_EQ(list.attachments[0].first, "signature.asc");

  const auto picture = writeFixture("text_after_inline_picture.eml");
  // Text on both sides of an inline image lands in the body, separated by <hr>.
  EXPECT_EQ(picture.image.text, "Avant la photo.<br>\r\n<hr>\r\nApres la photo.<br>\r\n");
  ASSERT_EQ(picture.attachments.size(), 2u);
  EXPECT_EQ(picture.attachments[0].first, "photo.png");
  EXPECT_EQ(picture.attachments[1].first, "7.txt");  // a text part sent as an attachment stays one
  EXPECT_EQ(picture.attachments[1].second, "journal joint, pas du corps\r\n");
}

TEST_F(Writer, TheMessageIdentifierAndItsReferencesAreKept) {
  const auto s = writeFixture("signed_list_message_with_footer.eml");
  // The Message-ID and References are copied both into the written result and into the stored
  // header fields.
  EXPECT_EQ(s.written.messageId, "<cr-42@exemple.fr>");
  EXPECT_EQ(s.written.references, "<debut-1@exemple.fr> <suite-2@exemple.fr>");
  ASSERT_NE(s.header.field("Message-ID"), nullptr);
  EXPECT_EQ(*s.header.field("Message-ID"), "<cr-42@exemple.fr>");
  EXPECT_EQ(*s.header.field("References"), "<debut-1@exemple.fr> <suite-2@exemple.fr>");
  // A message without a Message-ID gets no such field.
  EXPECT_EQ(writeFixture("plain_link.eml").header.field("Message-ID"), nullptr);
}

TEST_F(Writer, ImportsGoToTheirFolderAndHostileNamesStayInside) {
  // The attachment name holds backslash separators, parent references and a control byte.
  const auto s = write("Subject: y\r\nContent-Type: multipart/mixed; boundary=\"B\"\r\n\r\n--B\r\n"
                       "Content-Type: application/octet-stream; name=\"..\\\\..\\\\\x01" "evil.exe\"\r\n\r\nMZ\r\n--B--\r\n",
                       WriterOptions::importInto("Import"));
  // The 7 extra characters are Import/; imports go into the named folder instead of the account
  // folder.
  EXPECT_EQ(s.written.basePath.substr(0, dir.path().size() + 7), dir.path() + "Import/");
  EXPECT_EQ(s.written.folder, "Import");
  // Imported messages record this fixed origin instead of the account folder.
  EXPECT_EQ(s.written.stored.origin, "ADD BY Importeur");
  ASSERT_EQ(s.attachments.size(), 1u);
  // Only the last component is kept, with the control byte removed.
  EXPECT_EQ(s.attachments[0].first, "evil.exe");
}

}  // namespace
}  // namespace plumeroc::engine
