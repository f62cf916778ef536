/*
 * Tests the outbox item format and its round trips. formatOutboxMail writes a message ending in a
 * dot line and parseOutboxMail reads it back. writeOutboxItem and listOutboxItems keep items in
 * the BOITEENVOI folder. composeWithAttachments builds the form that is sent, which a
 * MessageWriter then reads as the receiving side would. Message-ID and reply threading, receipt
 * notifications and attachments from whole or cut packs are also covered.
 */
#include "engine/outbox_item.h"

#include <gtest/gtest.h>

#include "engine/message_writer.h"
#include "engine/outbox_sending.h"
#include "engine/retrieval_writer_host.h"
#include "engine/fake_writer_host.h"
#include "mail/message_ids.h"
#include "platform/file_io.h"
#include "store/attachment_pack.h"
#include "store/container.h"
#include "support/temp_dir.h"
#include "text/lines.h"

namespace plumeroc::engine {
namespace {

// The sample has a comma inside a quoted recipient name, a non-ASCII subject, a line holding only
// a dot, a 300-character line and an equals sign, so line wrapping, dot handling and encoding are
// all exercised.
OutboxMessage sample() {
  OutboxMessage m;
  m.from = "\"Jean\" <jean@example.org>";
  m.to = "a@example.org, \"Dupont, Marie\" <marie@example.org>";
  m.cc = "c@example.org";
  m.subject = "Caf\xE9 du matin";
  m.date = 1747130000;
  m.priority = 1;
  std::string longLine(300, 'x');
  m.parts = {{"text/plain", "Ligne 1 \xE9t\xE9\r\n.\r\n" + longLine + "\r\n= fin "},
             {"text/html", "<p>Voici <img src=\"logo.png\"></p>"}};
  return m;
}

TEST(OutboxItem, TheMailFileReadsBackWithItsFieldsAndParts) {
  // The third argument is not the Date field: the loaded date still equals the sample's.
  const std::string mail = formatOutboxMail(sample(), mimeBoundary(42), 0);
  // The file ends with the lone dot line that closes the message.
  EXPECT_EQ(mail.substr(mail.size() - 5), "\r\n.\r\n");
  const auto loaded = parseOutboxMail(mail);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->fields.from, "\"Jean\" <jean@example.org>");
  EXPECT_EQ(loaded->fields.subject, "Caf\xE9 du matin");
  EXPECT_EQ(loaded->fields.priority, 1);
  EXPECT_EQ(*loaded->fields.field("Cc"), "c@example.org");
  EXPECT_EQ(loaded->fields.date, 1747130000);
  ASSERT_EQ(loaded->parts.size(), 2u);
  EXPECT_EQ(loaded->parts[0].contentType, "text/plain");
  // Part text comes back byte for byte, including the lone dot line and the long line.
  EXPECT_EQ(loaded->parts[0].text, sample().parts[0].text);
  EXPECT_EQ(loaded->parts[1].text, sample().parts[1].text);
  EXPECT_EQ(loaded->header.substr(loaded->header.size() - 4), "\r\n\r\n");
  // No line exceeds 78 characters, so the 300-character line was wrapped on writing and rejoined
  // on reading.
  for (const auto& line : text::splitLines(mail)) EXPECT_LE(line.size(), 78u) << line;

