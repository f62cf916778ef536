// Queueing a composed message: the checks, the outbox item's files as the sending reads them.
#include <gtest/gtest.h>

#include "app/app_fixture.h"
#include "compose/outbox_writer.h"
#include "compose/queueing.h"
#include "compose/reply_prefill.h"
#include "engine/outbox_item.h"
#include "platform/date_text.h"
#include "platform/file_io.h"
#include "store/attachment_pack.h"
#include "store/container.h"
#include "store/header_block.h"
#include "support/temp_dir.h"

namespace plumeroc::compose {
namespace {

using app::testing::ScriptedUi;

// Fixture: each test starts from a message sent by the one configured identity to a name the
// contact book can resolve. Both bodies hold a %date% variable, and the message is queued into a
// fresh temporary directory.
class Queueing : public ::testing::Test {
 protected:
  void SetUp() override {
    // Fixes the time zone to UTC, so the rendered dates and item names built from kNow do not
    // depend on the machine.
    app::testing::useUtc();
    config.identities = {"\"Moi\" <moi@x.fr>"};
    book.assign({{"Jean Dupont", "jean@dupont.fr", "", "", "", "", ""}});
    message.from = "\"Moi\" <moi@x.fr>";
    message.to = "jean dupont";
    message.subject = "Bonjour";
    message.visualHtml = "<html><head></head><body><p>\xC9t\xE9 \xF4 %date%</p></body></html>";
    message.visualText = "\xC9t\xE9 \xF4 %date%\n";
  }

  // The services are built on every call, so a test's changes to config, book, ui or draws between
  // two queue() calls are seen, while logs, accepted and draws keep accumulating.
  QueueResult queue() {
    // The random source returns draws modulo the requested bound and then increments draws. With
    // the starting value 7 and any bound above 7, the first draw is 7. The last callback counts
    // accepted queueings.
    QueueServices services{config, book, dir.path(), ui, [this](const std::string& l) { logs.push_back(l); },
                           [this](unsigned bound) { return draws++ % bound; }, kNow, [this] { ++accepted; }};
    return queueComposed(message, services);
  }
  // Path of one of the item's companion files in BOITEENVOI under the temporary directory: the
  // item name followed by the given extension.
  std::string outboxFile(const QueueResult& r, std::string_view extension) const {
    return dir.path() + "BOITEENVOI/" + r.itemName + std::string(extension);
  }
  // Reads the item's mail file and parses it as the sending does. A failure is recorded and an
  // empty LoadedOutboxMail is returned, so the caller's own checks fail instead of crashing.
  engine::LoadedOutboxMail loaded(const QueueResult& r) const {
    const auto text = platform::readFile(r.mailPath);
    EXPECT_TRUE(text);
    auto mail = engine::parseOutboxMail(text.value_or(""));
    EXPECT_TRUE(mail);
    return mail.value_or(engine::LoadedOutboxMail{});
  }

