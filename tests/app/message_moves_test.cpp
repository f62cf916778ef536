// The lists' commands on stored messages through the core: the mover task (files, rows,
// catalogue), marking, the finishing of interrupted moves at start-up, and the search.
#include "app/message_moves.h"

#include <gtest/gtest.h>

#include "app/app_fixture.h"
#include "app/message_list_commands.h"
#include "app/message_search.h"
#include "app/transfer_fixture.h"
#include "contacts/contact_file.h"
#include "filtering/antispam_lists.h"
#include "store/header_block.h"
#include "store/archive_folders.h"
#include "store/container_mover.h"
#include "text/name_filters.h"

namespace plumeroc::app {
namespace {

using testing::TransferCore;

// A core with one POP account holding two messages (one with attachments) and a user folder.
struct Store {
  // Pins the clock to UTC before anything is written, then configures the single account and the
  // user folder travail. Both containers go into the account folder before start(), and the tests
  // below expect start() to have put them in the account list and the catalogue.
  Store() {
    testing::useUtc();
    config::Configuration c;
    config::Account a;
    a.server = "127.0.0.1";
    a.port = "1";
    a.user = "bob";
    a.password = "pw";
    c.accounts = {a};
    c.folders = {{"Travail", "travail"}};
    core.configure(c);
    // The account's folder name comes from the server and user; message() and accountList() both
    // rely on it.
    account = text::accountFolderName(a.server, a.user);
    testing::writeContainer(message("m1"), {.identifier = "1", .subject = "Premier"});
    // m2 is stored as read and with an attachment, which gives the marking test its starting icon
    // of 4.
    testing::writeContainer(message("m2"), {.identifier = "2", .readFlag = "1", .subject = "Second", .attachment = true});
    core.start();
  }
  // Builds the stored path of a message in the account folder, e.g. "m1" becomes data(account +
  // "/") + "m1.pvlx".
  std::string message(std::string_view name) const { return core.data(account + "/") + std::string(name) + ".pvlx"; }
  ListModel& accountList() { return *core.app->presentation().tabs().tabOfFolder(account)->list; }
  ListModel& folderList() { return *core.app->presentation().tabs().tabOfFolder("travail")->list; }
  // Collects the rows' message paths in list order, so the comparisons below check both the order
  // and the count.
  std::vector<std::string> paths(const ListModel& list) const {
    std::vector<std::string> out;
    for (const auto& row : list.rows()) out.push_back(row.messagePath);
    return out;
  }

