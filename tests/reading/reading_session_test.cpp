// The reading window's core on a real data directory: opening, the attachment thread, the
// protected-message rule, the read notification, the store actions, the outbox view and the
// clean-up at close.
#include "reading/reading_session.h"

#include <gtest/gtest.h>

#include "config/known_passwords.h"
#include "fake_reader.h"
#include "platform/file_io.h"
#include "app/message_rows.h"
#include "reading/reading_opener.h"
#include "reading_fixture.h"
#include "store/component_files.h"

namespace plumeroc::reading {
namespace {

using namespace plumeroc::reading::testing;

// Records each compose hook call as one string naming the hook and the message base, and keeps the
// HTML of the last reply, so a test can check which hook ran, for which message, and with what
// document.
class ComposeSpy final : public ComposeHooks {
 public:
  std::vector<std::string> calls;
  std::string document;
  void reply(std::string_view base, std::string_view html, bool toAll) override {
    // The prefix depends on toAll. A reply(true) from the window is recorded as "replyAll <base>".
    // A window opened to reply records "reply <base>".
    calls.push_back((toAll ? "replyAll " : "reply ") + std::string(base));
    document = html;
  }
  void forward(std::string_view base) override { calls.push_back("forward " + std::string(base)); }
  void newMessage() override { calls.push_back("new"); }
};

class Reading : public ::testing::Test {
 protected:
  // The two flags go straight to the ReadingStore. ReadNotification and NoCustomerService below
  // are this fixture with other values for them.
  explicit Reading(bool customerService = true, bool notifications = false) : store(customerService, notifications) {}

  // Tests call this only after their containers are written with store.store or writeBytes, so the
  // store starts on a directory that already holds them.
  void start() {
    store.start();
    // The number source always returns 42, so the outbox name of a read notification is
    // "REPAUTOMATIQUE 42". The clock is fixed at kNow.
    services = std::make_unique<ReadingServices>(ReadingServices{*store.app, store.ui, &compose, nullptr, &outbox,
                                                                 [](unsigned) { return 42u; }, [] { return kNow; }});
  }
  // Every window comes from the readers' factory, so the window just made is a FakeReader that
  // readers.last() returns.
  OpenOutcome open(const std::string& base) { return openStoredMessage(*services, base, readers.factory()); }
  // Opens and waits for the attachment thread's last step.
  FakeReader& openLoaded(const std::string& base) {
    EXPECT_EQ(open(base), OpenOutcome::Opened);
    FakeReader& r = readers.last();
    // Extraction runs on its own thread. Pumping the store until it reports finished is what makes
    // the later checks on attachments and the display document deterministic.
    store.runUntil([&] { return r.session().extractionFinished(); });
    EXPECT_TRUE(r.session().loaded());
    return r;
  }
  std::optional<store::NotificationState> notificationState(const std::string& base) {
    // The catalogue is keyed by container path, not by base. A message it doesn't hold gives
    // nullopt.
    const auto message = store.app->storedMail().catalog().find(store::containerPath(base));
    return message ? std::optional(message->notification) : std::nullopt;
  }