  static constexpr std::time_t kNow = 1747130400;  // 13/05/2025 10:00:00 UTC
  ::plumeroc::testing::TempDir dir;
  config::Configuration config;
  contacts::ContactBook book;
  ComposedMessage message;
  ScriptedUi ui;
  std::vector<std::string> logs;
  // Starting value of the draw; a test resets it to force the number an item name gets.
  unsigned draws = 7;
  int accepted = 0;
};

// A full HTML message with a Cc, a priority, an inline image that is also attached, and an active
// signature must come out as an outbox item whose files the sending parses back.
TEST_F(Queueing, AnHtmlMessageBecomesAnItemTheSendingReadsBack) {
  message.cc = "\"Andr\xE9\" <andre@x.fr>";
  // This choice is expected to come out as priority 1 in the written header.
  message.priorityChoice = 4;
  // The logo's nine bytes end in a 0 byte, which is kept by giving the length explicitly. The same
  // file is attached and referenced from the HTML by its full path.
  const std::string logo = dir.file("Images/logo.png");
  ::plumeroc::testing::writeBytes(logo, std::string("\x89PNG\r\n\x1A\n\0", 9));
  message.attachments = {logo};
  message.visualHtml = "<html><head></head><body><p>\xC9t\xE9 <img src=\"" + logo + "\" /></p></body></html>";
  // An active signature for the sending identity; its HTML text ends up after a <br> just before
  // </body>.
  config.signatures = {{"\"Moi\" <moi@x.fr>", true, "", " <i>Moi</i> "}};

  const QueueResult r = queue();
  ASSERT_EQ(r.outcome, QueueOutcome::Queued);
  // The item name is the date and time of kNow, followed by the first draw, 7, written as 007.
  EXPECT_EQ(r.itemName, "13\xB0" "05\xB0" "2025 10\xB0" "00\xB0" "007");
  // Queueing replaced the display name in the message itself with the address found in the book.
  EXPECT_EQ(message.to, "jean@dupont.fr");
  EXPECT_EQ(accepted, 1);
  EXPECT_EQ(logs, std::vector<std::string>{"Mise en attente du message"});

  const auto mail = loaded(r);
  EXPECT_EQ(mail.fields.from, "\"Moi\" <moi@x.fr>");
  EXPECT_EQ(mail.fields.to, "jean@dupont.fr");
  EXPECT_EQ(mail.fields.subject, "Bonjour");
  EXPECT_EQ(mail.fields.priority, 1);
  ASSERT_TRUE(mail.fields.field("Cc"));
  // The Cc name holds a byte above ASCII, so the header must be written as an encoded word without
  // that raw byte.
  EXPECT_EQ(mail.fields.field("Cc")->find('\xE9'), std::string::npos);  // an encoded word
  ASSERT_EQ(mail.parts.size(), 2u);
  EXPECT_EQ(mail.parts[0].contentType, "text/plain");
  // The plain part has %date% replaced by the date of kNow and its line end turned into CRLF.
  EXPECT_EQ(mail.parts[0].text, "\xC9t\xE9 \xF4 13/05/2025\r\n");
  EXPECT_EQ(mail.parts[1].contentType, "text/html");
  // In the HTML part, the accented letters become entities, the image source becomes the bare file
  // name, the self-closing slash is dropped, and the signature follows a <br> before </body>.
  EXPECT_EQ(mail.parts[1].text,
            "<html><head></head><body><p>&Eacute;t&eacute; <img src=\"logo.png\"></p><br> <i>Moi</i></body></html>");
  // The .html file beside the item holds exactly the HTML part.
  EXPECT_EQ(platform::readFile(outboxFile(r, ".html")), mail.parts[1].text);
  const auto pack = platform::readFile(outboxFile(r, ".pack"));
  ASSERT_TRUE(pack);
  const auto entries = store::readPackDirectory(*pack);
  ASSERT_TRUE(entries);
  ASSERT_EQ(entries->size(), 1u);
  EXPECT_EQ((*entries)[0].name, "logo.png");
  // Being the only entry, the attachment's bytes run from its offset to the end of the pack, and
  // they include the trailing 0 byte.
  EXPECT_EQ(pack->substr((*entries)[0].offset), std::string("\x89PNG\r\n\x1A\n\0", 9));
}

TEST_F(Queueing, PlainModeGivesTwoTextPartsAndAnEmptyHtmlCopy) {
  // In plain mode, the second part is a text/plain copy of visualText with its variables left as
  // typed; only the line ends change. No HTML is written and the pack is empty.
  message.plain = true;
  const QueueResult r = queue();
  ASSERT_EQ(r.outcome, QueueOutcome::Queued);
  const auto mail = loaded(r);
  ASSERT_EQ(mail.parts.size(), 2u);
  EXPECT_EQ(mail.parts[0].text, "\xC9t\xE9 \xF4 13/05/2025\r\n");
  EXPECT_EQ(mail.parts[1].contentType, "text/plain");
  EXPECT_EQ(mail.parts[1].text, "\xC9t\xE9 \xF4 %date%\r\n");  // unchanged
  EXPECT_EQ(platform::readFile(outboxFile(r, ".html")), "");
  // This is what a pack with no attachment holds, as the notification test also expects.
  EXPECT_EQ(platform::readFile(outboxFile(r, ".pack")), "   0");
}

TEST_F(Queueing, SourceModeSignatureForOthersAndItsFileEvenWhenDisabled) {
  // A sender that is not among the identities, so only a signature meant for the others can apply.
  message.from = "autre@ailleurs.fr";
  message.sourceVisible = true;
  message.sourceText = "<HTML><BODY>Source</BODY></HTML>";
  const std::string card = dir.file("carte.vcf");
  ::plumeroc::testing::writeBytes(card, "BEGIN:VCARD");
  // An inactive signature with a card file: its text is not added, but its file still joins the
  // attachments.
  config.signatures = {{"Pour les autres", false, card, "Sig"}};
  QueueResult r = queue();
  ASSERT_EQ(r.outcome, QueueOutcome::Queued);
  // In source mode, the HTML part is sourceText as typed, plus any signature.
  EXPECT_EQ(loaded(r).parts[1].text, "<HTML><BODY>Source</BODY></HTML>");  // disabled: no text
  EXPECT_EQ(message.attachments, std::vector<std::string>{card});           // but its file

  config.signatures[0].active = true;
  // Cleared, so the second queueing starts without the card the first one added.
  message.attachments.clear();
  r = queue();
  // Once active, the signature goes before </BODY> after a <br>.
  EXPECT_EQ(loaded(r).parts[1].text, "<HTML><BODY>Source<br> Sig</BODY></HTML>");
  // Naming the sender itself instead of the others changes the joining: an extra <br> comes before
  // the signature text.
  config.signatures[0].identity = "autre@ailleurs.fr";
  r = queue();
  EXPECT_EQ(loaded(r).parts[1].text, "<HTML><BODY>Source<br> <br>Sig</BODY></HTML>");
}

TEST_F(Queueing, RefusalsLeaveTheWindowOpenAndWriteNothing) {
  const struct {
    std::string to, from, subject;
    std::string shown;
  } cases[] = {
      {"personne", "moi@x.fr", "s", "Un message sans destinataire correct ne peut \xEAtre envoy\xE9"},
      {"a@b.c", "  ", "s", "Un message sans expediteur correct ne peut \xEAtre envoy\xE9"},
      {"a@b.c", "moi@x.fr", "", "Envoyer un message sans titre ?"},  // answered no
  };
  // Each case breaks one check. Queueing must return Refused after showing exactly one message;
  // the third case has no scripted answer, so its question counts as answered no.
  for (const auto& c : cases) {
    message.to = c.to;
    message.from = c.from;
    message.subject = c.subject;
    // Cleared so that each case counts only its own message.
    ui.shown.clear();
    EXPECT_EQ(queue().outcome, QueueOutcome::Refused);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, c.shown);
  }
  EXPECT_EQ(accepted, 0);
  // A refusal does not even create the outbox folder.
  EXPECT_FALSE(platform::directoryExists(dir.path() + "BOITEENVOI"));