  // The comma inside the quoted name does not split an address.
  EXPECT_EQ(addressesOf(loaded->fields.to), (std::vector<std::string>{"a@example.org", "marie@example.org"}));
}

TEST(OutboxItem, FinalDotAndForeignFiles) {
  struct Case {
    std::string text, expected;
  };
  // Only a final line made of just a dot is removed, with either line end; a dot ending other text
  // stays.
  for (const auto& c : std::vector<Case>{{"a\r\nb\r\n.\r\n", "a\r\nb\r\n"},
                                         {"a\n.\n", "a\n"},
                                         {"a\r\nfin.\r\n", "a\r\nfin.\r\n"},
                                         {".\r\n", ""},
                                         {"a\r\n", "a\r\n"}})
    EXPECT_EQ(withoutFinalDot(c.text), c.expected) << c.text;

  // Text without a header block gives no item.
  EXPECT_FALSE(parseOutboxMail("pas un message"));
  // A single-part message of another producer.
  const auto single = parseOutboxMail("From: a@b.c\nTo: d@e.f\nContent-Type: text/html\n\n<b>x</b>\n.\n");
  ASSERT_TRUE(single);
  ASSERT_EQ(single->parts.size(), 1u);
  // A single-part file gives one part with its Content-Type, and its text loses the final dot
  // line.
  EXPECT_EQ(single->parts[0].contentType, "text/html");
  EXPECT_EQ(single->parts[0].text, "<b>x</b>\n");
}

TEST(OutboxItem, WritingListsAndTheSendingFormWithAttachments) {
  ::plumeroc::testing::TempDir dir;
  // A binary image holding a zero byte, and a one-byte note.
  const std::string pack = *store::buildPack({{"logo.png", std::string("\x89PNG\0\x01", 6)}, {"note.txt", "n"}});
  const std::string html = "<html/>";
  // Item b gets the pack and an HTML file beside it; item a gets an empty pack.
  writeOutboxItem(dir.path(), "b", formatOutboxMail(sample(), mimeBoundary(1), 0), pack, &html);
  writeOutboxItem(dir.path(), "a", formatOutboxMail(sample(), mimeBoundary(2), 0), store::kEmptyPack);
  // Items are listed as .mail paths sorted by name, not by write order.
  EXPECT_EQ(listOutboxItems(dir.path()),
            (std::vector<std::string>{dir.path() + "BOITEENVOI/a.mail", dir.path() + "BOITEENVOI/b.mail"}));
  EXPECT_EQ(platform::readFile(dir.path() + "BOITEENVOI/b.html"), html);

  const auto loaded = parseOutboxMail(*platform::readFile(dir.path() + "BOITEENVOI/b.mail"));
  ASSERT_TRUE(loaded);
  bool whole = false;
  // whole reports whether the pack was read to its end; it stays false on any damage.
  const auto files = packAttachments(pack, whole);
  ASSERT_TRUE(whole);
  ASSERT_EQ(files.size(), 2u);
  auto parts = loaded->parts;
  parts[0].text = "Voici le logo";  // the longer part is the body the writer shows
  // The content ID is the number zero-padded to ten digits.
  const std::string id = attachmentContentId(123);
  EXPECT_EQ(id, "0000000123");
  // Each src or background naming the file becomes a cid: reference, as the BODY case below shows.
  parts[1].text = referToContentId(parts[1].text, "logo.png", id);
  EXPECT_EQ(parts[1].text, "<p>Voici <img src=\"cid:0000000123\"></p>");
  EXPECT_EQ(referToContentId("<BODY background=\"logo.png\"><img src=\"logo.png\">", "logo.png", id),
            "<BODY background=\"cid:0000000123\"><img src=\"cid:0000000123\">");
  // With attachments the message is rebuilt as multipart/mixed under the given boundary, without
  // the alternative wrapper, and the image carries its Content-ID.
  const std::string sent = composeWithAttachments(loaded->header, parts,
                                                  {{"logo.png", files[0].content, id}, {"note.txt", "n", "9"}}, "BB");
  EXPECT_EQ(sent.find("Content-Type: multipart/alternative; boundary=\"=_Plumeroc_1_Part\""), std::string::npos);
  EXPECT_NE(sent.find("\r\nContent-Type: multipart/mixed; boundary=\"BB\"\r\n"), std::string::npos);
  EXPECT_NE(sent.find("Content-ID: <0000000123>"), std::string::npos);
  EXPECT_NE(sent.find("Subject: "), std::string::npos);

  // What the receiving side's writer makes of it: the image attached and shown by name.
  ::plumeroc::testing::FakeWriterHost host(dir.path());
  // Read back, the cid reference turns into the file name again, and both attachments are packed
  // with the image bytes intact.
  MessageWriter writer(host, {"srv", "me"}, "1", 100);
  for (const auto& line : text::splitLines(sent)) writer.addLine(line);
  const auto image = writer.buildImage();
  EXPECT_NE(image.text.find("<img src=\"logo.png\">"), std::string::npos) << image.text;
  const auto entries = store::readPackDirectory(image.pack);
  ASSERT_TRUE(entries);
  ASSERT_EQ(entries->size(), 2u);
  EXPECT_EQ(image.pack.substr((*entries)[0].offset, (*entries)[0].size), files[0].content);
}

TEST(OutboxItem, EveryItemHasAMessageIdAndAReplyNamesTheMessageItAnswers) {
  OutboxMessage m = sample();
  // A formatted item starts with its own Message-ID line, whose domain comes from the sender's
  // address.
  const std::string first = formatOutboxMail(m, mimeBoundary(1), 1747130000);
  const auto loaded = parseOutboxMail(first);
  ASSERT_TRUE(loaded);
  const std::string* id = loaded->fields.field("Message-ID");
  ASSERT_NE(id, nullptr);
  EXPECT_EQ(first.substr(0, 12 + id->size()), "Message-ID: " + *id);  // the header block's own line, first
  EXPECT_EQ(mail::messageIdsOf(*id), std::vector<std::string>{*id});
  EXPECT_EQ(id->substr(id->size() - 13), "@example.org>");  // the sender's domain
  EXPECT_EQ(loaded->fields.field("In-Reply-To"), nullptr);
  EXPECT_EQ(loaded->fields.field("References"), nullptr);
  // Formatting the same inputs again gives a different ID.
  EXPECT_NE(*parseOutboxMail(formatOutboxMail(m, mimeBoundary(1), 1747130000))->fields.field("Message-ID"), *id);

  // A reply puts In-Reply-To right after Message-ID and ends References with the answered message.
  m.threading = mail::replyThreading("<question@x.test>", "<debut@x.test>");
  const std::string reply = formatOutboxMail(m, mimeBoundary(1), 1747130000);
  const auto fields = parseOutboxMail(reply)->fields;
  const std::string threadingLines =
      "Message-ID: " + *fields.field("Message-ID") + "\r\nIn-Reply-To: <question@x.test>\r\nFrom: ";
  EXPECT_EQ(reply.substr(0, threadingLines.size()), threadingLines);
  ASSERT_NE(fields.field("References"), nullptr);
  EXPECT_EQ(*fields.field("References"), "<debut@x.test> <question@x.test>");
  EXPECT_EQ(fields.subject, "Caf\xE9 du matin");

  // An item written without one gets it when it is sent; one that has it keeps it.
  EXPECT_EQ(withMessageId(reply, 1747130000), reply);
  // A foreign item without a Message-ID gets one prepended, with its domain taken from From, and
  // the rest is left unchanged.
  const std::string foreign = "From: a@b.test\r\nTo: c@d.test\r\n\r\ncorps\r\n.\r\n";
  const std::string completed = withMessageId(foreign, 1747130000);
  EXPECT_EQ(completed.substr(completed.size() - foreign.size()), foreign);
  const auto added = store::parseHeaderBlock(completed);
  ASSERT_TRUE(added && added->field("Message-ID"));
  EXPECT_EQ(added->field("Message-ID")->substr(added->field("Message-ID")->size() - 8), "@b.test>");

  // The receipt notification answers the message it is about.
  WrittenMessage received;
  // The notification threads to this message: In-Reply-To is its Message-ID, and References is its
  // references followed by it.
  received.stored.sender = "jean@x.test";
  received.messageId = "<recu@x.test>";
  received.references = "<debut@x.test>";
  const OutboxMessage receipt = receiptNotification(received, TransferInputs{}, 1747130000);
  EXPECT_EQ(receipt.threading.inReplyTo, "<recu@x.test>");
  EXPECT_EQ(receipt.threading.references, "<debut@x.test> <recu@x.test>");
  // Without lecture.txt the body is the default text, filled in, not empty.
  ASSERT_FALSE(receipt.parts.empty());
  // The placeholder in the default text is replaced by the date.
  EXPECT_NE(receipt.parts[0].text.find("Votre message a bien \xE9t\xE9 re\xE7u le "), std::string::npos);
  EXPECT_EQ(receipt.parts[0].text.find("%date%"), std::string::npos);
}

TEST(OutboxItem, ADamagedPackGivesWhatItHoldsWhole) {
  const std::string pack = *store::buildPack({{"a.txt", "AAAA"}, {"b.txt", "BBBB"}});
  bool whole = false;
  EXPECT_EQ(packAttachments(pack, whole).size(), 2u);
  EXPECT_TRUE(whole);
  // Cutting two bytes off the end loses the second entry. The first still comes back, and whole
  // turns false.
  const auto cut = packAttachments(std::string_view(pack).substr(0, pack.size() - 2), whole);
  EXPECT_FALSE(whole);
  ASSERT_EQ(cut.size(), 1u);
  EXPECT_EQ(cut[0].content, "AAAA");
  EXPECT_TRUE(packAttachments("garbage", whole).empty());
  EXPECT_FALSE(whole);
  // A short header followed only by spaces gives no entries.
  EXPECT_TRUE(packAttachments(std::string("   5") + std::string(50, ' '), whole).empty());
}

}  // namespace
}  // namespace plumeroc::engine