  ReadingStore store;
  RecordingOutbox outbox;
  ComposeSpy compose;
  FakeReaders readers;
  std::unique_ptr<ReadingServices> services;
};

TEST_F(Reading, OpensAMessageWithItsAttachmentsAndCleansUpAtClose) {
  StoredSample sample;
  sample.body = "<html><body><img src=\"cid:logo@x\"><p>Texte</p></body></html>";
  // At 1500 bytes, notes.txt is large enough that the caption below shows a rounded size, "2 ko",
  // rather than a byte count.
  sample.attachments = {{"notes.txt", std::string(1500, 'n')}, {"logo.png", "PNG"}};
  const std::string b = store.store("m", sample);
  start();

  FakeReader& r = openLoaded(b);
  ReadingSession& s = r.session();
  EXPECT_EQ(r.shown, 1);
  EXPECT_EQ(r.view.fields, (MessageFields{"Alice Martin <alice@example.org>", "09/12/2026 14:05:09",
                                          "bob@example.org", "Bonjour"}));
  EXPECT_EQ(r.view.bodyShown, 1);
  ASSERT_EQ(s.attachments().size(), 2u);
  // The caption keeps its trailing space. The icons are chosen per attachment: 0 for the text file
  // and 3 for the image.
  EXPECT_EQ(s.attachments()[0].caption, "notes.txt (2 ko) ");
  EXPECT_EQ(s.attachments()[0].icon, 0);
  EXPECT_EQ(s.attachments()[1].icon, 3);
  // Attachments are extracted next to the container into the folder named by the base plus "TE8P".
  EXPECT_EQ(plumeroc::testing::readBytes(b + "TE8P/notes.txt"), std::string(1500, 'n'));
  // The display copy shows the image beside it; the stored text stays as received.
  EXPECT_EQ(*s.displayDocument(), "<html><body><img src=\"logo.png\"><p>Texte</p></body></html>");
  EXPECT_EQ(s.attachmentFile("logo.png"), b + "TE8P/logo.png");
  // A name that climbs out of the attachment folder gets no path.
  EXPECT_FALSE(s.attachmentFile("../m.pvlx"));
  EXPECT_EQ(r.view.bodyRefreshed, 1);
  // The band is enlarged only when the list has attachments; the next test shows 0 without them.
  EXPECT_EQ(r.view.bandEnlarged, 1);
  EXPECT_EQ(r.view.statuses.back(), "Mail enti\xE8rement charg\xE9");
  ASSERT_EQ(store.app->windows().reading.size(), 1u);

  // A second opening only brings the window to the front.
  EXPECT_EQ(open(b), OpenOutcome::AlreadyOpen);
  EXPECT_EQ(r.shown, 2);

  s.close();
  // Closing removes every working component file and the extraction folder, keeps the .pvlx
  // container, and unregisters the window without the clean-up failure box.
  for (std::string_view leftover : {".html", ".mail", ".info", ".tmel", ".pack"})
    EXPECT_FALSE(store::findComponentFile(b, leftover)) << leftover;
  EXPECT_FALSE(platform::directoryExists(b + "TE8P"));
  EXPECT_TRUE(platform::fileExists(b + ".pvlx"));
  EXPECT_TRUE(store.app->windows().reading.empty());
  EXPECT_FALSE(r.view.said("Impossible de nettoyer correctement le mail..."));
}

TEST_F(Reading, AMessageWithoutAttachmentsKeepsItsBodyAndList) {
  StoredSample sample;
  sample.body = "<img src=\"cid:a\">";
  const std::string b = store.store("m", sample);
  start();
  FakeReader& r = openLoaded(b);
  EXPECT_TRUE(r.session().attachments().empty());
  // With no attachment to point at, the cid reference is left exactly as received.
  EXPECT_EQ(*r.session().displayDocument(), "<img src=\"cid:a\">");
  EXPECT_EQ(r.view.bandEnlarged, 0);
  // Nothing is extracted when the message has no attachments.
  EXPECT_TRUE(platform::listDirectory(b + "TE8P").empty());
}

TEST_F(Reading, AnEmptyOrBrokenContainerIsNotShown) {
  plumeroc::testing::writeBytes(store.base("vide.pvlx"), "");
  // The container is cut to its first 30 bytes, so it can't be read whole.
  plumeroc::testing::writeBytes(store.base("coupe.pvlx"), containerOf({}).substr(0, 30));
  start();
  for (const char* name : {"vide", "coupe"}) {
    store.ui.shown.clear();
    // Both the empty and the cut container end as Empty. The "Désolé" box comes from the app's UI,
    // not from a reader.
    EXPECT_EQ(open(store.base(name)), OpenOutcome::Empty);
    ASSERT_EQ(store.ui.shown.size(), 1u);
    EXPECT_EQ(store.ui.shown[0].caption, "D\xE9sol\xE9");
  }
  // No reader was ever made for an empty or broken container.
  EXPECT_TRUE(readers.made.empty());
  // A header file that is no header: said, and nothing left behind.
  store::ContainerImage image{"1\r\n", "   0", "x", "pas un en-t\xEAte\r\n\r\n"};
  const std::string b = store.base("etrange");
  plumeroc::testing::writeBytes(b + ".pvlx", store::encodeContainer(image));
  // Here the container decodes, but its header text doesn't parse. A reader is made, reports the
  // load failure through its view, and is not kept.
  EXPECT_EQ(open(b), OpenOutcome::NotShown);
  EXPECT_TRUE(readers.last().view.said(
      "Impossible de charger correctement le mail.\r\nExecutez une r\xE9paration pour corriger le probl\xE8me."));
  EXPECT_FALSE(store::findComponentFile(b, ".mail"));
  EXPECT_TRUE(store.app->windows().reading.empty());
}

TEST_F(Reading, AProtectedMessageAsksForItsPassword) {
  struct Case {
    PasswordAnswer answer;
    bool shown;
    bool remembered;
    bool rejectedBox;
  };
  // Each case gives the dialog answer, then whether the window opens, whether the password ends up
  // saved, and whether the rejection box appears.
  const std::vector<Case> cases = {
      {{PasswordChoice::Refused, "secret"}, false, false, false},
      {{PasswordChoice::JustRead, "faux"}, false, false, true},
      {{PasswordChoice::ReadAndRemember, "faux"}, false, false, true},
      {{PasswordChoice::JustRead, "secret"}, true, false, false},
      {{PasswordChoice::ReadAndRemember, "secret"}, true, true, false},
  };
  StoredSample sample;
  sample.password = "secret";
  const std::string b = store.store("m", sample);
  start();
  const std::string kif = store.data("password.kif");
  for (const auto& c : cases) {
    // Clearing the configured list and the saved file keeps a password remembered by an earlier
    // case from opening the next one without the dialog.
    store.app->config().configuration().knownPasswords.clear();
    platform::removeFile(kif);
    readers.made.clear();
    FakeReaders local;
    // The wrapping factory queues the case's answer on the new view before the session can ask for
    // it.
    const auto outcome = openStoredMessage(
        *services, b, [&](ReadingServices& s, const std::string& base, ReadingSession::Mode mode, bool reply) {
          auto* r = local.factory()(s, base, mode, reply);
          static_cast<FakeReader*>(r)->view.passwords.push_back(c.answer);
          return r;
        });
    FakeReader& r = local.last();
    // In every case the dialog is asked exactly once, with the message base as its login.
    EXPECT_EQ(r.view.passwordLogins, std::vector<std::string>{b});
    EXPECT_EQ(outcome == OpenOutcome::Opened, c.shown);
    EXPECT_EQ(r.view.said("Mot de passe rejet\xE9 !"), c.rejectedBox);
    const auto saved = config::loadKnownPasswords(kif, store.app->config().files().passwordsKey());
    // Only a correct password with ReadAndRemember is written to the .kif file under the
    // configuration's passwords key. A wrong one isn't saved, whatever the choice.
    EXPECT_EQ(saved == std::vector<std::string>{"secret"}, c.remembered);
    if (c.shown) {
      // The window is waited for and closed, so the next case doesn't get AlreadyOpen.
      store.runUntil([&] { return r.session().extractionFinished(); });
      r.session().close();
    } else {
      // A refused or rejected opening discards its reader and leaves no .mail behind.
      EXPECT_TRUE(r.discarded);
      EXPECT_FALSE(store::findComponentFile(b, ".mail"));
    }
  }
  // A remembered password opens without the dialog.
  store.app->config().configuration().knownPasswords = {"autre", "secret"};
  FakeReader& r = openLoaded(b);
  EXPECT_TRUE(r.view.passwordLogins.empty());
  r.session().close();
}

class ReadNotification : public Reading {
 protected:
  // Customer service and read notifications are both switched on.
  ReadNotification() : Reading(true, true) {}
};

TEST_F(ReadNotification, TheFirstOpeningQueuesOneAndMarksTheMessage) {
  StoredSample sample;
  sample.messageId = "<bonjour@example.org>";
  const std::string b = store.store("m", sample);
  start();
  // A freshly stored message with notifications on starts out Pending.
  ASSERT_EQ(notificationState(b), store::NotificationState::Pending);

  FakeReader& first = openLoaded(b);
  ASSERT_EQ(outbox.queued.size(), 1u);
  const auto& q = outbox.queued[0];
  // The name is "REPAUTOMATIQUE" followed by the fixture's number source, 42.
  EXPECT_EQ(q.baseName, "REPAUTOMATIQUE 42");
  // The notification goes from the reader of the message back to its sender.
  EXPECT_EQ(q.message.from, "\"Bob\" <bob@example.org>");
  EXPECT_EQ(q.message.to, "Alice Martin <alice@example.org>");
  EXPECT_EQ(q.message.subject, "[ID=4711] Notification de lecture pour Alice Martin <alice@example.org>");
  EXPECT_EQ(q.message.threading.inReplyTo, "<bonjour@example.org>");  // it answers the message read
  ASSERT_EQ(q.message.parts.size(), 2u);
  // Both parts of the notification carry the same plain text.
  for (const auto& part : q.message.parts) {
    EXPECT_EQ(part.contentType, "text/plain");
    EXPECT_EQ(part.text, "Lu le 09/12/2026 : Bonjour (4711)\r\n");
  }
  EXPECT_EQ(notificationState(b), store::NotificationState::Sent);
  // The outbox list shows the new item.
  EXPECT_EQ(store.app->presentation().tabs().outbox().size(), 1u);
  first.session().close();

  // The second opening finds "10".
  FakeReader& second = openLoaded(b);
  // The state is now Sent, so the second opening queues nothing more.
  EXPECT_EQ(outbox.queued.size(), 1u);
  second.session().close();
}

TEST_F(ReadNotification, ANameInUseIsNotOverwrittenAndAFailedQueueIsTriedAgain) {
  const std::string b = store.store("m", {});
  // A file already sits under the name the number source would give, 42.
  plumeroc::testing::writeBytes(store.data("BOITEENVOI/REPAUTOMATIQUE 42.mail"), "From: x\r\n\r\n");
  start();
  outbox.failing = true;
  // A failed queueing stops the window from opening and leaves the state at Pending, so the next
  // opening tries again.
  EXPECT_EQ(open(b), OpenOutcome::NotShown);
  EXPECT_TRUE(readers.last().view.said(
      "Impossible de charger correctement le mail.\r\nExecutez une r\xE9paration pour corriger le probl\xE8me."));
  EXPECT_EQ(notificationState(b), store::NotificationState::Pending);

  outbox.failing = false;
  openLoaded(b).session().close();
  ASSERT_EQ(outbox.queued.size(), 1u);
  // The retry doesn't reuse the occupied name 42; the item is queued as "REPAUTOMATIQUE 0".
  EXPECT_EQ(outbox.queued[0].baseName, "REPAUTOMATIQUE 0");
  EXPECT_EQ(notificationState(b), store::NotificationState::Sent);
}

class NoCustomerService : public Reading {
 protected:
  NoCustomerService() : Reading(false, true) {}
};

TEST_F(NoCustomerService, SendsNoReadNotification) {
  const std::string b = store.store("m", {});
  start();
  // With notifications on but customer service off, nothing is queued and the state stays Pending.
  openLoaded(b).session().close();
  EXPECT_TRUE(outbox.queued.empty());
  EXPECT_EQ(notificationState(b), store::NotificationState::Pending);
}

TEST_F(Reading, ACorruptPackIsRepairedAndSaidOnce) {
  const std::string b = store.base("m");
  // The second field, which the check below reads back as the .pack file, starts with a count
  // followed by bytes that don't parse.
  store::ContainerImage image{"1\r\n", "   2garbage",
                              "<p>x</p>", "From: a@b\r\nSubject: s\r\nTo: c@d\r\nDate: Wed, 9 Dec 2026 14:05:09 +0000\r\n\r\n"};
  plumeroc::testing::writeBytes(b + ".pvlx", store::encodeContainer(image));
  start();
  FakeReader& r = openLoaded(b);
  EXPECT_TRUE(r.view.said("Les fichiers sont corrompus, ou ont \xE9t\xE9 supprim\xE9s pour une raison de "
                          "s\xE9""curit\xE9.\r\nCe message ne s'affiche qu'une seule fois !"));
  // The pack is rewritten to an empty list. The box above is shown on this opening, and the
  // message still loads.
  EXPECT_EQ(plumeroc::testing::readBytes(*store::findComponentFile(b, ".pack")), "   0\r\n");
  EXPECT_TRUE(r.session().attachments().empty());
  r.session().close();
}

TEST_F(Reading, ArchiveFavouritesAndDeleteMoveTheContainerAndTheRows) {
  const std::string a = store.store("a", {.identifier = "1"});
  const std::string f = store.store("f", {.identifier = "2"});
  const std::string d = store.store("d", {.identifier = "3"});
  start();
  // The three stored messages are the rows of the last tab's list.
  app::ListModel& list = *store.app->presentation().tabs().tabs().back().list;
  ASSERT_EQ(list.size(), 3u);

  // Refused while the attachments are extracted.
  ASSERT_EQ(open(a), OpenOutcome::Opened);
  FakeReader& ra = readers.last();
  // Archiving is refused with a status line until extraction has finished.
  ra.session().archive();
  EXPECT_EQ(ra.view.statuses.back(), "Veuillez attendre la fin du chargement du mail");
  store.runUntil([&] { return ra.session().extractionFinished(); });
  // Each confirmation box takes the next queued answer. No leaves both the container and the
  // window where they are.
  ra.view.answers = {app::Answer::No};
  ra.session().archive();
  EXPECT_FALSE(ra.view.closeRequested);
  ra.view.answers = {app::Answer::Yes};
  ra.session().archive();
  EXPECT_TRUE(ra.view.closeRequested);
  // Yes moves the container into ARCHIVE, removes its row and asks the window to close.
  EXPECT_TRUE(platform::fileExists(store.data("ARCHIVE/a.pvlx")));
  EXPECT_FALSE(platform::fileExists(a + ".pvlx"));
  EXPECT_EQ(list.size(), 2u);
  ra.session().close();

  FakeReader& rf = openLoaded(f);
  rf.view.answers = {app::Answer::Yes};
  rf.session().addToFavourites();
  EXPECT_TRUE(rf.view.closeRequested);
  rf.session().close();
  const std::string moved = store.data("FAVORIS/f.pvlx");
  EXPECT_TRUE(platform::fileExists(moved));
  EXPECT_EQ(list.size(), 1u);
  ASSERT_EQ(store.app->presentation().tabs().favourites().size(), 1u);
  EXPECT_EQ(store.app->presentation().tabs().favourites().cell(0, 1), "2");
  // The row moves to the favourites tab, keeping the identifier "2", and points at the moved
  // container. The catalogue is rekeyed to the new path.
  EXPECT_EQ(store.app->presentation().tabs().favourites().row(0).messagePath, moved);  // the row follows its message
  EXPECT_TRUE(store.app->storedMail().catalog().contains(moved));
  EXPECT_FALSE(store.app->storedMail().catalog().contains(f + ".pvlx"));
  // A favourite is one already; an archived message offers neither.
  FakeReader& again = openLoaded(store::basePathOf(moved));
  // A favourite is offered only archiving. Asking to add it again shows a box and moves nothing.
  EXPECT_TRUE(again.view.archiveOffered);
  EXPECT_FALSE(again.view.favouritesOffered);
  again.session().addToFavourites();
  EXPECT_TRUE(again.view.said("Message d\xE9j\xE0 dans vos favoris"));
  again.session().close();
  FakeReader& archived = openLoaded(store.data("ARCHIVE/a"));
  EXPECT_FALSE(archived.view.archiveOffered);
  EXPECT_FALSE(archived.view.favouritesOffered);
  archived.session().close();

  FakeReader& rd = openLoaded(d);
  rd.view.answers = {app::Answer::Yes};
  // Deleting, once confirmed, removes the container and the list's last row.
  rd.session().deleteMessage();
  rd.session().close();
  EXPECT_FALSE(platform::fileExists(d + ".pvlx"));
  EXPECT_EQ(list.size(), 0u);
}

TEST_F(Reading, MarkingReadChangesTheIconsAndTheCatalogue) {
  const std::string b = store.store("m", {.attachments = {{"a.txt", "x"}}});
  start();
  app::ListModel& list = *store.app->presentation().tabs().tabs().back().list;
  // The row icon of an unread message with an attachment is 5 before marking and 4 after.
  ASSERT_EQ(list.row(0).icon, 5);
  std::vector<app::MessageCatalog::Change> told;
  store.app->storedMail().catalog().subscribe([&](const app::MessageCatalog::Change& c) { told.push_back(c); });
  app::markMessageRead(*store.app, store::containerPath(b));
  EXPECT_EQ(list.row(0).icon, 4);
  const auto message = store.app->storedMail().catalog().find(store::containerPath(b));
  ASSERT_TRUE(message);
  EXPECT_TRUE(message->read);
  // Marking read tells subscribers exactly once, with a Changed notice.
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].kind, app::MessageCatalog::ChangeKind::Changed);
}