  TransferCore core;
  std::string account;
};

// Each case moves m1 out of a fresh store and checks the file, the outcome, every list that could
// show it and the catalogue.
TEST(MessageMover, EachKindMovesTheFileTheRowsAndTheCatalogueLine) {
  struct Case {
    const char* name;
    MoveKind kind;
    std::string folder;
    std::string target;  // relative to the data directory; "" for a deletion
    bool favouritesRow, folderRow;
  } const cases[] = {
      {"archive", MoveKind::Archive, "", "ARCHIVE/m1.pvlx", false, false},
      {"archive root marker", MoveKind::Archive, std::string(store::kArchiveRootMarker), "ARCHIVE/m1.pvlx", false, false},
      {"archive folder", MoveKind::Archive, "Clients/2005", "ARCHIVE/Clients/2005/m1.pvlx", false, false},
      {"favourites", MoveKind::Favourites, "", "FAVORIS/m1.pvlx", true, false},
      {"user folder", MoveKind::Folder, "travail", "travail/m1.pvlx", false, true},
      {"delete", MoveKind::Delete, "", "", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new Store for each case, so no file, row or catalogue line moved by an earlier case is
    // still around.
    Store s;
    const std::string from = s.message("m1");
    ASSERT_EQ(s.accountList().size(), 2u);
    ASSERT_TRUE(s.core.app->storedMail().catalog().contains(from));
    // The request gives the kind, the target folder and the messages to move; the outcomes come
    // back one per message.
    const auto outcomes = runMoves(*s.core.app, s.core.mainThread, {c.kind, c.folder, {from}});
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].error, "");
    // An empty target means a deletion: the outcome's destination is then "" and no file is looked
    // for.
    const std::string to = c.target.empty() ? "" : s.core.data(c.target);
    EXPECT_EQ(outcomes[0].to, to);
    EXPECT_FALSE(platform::fileExists(from));
    if (!to.empty()) EXPECT_TRUE(platform::fileExists(to));
    // In every case only m1 leaves the account list; m2 stays.
    EXPECT_EQ(s.paths(s.accountList()), std::vector<std::string>{s.message("m2")});
    // Only a Favourites move adds a row to the favourites list, and only a Folder move adds one to
    // travail's list; that row carries the new path.
    EXPECT_EQ(s.paths(s.core.app->presentation().tabs().favourites()), c.favouritesRow ? std::vector<std::string>{to} : std::vector<std::string>{});
    EXPECT_EQ(s.paths(s.folderList()), c.folderRow ? std::vector<std::string>{to} : std::vector<std::string>{});
    // The catalogue is checked only when there is a destination, so a deletion's catalogue line is
    // not examined here.
    if (!to.empty()) {
      EXPECT_FALSE(s.core.app->storedMail().catalog().contains(from));
      EXPECT_TRUE(s.core.app->storedMail().catalog().contains(to));
    }
  }
}

// The first three requests throw std::invalid_argument before any move runs. "nowhere" is not a
// configured folder, since the Store sets up travail only.
TEST(MessageMover, RefusedTargetsAndFailedCopiesLeaveEverythingAsItWas) {
  Store s;
  for (const MoveRequest& refused : {MoveRequest{MoveKind::Archive, "ABCTE8P", {s.message("m1")}},
                                     MoveRequest{MoveKind::Archive, "../evil", {s.message("m1")}},
                                     MoveRequest{MoveKind::Folder, "nowhere", {s.message("m1")}}})
    EXPECT_THROW(runMoves(*s.core.app, s.core.mainThread, refused), std::invalid_argument) << refused.folder;
  // A file where the archive folder should be: the copy cannot be made.
  ::plumeroc::testing::writeBytes(s.core.data("ARCHIVE/Bloque"), "x");
  // Because ARCHIVE/Bloque is a plain file, the copy into it fails. The failure comes back in the
  // outcome instead of being thrown.
  const auto outcomes = runMoves(*s.core.app, s.core.mainThread, {MoveKind::Archive, "Bloque", {s.message("m1")}});
  ASSERT_EQ(outcomes.size(), 1u);
  // Both paths in the error text lack the ".pvlx" extension, e.g. ".../m1" rather than
  // ".../m1.pvlx".
  EXPECT_EQ(outcomes[0].error, "Impossible de copier " + s.core.data(s.account + "/m1") + " " +
                                   s.core.data("ARCHIVE/Bloque/m1"));
  // After a failed copy the source file and both rows remain, and the error text also reaches the
  // log.
  EXPECT_TRUE(platform::fileExists(s.message("m1")));
  EXPECT_EQ(s.accountList().size(), 2u);
  EXPECT_TRUE(s.core.logged(outcomes[0].error));
}

// For each case, the queued answer replies to the question. ui.asked records every question, so an
// empty record means none was put.
TEST(MessageListCommands, AskOnlyWithASelectionAndMoveOnlyOnYes) {
  struct Case {
    const char* name;
    MoveKind kind;
    std::vector<std::size_t> rows;
    Answer answer;
    std::string asked;  // "" when no question comes
    bool request;
  } const cases[] = {
      {"nothing selected", MoveKind::Archive, {}, Answer::Yes, "", false},
      {"archive, no", MoveKind::Archive, {0}, Answer::No,
       "Attention ...: Voulez-vous archiver le(s) message(s) s\xE9l\xE9""ctionn\xE9(s) ?", false},
      {"delete, yes", MoveKind::Delete, {0, 1}, Answer::Yes,
       "Attention ...: Voulez-vous supprimer le(s) message(s) s\xE9l\xE9""ctionn\xE9(s) ?", true},
      {"favourites, yes", MoveKind::Favourites, {1}, Answer::Yes, "Favoris ...: Envoyer le message vers les favoris ?",
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Store s;
    s.core.ui.answers = {c.answer};
    const auto request = confirmMove(*s.core.app, c.kind, s.accountList(), c.rows);
    // With no rows selected, no question is asked and no request comes back, even though the
    // answer is yes.
    EXPECT_EQ(s.core.ui.asked, c.asked.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.asked});
    ASSERT_EQ(request.has_value(), c.request);
    if (!request) continue;
    // The rows from the last to the first, as the mover takes them.
    std::vector<std::string> expected;
    // For rows {0, 1}, the request must hold row 1's path before row 0's.
    for (auto row = c.rows.rbegin(); row != c.rows.rend(); ++row) expected.push_back(s.accountList().row(*row).messagePath);
    EXPECT_EQ(request->messages, expected);
  }
  {
    // Into a chosen folder: the question first, then the chooser; nothing chosen, nothing moves.
    Store s;
    // Two yes answers are queued, one for each confirmMove call below.
    s.core.ui.answers = {Answer::Yes, Answer::Yes};
    std::size_t askedBeforeChoosing = 0;
    // The chooser records how many questions had been asked when it ran. A value of 1 shows that
    // the question comes before the chooser.
    const auto chooseNothing = [&] {
      askedBeforeChoosing = s.core.ui.asked.size();
      return std::optional<std::string>();
    };
    // When the chooser returns nothing, there is no request, even after a yes.
    EXPECT_FALSE(confirmMove(*s.core.app, MoveKind::Archive, s.accountList(), {0}, chooseNothing));
    EXPECT_EQ(askedBeforeChoosing, 1u);
    const auto request = confirmMove(*s.core.app, MoveKind::Archive, s.accountList(), {0},
                                     [] { return std::optional<std::string>("Clients"); });
    ASSERT_TRUE(request);
    EXPECT_EQ(request->folder, "Clients");
    // The first log line, taken after the 7-character " ----> " separator, holds the message path
    // and the same path with its last 5 characters (".pvlx") dropped, e.g. ".../m1.pvlx|.../m1".
    EXPECT_EQ(s.core.app->log().lines()[0].substr(s.core.app->log().lines()[0].find(" ----> ") + 7),
              "DEBUG :" + request->messages[0] + "|" + request->messages[0].substr(0, request->messages[0].size() - 5));
  }
  // transferRequest picks a row of the transfer target table by index. Index 0 gives a Folder move
  // to that row's folder; an index equal to the table size gives nothing.
  Store s;
  const auto& table = s.core.app->presentation().transferTargetTable();
  ASSERT_FALSE(table.empty());
  const auto transfer = transferRequest(*s.core.app, 0, s.accountList(), {0});
  ASSERT_TRUE(transfer);
  EXPECT_EQ(transfer->kind, MoveKind::Folder);
  EXPECT_EQ(transfer->folder, table[0].folder);
  EXPECT_FALSE(transferRequest(*s.core.app, table.size(), s.accountList(), {0}));
}

// Blocking and the address book from a message list: a question first; on yes each selected row,
// last to first, gives its subject or its sender's address (the address book: the display name,
// or the address when there is none), one box each, and the list's file is saved.
TEST(MessageListCommands, BlockingAndTheAddressBookTakeTheSelectedRowsOnYes) {
  {
    // On a no, the question is still recorded, but nothing is blocked and no information box
    // appears.
    Store s;
    s.core.ui.answers = {Answer::No};
    blockSelectedSenders(*s.core.app, s.accountList(), {0, 1});
    EXPECT_EQ(s.core.ui.asked, std::vector<std::string>{"Attention ...: Voulez-vous bloquer le(s) mail(s) de(s) "
                                                         "message(s) s\xE9l\xE9""ctionn\xE9(s) ?"});
    EXPECT_TRUE(s.core.app->userData().antispam().blockedSenders.empty());
    EXPECT_TRUE(s.core.ui.informed.empty());
  }
  Store s;
  // A standing yes answers every question asked in the rest of this test.
  s.core.ui.answer = Answer::Yes;
  ListModel& list = s.accountList();
  // Reads a cell by its column caption. The optional column index is dereferenced, so the caption
  // must exist in the list.
  const auto cell = [&](std::size_t row, std::string_view caption) { return std::string(list.cell(row, *list.columnOf(caption))); };
  ASSERT_EQ(list.size(), 2u);
  blockSelectedSubjects(*s.core.app, list, {0, 1});
  // Row 1's subject comes before row 0's because the rows are taken last to first. The first box
  // names titles[0], which is row 1's subject.
  const std::vector<std::string> titles{cell(1, "Titre :"), cell(0, "Titre :")};
  EXPECT_EQ(s.core.app->userData().antispam().blockedTitles.items(), titles);
  EXPECT_EQ(s.core.ui.informed.front(), "Informations: Chaine titre : " + titles[0] + " bloqu\xE9""e !");

  s.core.ui.informed.clear();
  blockSelectedSenders(*s.core.app, list, {1});
  // Only the bare address is blocked, never the whole "De :" text; the assertion checks that no
  // angle bracket is left.
  const std::string address = store::addressOf(cell(1, "De :"));
  ASSERT_EQ(address.find('<'), std::string::npos);
  EXPECT_EQ(s.core.app->userData().antispam().blockedSenders.items(), std::vector<std::string>{address});
  EXPECT_EQ(s.core.ui.informed, std::vector<std::string>{"Informations: Chaine mail : " + address + " bloqu\xE9""e !"});
  // Reading the lists back from the data directory shows that the blocked sender was saved, not
  // only held in memory.
  filtering::AntispamLists saved;
  filtering::loadAntispamLists(s.core.data(""), saved);
  EXPECT_EQ(saved.blockedSenders.items(), std::vector<std::string>{address});

  s.core.ui.informed.clear();
  // The contact's email is row 0's bare address. Its name is the sender's display name, or the
  // email when the display name is empty. The box quotes the whole "De :" cell.
  addSelectedSendersToContacts(*s.core.app, list, {0});
  const auto& contacts = s.core.app->userData().contacts();
  ASSERT_EQ(contacts.size(), 1u);
  EXPECT_EQ(contacts[0].email, store::addressOf(cell(0, "De :")));
  EXPECT_EQ(contacts[0].name, senderDisplayName(cell(0, "De :")).empty() ? contacts[0].email
                                                                            : senderDisplayName(cell(0, "De :")));
  EXPECT_EQ(contacts[0].group, "G\xE9n\xE9ral");
  EXPECT_EQ(s.core.ui.informed,
            std::vector<std::string>{"Informations: Expediteur : " + cell(0, "De :") + " ajout\xE9 !"});
  // Rereading carnadr.dat shows the new contact was written to disk.
  contacts::ContactBook reread;
  ASSERT_TRUE(contacts::loadContactFile(s.core.data("carnadr.dat"), reread));
  EXPECT_EQ(reread.size(), 1u);
}

// Surrounding quotes and blanks are removed. A sender given only as an address, with or without
// angle brackets, or with empty quotes, has no display name.
TEST(SenderDisplayName, QuotesAndBlanksGoAndABareAddressHasNone) {
  struct Case {
    const char* from;
    const char* name;
  } const cases[] = {
      {"\"Jean Dupont\" <jean@x.test>", "Jean Dupont"},
      {"  Marie   <marie@x.test>", "Marie"},
      {"<seul@x.test>", ""},
      {"nu@x.test", ""},
      {"\"\" <vide@x.test>", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(senderDisplayName(c.from), c.name) << c.from;
}

TEST(MarkMessages, TheIconKeepsTheAttachmentStateAndTheCatalogueFollows) {
  Store s;
  // m1: unread without attachments (1); m2: read with attachments (4).
  const auto icons = [&] { return std::vector<int>{s.accountList().row(0).icon, s.accountList().row(1).icon}; };
  ASSERT_EQ(s.paths(s.accountList()), (std::vector<std::string>{s.message("m1"), s.message("m2")}));
  ASSERT_EQ(icons(), (std::vector<int>{1, 4}));
  // m1 is also a new message: that row follows and logs its list too.
  ListRow fresh{"", 1, {"1", "127.0.0.1", "bob", "", "Premier", "", ""}};
  fresh.messagePath = s.message("m1");
  s.core.app->presentation().tabs().newMessages().append(fresh);
  // The marking lines logged since the last call, oldest first.
  std::size_t seen = 0;
  // The log keeps its newest lines first, so the lines added since the last call are at indices 0
  // to size minus seen minus 1. They are walked downward to return them oldest first: with 3 lines
  // seen and 5 now, index 1 comes before index 0.
  const auto marked = [&] {
    std::vector<std::string> out;
    const auto& lines = s.core.app->log().lines();
    // Newest first in the log.
    for (std::size_t i = lines.size() - seen; i-- > 0;)
      if (lines[i].find("Marquage") != std::string::npos) out.push_back(lines[i].substr(lines[i].find(" ----> ") + 7));
    seen = lines.size();
    return out;
  };
  // This first call only records the start-up lines as seen.
  marked();

  // Marking both as read gives three log lines for two messages, because m1 also has its
  // new-messages row. m1's icon goes from 1 to 0, while m2's stays at 4.
  markMessages(*s.core.app, {s.message("m1"), s.message("m2")}, true);
  EXPECT_EQ(icons(), (std::vector<int>{0, 4}));
  EXPECT_EQ(s.core.app->presentation().tabs().newMessages().row(0).icon, 0);
  EXPECT_TRUE(s.core.app->storedMail().catalog().find(s.message("m1"))->read);
  EXPECT_EQ(marked(), (std::vector<std::string>{"Marquage du messageF2 T4", "Marquage du messageF2 k58i",
                                                "Marquage du messageF2  T3"}));
  // Marking both as unread gives icons 1 and 5, and again three lines.
  markMessages(*s.core.app, {s.message("m1"), s.message("m2")}, false);
  EXPECT_EQ(icons(), (std::vector<int>{1, 5}));
  EXPECT_EQ(marked(), (std::vector<std::string>{"Marquage du message k58i", "Marquage du message  T3",
                                                "Marquage du message k58i"}));
  // Marking m2 unread a second time changes no icon and logs nothing. Its catalogue line stays
  // unread.
  markMessages(*s.core.app, {s.message("m2")}, false);
  EXPECT_EQ(icons(), (std::vector<int>{1, 5}));
  EXPECT_TRUE(marked().empty());
  EXPECT_FALSE(s.core.app->storedMail().catalog().find(s.message("m2"))->read);
}

TEST(InterruptedMoveAtStartUp, TheMessageIsListedOnceAtItsCopyAndItsLineFollows) {
  Store s;
  const std::string from = s.message("m1"), to = s.core.data("travail/m1.pvlx");
  // The catalogue is saved to database.OVT so that the restart reads m1's line at its source path.
  s.core.app->storedMail().catalog().saveChanges(s.core.data("database.OVT"));
  // What a crash after the copy leaves: both files, the journal, a database line at the source.
  platform::ensureDirectory(s.core.data("travail"));
  ::plumeroc::testing::writeBytes(to, *platform::readFile(from));
  ::plumeroc::testing::writeBytes(s.core.data("move1_0.movejournal"), from + "\t" + to + "\n");
  // On restart, the journal is finished: the source is removed, and the row and the catalogue line
  // follow the copy. No interrupted move is left afterwards.
  s.core.restart();
  EXPECT_FALSE(platform::fileExists(from));
  EXPECT_EQ(s.paths(s.accountList()), std::vector<std::string>{s.message("m2")});
  EXPECT_EQ(s.paths(s.folderList()), std::vector<std::string>{to});
  EXPECT_TRUE(s.core.app->storedMail().catalog().contains(to));
  EXPECT_FALSE(s.core.app->storedMail().catalog().contains(from));
  EXPECT_FALSE(store::hasInterruptedMoves(s.core.data()));
}

TEST(MessageSearch, AHitDeletedFromTheResultsLeavesTheMainLists) {
  Store s;
  SearchProgress progress;
  // A lowercase "second" finds the subject "Second". Both stored messages are analysed.
  const auto hits = runSearch(*s.core.app, s.core.mainThread, SearchMode::Title, "second", &progress);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].path, s.message("m2"));
  EXPECT_EQ(progress.analysed, 2u);
  EXPECT_EQ(searchCounterText(progress), "1 mail(s) correspondant(s)   2 Mails analys\xE9s");
  // Deleting a search hit goes through the same mover, which also removes the row from the account
  // list.
  runMoves(*s.core.app, s.core.mainThread, {MoveKind::Delete, "", {hits[0].path}});
  EXPECT_EQ(s.paths(s.accountList()), std::vector<std::string>{s.message("m1")});
}

TEST(MessageSearch, AStoppedSearchTellsWhatItFoundAndCounted) {
  Store s;
  // With 3000 extra containers, the search is still running when stop() is called.
  for (int i = 0; i < 3000; ++i)
    testing::writeContainer(s.core.data("ARCHIVE/a" + std::to_string(i) + ".pvlx"), {.subject = "Archive"});
  bool done = false;
  SearchProgress last;
  std::size_t found = 0;
  MessageSearch search(*s.core.app, SearchMode::Words, "texte",
                       {[&](const std::vector<SearchHit>& hits) { found += hits.size(); }, {},
                        [&](const SearchProgress& p) {
                          done = true;
                          last = p;
                        }});
  search.stop();
  while (!done) s.core.mainThread.runFor(std::chrono::milliseconds(50));
  // The total is 3002, the 3000 archives plus the two account messages. Analysing fewer than that
  // shows the stop took effect, and the hits delivered match the reported count.
  EXPECT_EQ(last.total, 3002u);
  EXPECT_LT(last.analysed, 3002u);
  EXPECT_EQ(found, last.hits);
}

TEST(SearchMatching, LettersAToZWithoutRegardToCaseAccentedOnesKeepTheirs) {
  EXPECT_TRUE(searchMatches("alice", "ALICE <a@b>"));
  EXPECT_TRUE(searchMatches("ALI", "alice"));
  EXPECT_FALSE(searchMatches("\xE9", "\xC9t"));  // é finds é, not É
  EXPECT_TRUE(searchMatches("t\xE9", "\xC9t\xE9"));
  // An empty search text matches nothing.
  EXPECT_FALSE(searchMatches("", "anything"));
}

}  // namespace
}  // namespace plumeroc::app