  // The subject is still empty from the last case; answering yes queues the message and gives it
  // the subject Sans Titre.
  ui.answers = {app::Answer::Yes};
  ASSERT_EQ(queue().outcome, QueueOutcome::Queued);
  EXPECT_EQ(message.subject, "Sans Titre");
}

TEST_F(Queueing, AVanishedAttachmentLeavesNoItemAndLongNamesAreCut) {
  // A path in the temporary directory that was never written.
  message.attachments = {dir.file("parti.pdf")};
  EXPECT_EQ(queue().outcome, QueueOutcome::Failed);
  EXPECT_EQ(ui.shown.back().text, "ERREUR Impossible de trouver les fichiers \xE0 packer");
  // Neither the item list nor the folder listing shows anything left by the failed attempt.
  EXPECT_TRUE(engine::listOutboxItems(dir.path()).empty());
  EXPECT_TRUE(platform::listDirectory(dir.path() + "BOITEENVOI").empty());

  // A 120-character file name. The pack keeps only its first 100 characters, which drops the
  // extension.
  const std::string longName = std::string(116, 'n') + ".txt";
  ::plumeroc::testing::writeBytes(dir.file(longName), "x");
  message.attachments = {dir.file(longName)};
  const QueueResult r = queue();
  const auto entries = store::readPackDirectory(*platform::readFile(outboxFile(r, ".pack")));
  ASSERT_TRUE(entries);
  EXPECT_EQ((*entries)[0].name, longName.substr(0, 100));
}

// Duplicates are judged by file name alone and case-sensitively: the same name from another folder
// is refused, while a name differing only in case is added.
TEST_F(Queueing, AnAttachmentNameIsAddedOnce) {
  std::vector<std::string> list;
  EXPECT_TRUE(addAttachment(list, "/a/photo.jpg"));
  EXPECT_FALSE(addAttachment(list, "/b/photo.jpg"));
  EXPECT_TRUE(addAttachment(list, "/b/Photo.jpg"));
  EXPECT_EQ(list.size(), 2u);
}

TEST_F(Queueing, TwoMessagesOfOneSecondGetTwoItems) {
  // Both messages fall in the same second of kNow and draw the same number, so their names would
  // clash; the second must still get its own item.
  draws = 5;
  const QueueResult a = queue();
  draws = 5;  // the same number drawn again
  const QueueResult b = queue();
  EXPECT_NE(a.itemName, b.itemName);
  EXPECT_EQ(engine::listOutboxItems(dir.path()).size(), 2u);
}

TEST_F(Queueing, ReplyFieldsAndVariablesComeFromTheAnsweredMessage) {
  const std::string base = dir.file("Boite/msg");
  ::plumeroc::testing::writeBytes(base + ".mail",
                                  "From: \"Jean\" <jean@dupont.fr>\r\nTo: moi@x.fr, Paul <paul@x.fr>\r\n"
                                  "Cc: moi@x.fr, zoe@x.fr\r\nSubject: Question\r\nDate: Sat, 1 Feb 2025 09:08:07 +0000\r\n\r\n");
  // Replying to the sender only: To is the original From, the subject gets the reply prefix, and
  // Cc stays empty.
  auto fields = replyFields(base, false, config);
  ASSERT_TRUE(fields);
  EXPECT_EQ(fields->to, "\"Jean\" <jean@dupont.fr>");
  EXPECT_EQ(fields->subject, "R\xE9ponse \xE0 : Question");
  EXPECT_EQ(fields->cc, "");
  // Replying to all: To adds the other recipients but not our own identity, and Cc keeps only the
  // addresses that are not ours.
  fields = replyFields(base, true, config);
  EXPECT_EQ(fields->to, "\"Jean\" <jean@dupont.fr>, Paul <paul@x.fr>");
  EXPECT_EQ(fields->cc, "zoe@x.fr");
  // Without a mail file there are no reply fields.
  EXPECT_FALSE(replyFields(dir.file("absent"), false, config));

  message.answeredBase = base;
  // %nom% and %email% take the answered sender's name and address, while %daterec% and %heurerec%
  // take its Date header.
  message.visualText = "%nom% <%email%> %daterec% %heurerec%";
  const QueueResult r = queue();
  EXPECT_EQ(loaded(r).parts[0].text, "Jean <jean@dupont.fr> 01/02/2025 09:08:07");
  message.answeredBase.clear();
  // Without an answered message, the name and address come out empty and the date reads 30/12/1899
  // 00:00:00.
  EXPECT_EQ(loaded(queue()).parts[0].text, " <> 30/12/1899 00:00:00");
}

TEST_F(Queueing, AReplyNamesTheMessageItAnswersEvenOnceItsWindowIsClosed) {
  const std::string base = dir.file("Boite/msg");
  ::plumeroc::testing::writeBytes(base + ".mail",
                                  "Message-ID: <question@dupont.fr>\r\nFrom: jean@dupont.fr\r\nSubject: Question\r\n"
                                  "References: <debut@dupont.fr>\r\nDate: Sat, 1 Feb 2025 09:08:07 +0000\r\n\r\n");
  message.answeredBase = base;
  // Returns the item's In-Reply-To and References headers, with an empty text for either one that
  // is absent.
  const auto threadingOf = [&](const QueueResult& r) {
    const auto fields = loaded(r).fields;
    const std::string* inReplyTo = fields.field("In-Reply-To");
    const std::string* references = fields.field("References");
    return std::make_pair(inReplyTo ? *inReplyTo : "", references ? *references : "");
  };
  // In-Reply-To is the answered Message-ID, and References is the answered References followed by
  // that ID.
  const auto expected = std::make_pair(std::string("<question@dupont.fr>"), std::string("<debut@dupont.fr> <question@dupont.fr>"));
  EXPECT_EQ(threadingOf(queue()), expected);

  // The reading window closed: the answered message is read from its container.
  for (const auto& [extension, content] : {std::pair<const char*, const char*>{".info", "1\r\n1\r\n00\r\n"},
                                           {".tmel", "<p>Question</p>"}, {".pack", "   0"}})
    ::plumeroc::testing::writeBytes(base + extension, content);
  // Packs the component files into the container, after which they are removed, so the answered
  // message can be read only from the container.
  ASSERT_TRUE(store::packComponentFiles(base));
  store::removeComponentFiles(base);
  ASSERT_FALSE(platform::fileExists(base + ".mail"));
  const QueueResult fromContainer = queue();
  EXPECT_EQ(threadingOf(fromContainer), expected);
  const auto mail = loaded(fromContainer);
  const std::string* id = mail.fields.field("Message-ID");
  ASSERT_NE(id, nullptr);
  EXPECT_EQ(id->substr(id->size() - 6), "@x.fr>");  // the sender's domain

  message.answeredBase.clear();
  // A message that is not a reply carries no threading headers.
  EXPECT_EQ(threadingOf(queue()), std::make_pair(std::string(), std::string()));
}

// OutboxWriter queues a ready-made message under the given item name with an empty pack. textParts
// reads the parts back with CRLF line ends and gives nothing for text that is not a message.
TEST(OutboxWriter, ANotificationIsQueuedWithoutAttachmentsAndReadBack) {
  ::plumeroc::testing::TempDir dir;
  OutboxWriter outbox;
  reading::OutgoingMessage m{"\"Moi\" <moi@x.fr>", "jean@dupont.fr", "[ID=12] Notification de lecture pour Jean",
                             {{"text/plain", "Lu le\n13/05"}, {"text/html", "<p>Lu</p>"}},
                             {"<lu@dupont.fr>", "<lu@dupont.fr>"}};
  outbox.queue(dir.path(), "REPAUTOMATIQUE 5", m);
  EXPECT_EQ(platform::readFile(dir.path() + "BOITEENVOI/REPAUTOMATIQUE 5.pack"), "   0");
  const auto text = platform::readFile(dir.path() + "BOITEENVOI/REPAUTOMATIQUE 5.mail");
  ASSERT_TRUE(text);
  EXPECT_EQ(store::parseHeaderBlock(*text)->subject, m.subject);
  EXPECT_NE(store::parseHeaderBlock(*text)->field("Message-ID"), nullptr);
  // The threading pair given with the message becomes the In-Reply-To header.
  EXPECT_EQ(*store::parseHeaderBlock(*text)->field("In-Reply-To"), "<lu@dupont.fr>");
  EXPECT_EQ(outbox.textParts(*text), (std::vector<std::string>{"Lu le\r\n13/05", "<p>Lu</p>"}));
  EXPECT_FALSE(outbox.textParts("pas un message"));
}

}  // namespace
}  // namespace plumeroc::compose