TEST_F(Reading, ReplyQuotesTheBodyUnderTheMessageFields) {
  const std::string b = store.store("m", {});
  start();
  FakeReader& r = openLoaded(b);
  // The reply quotes what the view currently shows, not the stored body.
  r.view.bodyHtml = "<p>Bonjour Bob</p>";
  r.session().reply(true);
  EXPECT_EQ(compose.calls, std::vector<std::string>{"replyAll " + b});
  // The quote block HTML-escapes the message fields (so "<" becomes "&lt;") and puts them above
  // the quoted body.
  EXPECT_EQ(compose.document,
            "<br><br><br><FONT COLOR=\"#330066\"> <STRONG> En r&eacute;ponse &agrave; votre message : </STRONG> "
            "</FONT><br> <STRONG><FONT COLOR=\"#000099\">Informations sur le message</STRONG><br> \r\n"
            "Expediteur : Alice Martin &lt;alice@example.org&gt;\r\n<br> Destinataire : bob@example.org\r\n"
            "<br> Titre : Bonjour\r\n<br> Date : 09/12/2026 14:05:09</FONT> <br>\r\n<p>Bonjour Bob</p>");
  r.session().forward();
  EXPECT_EQ(compose.calls.back(), "forward " + b);
  r.session().close();

  // Opened to reply: the reply starts once the body is displayed.
  ASSERT_EQ(openStoredMessage(*services, b, readers.factory(), true), OpenOutcome::Opened);
  compose.calls.clear();
  readers.last().session().bodyDisplayed();
  EXPECT_EQ(compose.calls, std::vector<std::string>{"reply " + b});
  readers.last().session().close();
}

