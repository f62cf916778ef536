/*
 * Filling message lists from a folder's containers is tested here. A row comes from the
 * catalogue's line when one exists; otherwise the container is read directly and its line written.
 * A corrupted container is reported and kept on disk, a damaged line is dropped, and the cleanup
 * moves old messages into an archive folder only under its settings. The spam and outbox lists are
 * covered too. The Loading fixture owns everything a ListLoadContext names, and load() builds a
 * fresh context on each call, so each test changes the settings, storedCount or catalogue first
 * and then loads.
 */
#include "app/list_loading.h"

#include <gtest/gtest.h>

#include "app/tabs.h"
#include "app_fixture.h"
#include "platform/file_io.h"
#include "store/container_summary.h"

namespace plumeroc::app {
namespace {

using namespace plumeroc::app::testing;

class Loading : public ::testing::Test {
 protected:
  // UTC is fixed so that date texts and the archive folder's date come out the same on every
  // machine.
  void SetUp() override { useUtc(); }

  std::string folder(std::string_view name = "popRexampleRorgbob") const {
    return dir.path() + std::string(name) + "/";
  }

  LoadCounts load(ListModel& target, std::string_view name = "popRexampleRorgbob") {
    // The context is built again on each call, so it sees changes made to the fixture between two
    // loads.
    ListLoadContext c{dir.path(), catalog, log, ui, direction, progress, settings, exemptions, contacts, storedCount,
                      kNow};
    // folderContainers gives one folder's containers, and fillMessageList turns them into rows and
    // returns the counts by kind.
    return fillMessageList(c, target, folderContainers(dir.path(), name), name);
  }

  // Replaces the catalogue's content by these database lines.
  void loadLines(const std::string& lines) {
    plumeroc::testing::writeBytes(dir.path() + "database.OVT", lines);
    // An ASSERT inside a void helper ends only the helper, not the test.
    ASSERT_TRUE(catalog.loadFile(dir.path() + "database.OVT"));
  }

