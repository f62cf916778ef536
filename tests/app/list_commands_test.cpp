// The commands of the server listing, the outbox list and the junk assistant's button, through
// the core with scripted answers; and the agenda alert.
#include "app/list_commands.h"

#include <gtest/gtest.h>

#include "app/agenda_alert.h"
#include "app/transfer_fixture.h"
#include "contacts/agenda.h"
#include "filtering/antispam_lists.h"
#include "platform/date_text.h"

namespace plumeroc::app {
namespace {

using testing::TransferCore;

// The sub-items run server, user, title, sender, date, then three more columns. The first title
// ends in two spaces, so the tests can show the blocked text is taken as it stands, not trimmed.
void listTwoMessages(Application& app) {
  auto& listing = app.presentation().tabs().serverListing();
  listing.append({"", 0, {"pop.example.org", "bob", "Promo  ", "\"Vente\" <vente@spam.example>", "01/05/2025 10:00:00", "1", "120", "3"}});
  listing.append({"", 0, {"pop.example.org", "bob", "Bonjour", "ami@example.org", "01/05/2025 11:00:00", "2", "300", "3"}});
}

TEST(ListingBlocking, TheColumnAsItStandsIsBlockedShownAndSaved) {
  struct Case {
    const char* name;
    // A function pointer lets one loop run the same checks for blocking titles and blocking
    // senders.
    void (*block)(Application&, const std::vector<std::size_t>&);
    std::vector<std::size_t> rows;
    std::string box;
    std::vector<std::string> titles, senders;
  } const cases[] = {
      {"titles", blockListingTitles, {0, 1}, "Spam: Titre bloqu\xE9 :  Promo   Bonjour", {"Promo  ", "Bonjour"}, {}},
      {"sender", blockListingSenders, {0}, "Spam: Expediteur bloqu\xE9 :  \"Vente\" <vente@spam.example>", {},
       {"\"Vente\" <vente@spam.example>"}},
      {"nothing selected", blockListingTitles, {}, "", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TransferCore core;
    core.start();
    listTwoMessages(*core.app);
    c.block(*core.app, c.rows);
    // With no selected rows, no box is shown at all, so the expectation is an empty vector rather
    // than a box with an empty list. The box puts a space before each item, keeping the title's
    // trailing spaces.
    EXPECT_EQ(core.ui.informed, c.box.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.box});
    filtering::AntispamLists saved;
    filtering::loadAntispamLists(core.data(), saved);
    EXPECT_EQ(saved.blockedTitles.items(), c.titles);
    EXPECT_EQ(saved.blockedSenders.items(), c.senders);
    EXPECT_EQ(core.app->userData().antispam().blockedTitles.items(), c.titles);
  }
}

TEST(OutboxCommands, DeletionIsRefusedWhileSendingAndAsksFirst) {
  const std::string refusal = "Attention.: Impossible de supprimer les messages pendant l'envoi de ceux-ci !";
  const std::string question =
      "Supprimer ...: Etes vous s\xFBr de vouloir supprimer ce(s) message(s) et ne pas l(es)'envoyer ?";
  struct Case {
    const char* name;
    bool sending;
    Answer answer;
    std::vector<std::string> informed, asked;
    bool deleted;
  } const cases[] = {
      {"while sending", true, Answer::Yes, {refusal}, {}, false},
      {"the user says no", false, Answer::No, {}, {question}, false},
      {"the user says yes", false, Answer::Yes, {}, {question}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TransferCore core;
    core.configure({});
    for (const char* name : {"a", "b"}) {
      ::plumeroc::testing::writeBytes(core.data("BOITEENVOI/") + name + ".mail",
                                      std::string("From: moi@example.org\r\nTo: toi@example.org\r\nSubject: ") + name +
                                          "\r\n\r\n");
      ::plumeroc::testing::writeBytes(core.data("BOITEENVOI/") + name + ".pack", "   0");
      ::plumeroc::testing::writeBytes(core.data("BOITEENVOI/") + name + ".html", "<html></html>");
    }
    core.start();
    ASSERT_EQ(core.app->presentation().tabs().outbox().size(), 2u);
    // The sending flag is set directly, so the refusal path runs without any real send.
    core.app->transfers().flags().sending = c.sending;
    core.ui.answer = c.answer;
    deleteOutboxItems(*core.app, {1});
    EXPECT_EQ(core.ui.informed, c.informed);
    EXPECT_EQ(core.ui.asked, c.asked);
    EXPECT_EQ(platform::fileExists(core.data("BOITEENVOI/b.mail")), !c.deleted);
    EXPECT_EQ(platform::fileExists(core.data("BOITEENVOI/b.pack")), !c.deleted);
    EXPECT_EQ(platform::fileExists(core.data("BOITEENVOI/b.html")), !c.deleted);  // no leftover
    EXPECT_TRUE(platform::fileExists(core.data("BOITEENVOI/a.mail")));
    EXPECT_EQ(core.app->presentation().tabs().outbox().size(), c.deleted ? 1u : 2u);
    // After a deletion, row 0 still maps to a.mail, so the row-to-path list shrinks together with
    // the rows.
    EXPECT_EQ(outboxItemPath(*core.app, 0), core.data("BOITEENVOI/a.mail"));
  }
}

TEST(JunkAssistantButton, TickedRowsAreDeletedAndTheOthersWhitened) {
  TransferCore core;
  config::Configuration c;
  config::Account a;
  a.server = "127.0.0.1";
  a.port = "1";
  a.user = "bob";
  a.password = "pw";
  // A single account whose server matches the caption of every junk row.
  c.accounts = {a};
  core.configure(c);
  core.start();
  auto& junk = core.ops->models().junk;
  // Icon 1 marks a ticked row, to be deleted. The row with icon 0 is whitened: its sender goes to
  // the whitelist and its size "300" to whitenedSizes.
  junk.append({"127.0.0.1", 1, {"bob", "Promo", "spam@example.org", "01/05/2025 10:00:00", "1", "120"}});
  junk.append({"127.0.0.1", 0, {"bob", "Nouvelles", "ami@example.org", "01/05/2025 11:00:00", "2", "300"}});
  junk.append({"127.0.0.1", 1, {"bob", "Promo 2", "spam@example.org", "01/05/2025 12:00:00", "3", "140"}});

  // Another operation runs: the others are whitened all the same, nothing is deleted.
  core.app->transfers().flags().retrieving = true;
  // While another transfer runs, the deletion is refused with a box. The unticked row is still
  // whitened and saved, and deleting stays false.
  core.ops->finishJunkAssistant();
  EXPECT_EQ(core.ui.informed,
            std::vector<std::string>{"Erreur: Impossible de supprimer les spams une autre op\xE9ration est en cours !"});
  EXPECT_FALSE(core.app->transfers().flags().deleting);
  EXPECT_EQ(core.app->userData().antispam().whitelist.items(), std::vector<std::string>{"ami@example.org"});
  EXPECT_EQ(core.app->userData().antispam().whitenedSizes, std::vector<std::string>{"300"});
  filtering::AntispamLists saved;
  filtering::loadAntispamLists(core.data(), saved);
  EXPECT_EQ(saved.whitelist.items(), std::vector<std::string>{"ami@example.org"});

  core.app->transfers().flags().retrieving = false;
  core.ops->finishJunkAssistant();
  // With nothing else running, deleting is set at once. It is cleared only after runUntilIdle lets
  // the queued deletion finish.
  EXPECT_TRUE(core.app->transfers().flags().deleting);
  core.runUntilIdle();
  EXPECT_FALSE(core.app->transfers().flags().deleting);
}

TEST(AgendaAlert, TodaysNoteIsShownUntilDismissed) {
  TransferCore core;
  core.start();
  const std::time_t now = std::time(nullptr);
  const std::string today = platform::shortDateText(now);
  // With no notes at all, there is no alert.
  EXPECT_FALSE(agendaAlert(*core.app, now));
  // Only the note dated today matches; the 1999 note is never offered.
  core.app->userData().agenda() = {{"01/01/1999", "Ancien", "x"}, {today, "R\xE9union", "Salle 2"}};
  const auto note = agendaAlert(*core.app, now);
  ASSERT_TRUE(note);
  EXPECT_EQ(note->title, "R\xE9union");
  // Dismissing removes today's note and saves the calendar, so the file keeps only the old note.
  dismissAgendaAlert(*core.app, now);
  EXPECT_FALSE(agendaAlert(*core.app, now));
  EXPECT_EQ(contacts::loadCalendar(core.data("calendar.dat")), (contacts::NoteList{{"01/01/1999", "Ancien", "x"}}));
}

}  // namespace
}  // namespace plumeroc::app