TEST_F(Reading, ProgramsAskBeforeOpeningAndSavedCopiesKeepTheirExtension) {
  const std::string b = store.store("m", {.attachments = {{"setup.EXE", "MZ"}, {"lisez.txt", "ok"}}});
  start();
  FakeReader& r = openLoaded(b);
  ReadingSession& s = r.session();
  // Opening a .EXE attachment asks first. With no Yes queued, no path is returned.
  EXPECT_FALSE(s.attachmentToOpen(0));
  EXPECT_TRUE(r.view.said("Ce message peut contenir un VIRUS voulez-vous l'ouvrir ?"));
  r.view.answers = {app::Answer::Yes};
  EXPECT_EQ(s.attachmentToOpen(0), b + "TE8P/setup.EXE");
  r.view.boxes.clear();
  // A text attachment opens without any box and names itself in the status line.
  EXPECT_EQ(s.attachmentToOpen(1), b + "TE8P/lisez.txt");
  EXPECT_TRUE(r.view.boxes.empty());
  EXPECT_EQ(r.view.statuses.back(), "Ouverture de : lisez.txt");

  // The saved copy gets the attachment's extension, so "copie" becomes "copie.txt".
  ASSERT_TRUE(s.saveAttachmentAs(1, store.data("copie")));
  EXPECT_EQ(plumeroc::testing::readBytes(store.data("copie.txt")), "ok");
  ASSERT_TRUE(s.saveMail(store.data("sauvegarde")));
  // Saving the mail copies the container byte for byte under a .pvlx name.
  EXPECT_EQ(plumeroc::testing::readBytes(store.data("sauvegarde.pvlx")), plumeroc::testing::readBytes(b + ".pvlx"));
  EXPECT_TRUE(r.view.said("Le message a \xE9t\xE9 sauvegard\xE9 !"));
  s.saveText(store.data("texte"), BodyForm::Text);
  // The default sample's text form is "corps".
  EXPECT_EQ(plumeroc::testing::readBytes(store.data("texte.txt")), "corps");
  s.close();
}

