/*
 * Tests the message database: lines encoded from `DatabaseRecord` values, held in slot order and
 * looked up by path in any letter case. Lines can be changed in place (read flag, path,
 * notification), removed by slot, and saved back in file order. A line that failed to decode
 * survives plain look-ups, and only `messageForListing` deletes it, returning what could be read.
 * When two lines share a path, the first one wins.
 */
#include "store/message_database.h"

#include <gtest/gtest.h>

#include "platform/file_io.h"
#include "support/temp_dir.h"

namespace plumeroc::store {
namespace {

// Every field but the path and the identifier is fixed, so records differ only where a test needs
// them to.
DatabaseRecord record(std::string path, std::string identifier = "1") {
  DatabaseRecord r;
  r.identifier = std::move(identifier);
  r.date = "09/12/2026 14:05:09";
  r.sender = "Alice <alice@example.org>";
  r.recipients = "bob@example.org";
  r.subject = "Facture";
  r.path = std::move(path);
  r.origin = "popRexampleRorgbob";
  r.attachments = "1";
  r.priority = "2";
  r.notification = "00";
  return r;
}

TEST(MessageDatabase, LoadsIndexesAndFindsPathsInAnyLetterCase) {
  MessageDatabase db;
  // Both CRLF and LF end a line, and the empty line between the first two records is skipped,
  // giving three records.
  db.load(encodeDatabaseLine(record("/d/A/x.pvlx")) + "\r\n\r\n" + encodeDatabaseLine(record("/d/B/\xC9t\xE9.pvlx")) +
          "\n" + encodeDatabaseLine(record("/d/C/z.pvlx")));
  EXPECT_EQ(db.size(), 3u);
  // Path matching ignores case, including the non-ASCII letters of the second path.
  EXPECT_TRUE(db.contains("/D/a/X.PVLX"));
  EXPECT_TRUE(db.contains("/d/b/\xE9T\xC9.pvlx"));
  EXPECT_FALSE(db.contains("/d/A/y.pvlx"));
  const auto found = db.record("/D/C/Z.pvlx");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->path, "/d/C/z.pvlx");
  EXPECT_EQ(found->priority, "2");
  EXPECT_FALSE(db.record("/d/A/y.pvlx"));
}

TEST(MessageDatabase, ChangingTheReadFlagKeepsEveryOtherField) {
  MessageDatabase db;
  const DatabaseRecord before = record("/d/a.pvlx");
  db.add(before);
  db.add(record("/d/b.pvlx"));
  ASSERT_TRUE(db.setReadFlag("/D/A.pvlx", "1"));
  const auto after = db.record("/d/a.pvlx");
  ASSERT_TRUE(after);
  DatabaseRecord expected = before;
  expected.readFlag = "1";
  // `setReadFlag` also overwrites the origin with "Modif by change", and every other field stays
  // as it was.
  expected.origin = "Modif by change";
  EXPECT_EQ(encodeDatabaseLine(*after), encodeDatabaseLine(expected));
  // The changed line keeps index 0 instead of being re-added at the end.
  EXPECT_EQ(db.lines()[0], encodeDatabaseLine(expected));  // in its place
}

TEST(MessageDatabase, MovingAndNotifyingRewriteTheLine) {
  MessageDatabase db;
  db.add(record("/d/a.pvlx"));
  // `changePath` moves the line to its new key: the old path no longer matches, the new one
  // matches in any case, and the other fields are kept.
  ASSERT_TRUE(db.changePath("/d/a.pvlx", "/d/FAVORIS/a.pvlx"));
  EXPECT_FALSE(db.contains("/d/a.pvlx"));
  EXPECT_TRUE(db.contains("/d/favoris/A.pvlx"));
  EXPECT_EQ(db.record("/d/FAVORIS/a.pvlx")->notification, "00");
  ASSERT_TRUE(db.setNotification("/d/FAVORIS/a.pvlx", "10"));
  EXPECT_EQ(db.record("/d/FAVORIS/a.pvlx")->notification, "10");
  // Changes to an unknown path return false rather than adding a line.
  EXPECT_FALSE(db.setNotification("/d/missing.pvlx", "10"));
  EXPECT_FALSE(db.setReadFlag("/d/missing.pvlx", "1"));
  // A line without identifier is left alone.
  db.add(record("/d/noid.pvlx", ""));
  // A record with an empty identifier is still stored (size 2), but `setReadFlag` refuses it.
  EXPECT_FALSE(db.setReadFlag("/d/noid.pvlx", "1"));
  EXPECT_EQ(db.size(), 2u);
}

TEST(MessageDatabase, ALineThatFailedToDecodeIsDeletedWhenAListLooksItUp) {
  const DatabaseRecord good = record("/d/cut.pvlx");
  const std::string line = encodeDatabaseLine(good);
  // `"  18"` is the 4-character length of the 18-character origin "popRexampleRorgbob", so `+ 8`
  // keeps that length and only the origin's first 4 characters.
  const std::string cut = line.substr(0, line.find("  18popR") + 8);  // cut in the middle of the origin
  MessageDatabase db;
  db.load(encodeDatabaseLine(record("/d/a.pvlx")) + "\r\n" + cut + "\r\n");
  EXPECT_TRUE(db.contains("/d/cut.pvlx"));
  // The line that failed to decode reads back with the identifier "DANGER", and `record()` does
  // not delete it.
  EXPECT_EQ(db.record("/d/cut.pvlx")->identifier, "DANGER");  // a plain look-up leaves it
  EXPECT_TRUE(db.contains("/d/cut.pvlx"));
  const auto found = db.messageForListing("/d/CUT.pvlx");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->identifier, "DANGER");
  EXPECT_EQ(found->subject, "Facture");  // what could be decoded
  EXPECT_FALSE(db.contains("/d/cut.pvlx"));
  EXPECT_EQ(db.size(), 1u);
  // After the deletion, only the good line is serialized, followed by CRLF.
  EXPECT_EQ(db.serialize(), encodeDatabaseLine(record("/d/a.pvlx")) + "\r\n");
}