  plumeroc::testing::TempDir dir;
  MessageCatalog catalog;
  // The log's clock is fixed at kNow, so time stamps and the cleanup's %date% are fixed.
  ActivityLog log{dir.path(), [] { return kNow; }};
  ScriptedUi ui;
  text::ColumnSortDirection direction;
  Progress progress;
  config::Settings settings;
  text::MatchList exemptions;
  contacts::ContactBook contacts;
  std::size_t storedCount = 0;
  ListModel list{"k59ipopRexampleRorgbob", messageListColumns()};
};

TEST_F(Loading, SeveralFoldersListedTogetherGiveWhatEachGivesAlone) {
  std::vector<std::string> names;
  for (int f = 0; f < 7; ++f) {
    names.push_back("dossier" + std::to_string(f));
    for (int m = 0; m < f * 3; ++m) plumeroc::testing::writeBytes(folder(names.back()) + std::to_string(m) + ".pvlx", "x");
  }
  names.insert(names.begin() + 2, "../popRexampleRorgbob");  // not a folder name: nothing
  names.push_back("missing");
  const auto listed = folderContainers(dir.path(), names);
  ASSERT_EQ(listed.size(), names.size());
  // The batch call must give, in input order, exactly what each name gives alone, empty results
  // included.
  for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(listed[i], folderContainers(dir.path(), names[i])) << names[i];
  EXPECT_EQ(listed[7].size(), 18u);
  EXPECT_TRUE(listed[2].empty());
  EXPECT_TRUE(folderContainers(dir.path(), std::vector<std::string>{}).empty());
}

TEST_F(Loading, RowsComeFromTheDatabaseOrFromTheContainerWhoseLineIsThenWritten) {
  const std::string listed = folder() + "a.pvlx";
  const std::string unlisted = folder() + "b.pvlx";
  writeContainer(listed, {.identifier = "1"});
  writeContainer(unlisted, {.identifier = "2", .readFlag = "1", .priority = 1, .attachment = true});
  catalog.add(storedMessage(listed, "1", "01/12/2026 08:00:00"));
  // A range of two lets the test check that each container moves the progress on by one.
  progress.set(0, 2);

  const LoadCounts counts = load(list);
  EXPECT_EQ(counts.fromDatabase, 1u);
  EXPECT_EQ(counts.readDirectly, 1u);
  EXPECT_EQ(progress.position(), 2);
  ASSERT_EQ(list.size(), 2u);
  // Newest first after the two clicks on "Date :"; each row carries its message's identity.
  EXPECT_EQ(list.row(0), (ListRow{"1",
                                  4,
                                  {"2", "09/12/2026 14:05:09", "Bonjour", "Alice <alice@example.org>",
                                   "bob@example.org", "Charg\xE9 le 09/12/2026 A 13:05:09"},
                                  unlisted}));
  EXPECT_EQ(list.colour(0), TextColour::Red);
  // A row taken from the catalogue shows this text in the column where a directly read row has its
  // subject.
  EXPECT_EQ(list.row(1).subItems[2], "Depuis la base");
  EXPECT_EQ(list.row(1).icon, 1);
  EXPECT_EQ(list.row(1).messagePath, listed);
  // Loading leaves the shared sort direction unset again, and the status text records that the
  // columns were sorted.
  EXPECT_FALSE(direction.isSet());
  EXPECT_EQ(log.statusText(), "Colonnes rang\xE9""es");

  // The container read directly now has its line, written by the folder.
  const auto written = catalog.find(unlisted);
  ASSERT_TRUE(written);
  EXPECT_EQ(written->origin, "popRexampleRorgbob");
  EXPECT_EQ(written->priority, '1');
  EXPECT_TRUE(written->hasAttachments);
  EXPECT_TRUE(written->read);

  // The next start lists both from the database, the same rows with the same identities.
  ListModel again{"k59ipopRexampleRorgbob", messageListColumns()};
  // On the second load both rows come from the catalogue, equal to the first rows, and no
  // duplicate line is added.
  EXPECT_EQ(load(again).fromDatabase, 2u);
  EXPECT_EQ(again.rows(), list.rows());
  EXPECT_EQ(catalog.size(), 2u);
}

TEST_F(Loading, ACorruptedContainerIsReportedKeptAndLeftOut) {
  const std::string good = folder() + "good.pvlx";
  const std::string cut = folder() + "cut.pvlx";
  writeContainer(good, {});
  const std::string bytes = containerBytes({});
  // Keeping half the bytes of a valid container gives the cut one.
  plumeroc::testing::writeBytes(cut, bytes.substr(0, bytes.size() / 2));

  const LoadCounts counts = load(list);
  EXPECT_EQ(counts.corrupted, 1u);
  EXPECT_EQ(list.size(), 1u);
  // The attention entry names the container path without its extension.
  EXPECT_EQ(log.attention(), std::vector<std::string>{"Mail corrompu -> " + folder() + "cut"});
  EXPECT_EQ(ui.attentionShown, 1);
  EXPECT_TRUE(platform::fileExists(cut));  // left for the repair
  EXPECT_FALSE(catalog.contains(cut));
  // The corruption raises only the attention count, with no error box.
  EXPECT_TRUE(ui.shown.empty());
}

TEST_F(Loading, ADangerLineIsDroppedAndItsReadableFieldsStillMakeTheRow) {
  const std::string path = folder() + "d.pvlx";
  writeContainer(path, {.identifier = "9"});
  std::string line = store::encodeDatabaseLine(record(path, "9", "09/12/2026 14:05:09"));
  // The line is encoded from a record, then its last four characters are cut so the line fails to
  // parse.
  line.resize(line.size() - 4);  // cut inside the attachments field
  loadLines(line + "\r\n");
  std::vector<MessageCatalog::Change> heard;
  // Subscribing after loadLines means only the changes made by the load are heard.
  catalog.subscribe([&](const MessageCatalog::Change& c) { heard.push_back(c); });

  EXPECT_EQ(load(list).fromDatabase, 1u);
  ASSERT_EQ(list.size(), 1u);
  // The damaged line still makes a row from its readable fields, with "DANGER" in the identifier
  // column and the container's path.
  EXPECT_EQ(list.row(0).subItems[0], "DANGER");
  EXPECT_EQ(list.row(0).subItems[2], "Depuis la base");
  EXPECT_EQ(list.row(0).messagePath, path);
  EXPECT_EQ(catalog.size(), 0u);  // read from the container at the next start
  ASSERT_EQ(heard.size(), 1u);
  // The drop is announced as exactly one Removed change for that path.
  EXPECT_EQ(heard[0].kind, MessageCatalog::ChangeKind::Removed);
  EXPECT_EQ(heard[0].path, path);

  ListModel again{"l", messageListColumns()};
  // The next load reads the container itself and gets its real identifier "9".
  EXPECT_EQ(load(again).readDirectly, 1u);
  EXPECT_EQ(again.row(0).subItems[0], "9");
}

TEST_F(Loading, TheCleanupMovesOldMessagesOnlyWhenSwitchedOnAndTheStoreIsFull) {
  // An old message listed from its line, an old one read directly, a recent one, and one without a date.
  const std::string oldListed = folder() + "old1.pvlx";
  const std::string oldDirect = folder() + "old2.pvlx";
  writeContainer(oldListed, {.identifier = "1"});
  writeContainer(oldDirect,
                 {.identifier = "2", .from = "Vieux <vieux@example.org>", .date = "Mon, 2 Feb 2026 10:00:00 +0000"});
  writeContainer(folder() + "new.pvlx", {.identifier = "3"});
  writeContainer(folder() + "undated.pvlx", {.identifier = "4", .date = ""});
  // Only old1 has a line, dated 01/01/2026, so it is listed from the catalogue. Old2 is read
  // directly with its 2 Feb 2026 header date, and both are more than 30 days before kNow.
  const std::string before = store::encodeDatabaseLine(record(oldListed, "1", "01/01/2026 08:00:00")) + "\r\n";
  loadLines(before);
  // Every load writes lines for containers it reads, so the catalogue is put back before the next
  // run.
  const auto reset = [&] { loadLines(before); };
  settings.cleanupAgeDays = 30;
  settings.cleanupMinimumCount = 3;
  settings.cleanupFolder = "D\xE9lestage %date%";

  // "Use" at 1 (the default) moves nothing, whatever the age and the store size.
  storedCount = 4000;
  EXPECT_EQ(load(list).archived, 0u);
  EXPECT_EQ(list.size(), 4u);
  reset();

  // On, with exactly "Nombre" messages: nothing either.
  settings.cleanupMode = 0;
  storedCount = 3;
  EXPECT_EQ(load(list).archived, 0u);
  reset();

  // With 4 stored, the two old messages move; the new and the undated ones stay, in that order.
  storedCount = 4;
  const LoadCounts counts = load(list);
  EXPECT_EQ(counts.archived, 2u);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list.row(0).subItems[0], "3");
  EXPECT_EQ(list.row(1).subItems[0], "4");  // no date: it cannot be judged old, it stays
  const std::string archive = dir.path() + "ARCHIVE/D\xE9lestage 09 12 2026/";
  EXPECT_TRUE(platform::fileExists(archive + "old1.pvlx"));
  EXPECT_TRUE(platform::fileExists(archive + "old2.pvlx"));
  EXPECT_FALSE(platform::fileExists(oldListed));
  EXPECT_FALSE(platform::fileExists(oldDirect));
  // The taken message read directly gets no line; the other keeps its line unchanged.
  EXPECT_FALSE(catalog.contains(oldDirect));
  EXPECT_TRUE(catalog.contains(oldListed));
  // A successful cleanup shows no box.
  EXPECT_TRUE(ui.shown.empty());
}

TEST_F(Loading, AFailedMoveIsAnErrorOfThatFileAndTheContainerStays) {
  const std::string old = folder() + "old.pvlx";
  writeContainer(old, {.identifier = "1", .date = "Mon, 2 Feb 2026 10:00:00 +0000"});
  writeContainer(folder() + "new.pvlx", {.identifier = "2"});
  // A plain file named ARCHIVE blocks the archive folder, so the move fails.
  plumeroc::testing::writeBytes(dir.path() + "ARCHIVE", "a file where the archive folder should be");
  settings.cleanupMode = 0;
  storedCount = 1000;

  // The failure is counted once and shows one error box. The list keeps one row, and the old
  // container stays where it was.
  EXPECT_EQ(load(list).failed, 1u);
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].caption, "Erreur");
  EXPECT_EQ(ui.shown[0].text, "Un fichier mail est erron\xE9 veuillez lancer l'assistant ...");
  EXPECT_EQ(ui.shown[0].icon, MessageIcon::Error);
  EXPECT_EQ(list.size(), 1u);
  EXPECT_TRUE(platform::fileExists(old));
}