TEST_F(Reading, AnOutboxItemIsShownWithoutTouchingItsFiles) {
  const std::string item = store.data("BOITEENVOI/envoi");
  // The .mail holds the plain text and then the HTML, separated by "--PART--".
  plumeroc::testing::writeBytes(item + ".mail",
                                "From: moi@example.org\r\nTo: toi@example.org\r\nSubject: Devis\r\n\r\n"
                                "texte brut--PART--\r\n<p>en HTML</p>");
  plumeroc::testing::writeBytes(item + ".pack", "   0");
  plumeroc::testing::writeBytes(item + ".html", "<p>copie du compositeur</p>");
  start();

  store.app->transfers().flags().sending = true;
  // While sending runs, outbox items can't be read. The refusal box comes from the app's UI.
  EXPECT_EQ(openOutboxItem(*services, item + ".mail", readers.factory()), OpenOutcome::SendingRuns);
  EXPECT_EQ(store.ui.shown.back().text, "Impossible de lire les messages pendant l'envoi de ceux-ci !");
  store.app->transfers().flags().sending = false;

  ASSERT_EQ(openOutboxItem(*services, item + ".mail", readers.factory()), OpenOutcome::Opened);
  FakeReader& r = readers.last();
  store.runUntil([&] { return r.session().extractionFinished(); });
  EXPECT_EQ(r.view.fields.subject, "Devis");
  // The window shows the HTML part of the .mail, not the composer's .html copy.
  EXPECT_EQ(*r.session().displayDocument(), "<p>en HTML</p>");
  EXPECT_FALSE(r.view.archiveOffered);
  r.session().close();
  // Closing leaves all of the item's files as they were and makes no extraction folder.
  EXPECT_EQ(plumeroc::testing::readBytes(item + ".html"), "<p>copie du compositeur</p>");
  EXPECT_TRUE(platform::fileExists(item + ".mail"));
  EXPECT_TRUE(platform::fileExists(item + ".pack"));
  EXPECT_FALSE(platform::directoryExists(item + "TE8P"));
}

}  // namespace
}  // namespace plumeroc::reading