TEST(MessageDatabase, TheFirstLineOfAPathIsTheOneFound) {
  MessageDatabase db;
  DatabaseRecord second = record("/d/a.pvlx", "2");
  db.add(record("/d/a.pvlx", "1"));
  db.add(second);
  EXPECT_EQ(db.messageForListing("/d/a.pvlx")->identifier, "1");
  // `removeSlot` empties slot 0 only because that slot holds the given path, and afterwards the
  // second line for the path is the one found.
  ASSERT_TRUE(db.removeSlot(0, "/d/a.pvlx"));
  EXPECT_EQ(db.messageForListing("/d/a.pvlx")->identifier, "2");
  EXPECT_FALSE(db.removeSlot(0, "/d/a.pvlx"));  // already empty
  EXPECT_FALSE(db.removeSlot(1, "/d/other.pvlx"));  // holds another path
  // Slot 7 lies beyond the two slots in use, so nothing is removed.
  EXPECT_FALSE(db.removeSlot(7, "/d/a.pvlx"));
}

TEST(MessageDatabase, SavesWhatItLoadedAndChangedInFileOrder) {
  testing::TempDir dir;
  const std::string path = dir.file("database.OVT");
  MessageDatabase db;
  // A missing file loads as an empty database and still counts as success.
  EXPECT_TRUE(db.loadFile(path));  // missing: empty
  EXPECT_EQ(db.size(), 0u);
  const std::string content = encodeDatabaseLine(record("/d/a.pvlx")) + "\r\n" + encodeDatabaseLine(record("/d/b.pvlx")) +
                              "\r\n" + encodeDatabaseLine(record("/d/c.pvlx")) + "\r\n";
  platform::writeFileAtomically(path, content);
  ASSERT_TRUE(db.loadFile(path));
  // Saving an unchanged database reproduces the file byte for byte.
  db.saveFile(path);
  EXPECT_EQ(*platform::readFile(path), content);
  db.setReadFlag("/d/b.pvlx", "1");
  db.removeSlot(0, "/d/a.pvlx");
  db.add(record("/d/e.pvlx"));
  // After these steps the file holds b (now read), c and e: the removed slot is not written, and
  // the new line comes last.
  db.saveFile(path);
  MessageDatabase again;
  ASSERT_TRUE(again.loadFile(path));
  ASSERT_EQ(again.size(), 3u);
  // The read flag is the first character of an encoded line, so "1" shows that b's change was
  // saved.
  EXPECT_EQ(again.lines()[0].substr(0, 1), "1");
  EXPECT_TRUE(again.contains("/d/c.pvlx"));
  EXPECT_EQ(again.pathInSlot(2), "/d/e.pvlx");
}

}  // namespace
}  // namespace plumeroc::store