TEST_F(Loading, TheSpamListShowsItsOwnColumnsAndIsNeverCleaned) {
  writeContainer(dir.path() + "SPAM/s.pvlx", {.identifier = "5", .date = "Mon, 2 Feb 2026 10:00:00 +0000"});
  settings.cleanupMode = 0;
  // The cleanup is on and the store is large, yet the spam container is not moved.
  storedCount = 1000;
  ListModel spam("AntiSpamlistview", {"Serveur", "De :", "A :", "Titre :", "Date :", "R\xE9""cup\xE9rable ?", "ID ?"});
  ListLoadContext c{dir.path(), catalog, log, ui, direction, progress, settings, exemptions, contacts, storedCount,
                    kNow};
  EXPECT_EQ(fillSpamList(c, spam).readDirectly, 1u);
  ASSERT_EQ(spam.size(), 1u);
  // A row with no known server gets the caption "Inconnu".
  EXPECT_EQ(spam.row(0).caption, "Inconnu");
  // The last sub-item is left out of this comparison.
  EXPECT_EQ(std::vector<std::string>(spam.row(0).subItems.begin(), spam.row(0).subItems.end() - 1),
            (std::vector<std::string>{"Alice <alice@example.org>", "bob@example.org", "Bonjour", "02/02/2026 10:00:00",
                                      "R\xE9""cup\xE9rable", "5"}));
  EXPECT_EQ(spam.row(0).messagePath, dir.path() + "SPAM/s.pvlx");
  const auto written = catalog.find(dir.path() + "SPAM/s.pvlx");
  ASSERT_TRUE(written);
  // The written line records the spam folder as its origin.
  EXPECT_EQ(written->origin, "SPAM");
}

TEST_F(Loading, TheOutboxListsItsHeaderFiles) {
  const std::string outbox = dir.path() + "BOITEENVOI/";
  plumeroc::testing::writeBytes(outbox + "b.mail",
                                "From: Moi <moi@example.org>\r\nSubject: =?ISO-8859-1?Q?R=E9ponse?=\r\n"
                                "To: toi@example.org\r\nDate: Wed, 9 Dec 2026 14:05:09 +0000\r\n\r\ncorps\r\n.\r\n");
  plumeroc::testing::writeBytes(outbox + "b.pack", "   0");
  // The extension is matched regardless of case, so a.MAIL is listed; broken.mail, having no
  // header line, is left out, and the .pack file makes no row.
  plumeroc::testing::writeBytes(outbox + "a.MAIL", "Subject: sans exp\xE9""diteur\r\n\r\n");
  plumeroc::testing::writeBytes(outbox + "broken.mail", "pas un en-t\xEAte\r\n");
  ListModel box("ListView5", {"De : ", "A :", "Titre du message :"});
  // The stale entry shows that the paths are replaced, not appended to.
  std::vector<std::string> paths{"stale"};

  fillOutboxList(dir.path(), box, paths);
  // Rows follow file name order, a before b. The caption is From and the sub-items are To and the
  // decoded encoded-word subject; a missing header gives an empty text, and every row has icon -1.
  EXPECT_EQ(box.rows(), (std::vector<ListRow>{{"", -1, {"", "sans exp\xE9""diteur"}},
                                              {"Moi <moi@example.org>", -1, {"toi@example.org", "R\xE9ponse"}}}));
  EXPECT_EQ(paths, (std::vector<std::string>{outbox + "a.MAIL", outbox + "b.mail"}));
}

}  // namespace
}  // namespace plumeroc::app
