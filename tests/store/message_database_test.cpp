#include "store/message_database.h"

#include <gtest/gtest.h>

#include "platform/file_io.h"
#include "support/temp_dir.h"

namespace plumeroc::store {
namespace {

TVENCODE record(std::string path, std::string identifier = "1") {
  TVENCODE r;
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
  db.loaddatabasemail(databaseencode2(record("/d/A/x.pvlx")) + "\r\n\r\n" +
                      databaseencode2(record("/d/B/\xC9t\xE9.pvlx")) + "\n" + databaseencode2(record("/d/C/z.pvlx")));
  EXPECT_EQ(db.size(), 3u);
  EXPECT_TRUE(db.mailexistedansdatabase("/D/a/X.PVLX"));
  EXPECT_TRUE(db.mailexistedansdatabase("/d/b/\xE9T\xC9.pvlx"));
  EXPECT_FALSE(db.mailexistedansdatabase("/d/A/y.pvlx"));
  TVENCODE found;
  ASSERT_TRUE(db.mailexistedansdatabase2("/D/C/Z.pvlx", found));
  EXPECT_EQ(found.path, "/d/C/z.pvlx");
  EXPECT_EQ(found.priority, "2");
}

TEST(MessageDatabase, ChangingTheReadFlagKeepsEveryOtherField) {
  MessageDatabase db;
  const TVENCODE before = record("/d/a.pvlx");
  db.databaseencode(before);
  db.databaseencode(record("/d/b.pvlx"));
  ASSERT_TRUE(db.databasechange2("/D/A.pvlx", "1"));
  TVENCODE after;
  ASSERT_TRUE(db.mailexistedansdatabase2("/d/a.pvlx", after));
  TVENCODE expected = before;
  expected.readFlag = "1";
  expected.origin = "Modif by change";
  EXPECT_EQ(databaseencode2(after), databaseencode2(expected));
  EXPECT_EQ(db.lines()[0], databaseencode2(expected));  // in its place
}

TEST(MessageDatabase, MovingAndNotifyingRewriteTheLine) {
  MessageDatabase db;
  db.databaseencode(record("/d/a.pvlx"));
  ASSERT_TRUE(db.databasechange("/d/a.pvlx", "/d/FAVORIS/a.pvlx"));
  EXPECT_FALSE(db.mailexistedansdatabase("/d/a.pvlx"));
  EXPECT_TRUE(db.mailexistedansdatabase("/d/favoris/A.pvlx"));
  EXPECT_EQ(db.donnesc("/d/FAVORIS/a.pvlx"), "00");
  ASSERT_TRUE(db.databasechange3("/d/FAVORIS/a.pvlx", "10"));
  EXPECT_EQ(db.donnesc("/d/FAVORIS/a.pvlx"), "10");
  EXPECT_EQ(db.donnesc("/d/missing.pvlx"), "");
  EXPECT_FALSE(db.databasechange2("/d/missing.pvlx", "1"));
  // A line without identifier is left alone.
  db.databaseencode(record("/d/noid.pvlx", ""));
  EXPECT_FALSE(db.databasechange2("/d/noid.pvlx", "1"));
  EXPECT_EQ(db.size(), 2u);
}

TEST(MessageDatabase, ALineThatFailedToDecodeIsDeletedWhenLookedUp) {
  const TVENCODE good = record("/d/cut.pvlx");
  const std::string line = databaseencode2(good);
  const std::string cut = line.substr(0, line.find("  18popR") + 8);  // cut in the middle of the origin
  MessageDatabase db;
  db.loaddatabasemail(databaseencode2(record("/d/a.pvlx")) + "\r\n" + cut + "\r\n");
  EXPECT_TRUE(db.mailexistedansdatabase("/d/cut.pvlx"));
  TVENCODE found;
  ASSERT_TRUE(db.mailexistedansdatabase2("/d/CUT.pvlx", found));
  EXPECT_EQ(found.identifier, "DANGER");
  EXPECT_EQ(found.subject, "Facture");  // what could be decoded
  EXPECT_FALSE(db.mailexistedansdatabase("/d/cut.pvlx"));
  EXPECT_EQ(db.size(), 1u);
  EXPECT_EQ(db.serialize(), databaseencode2(record("/d/a.pvlx")) + "\r\n");
}

TEST(MessageDatabase, TheFirstLineOfAPathIsTheOneFound) {
  MessageDatabase db;
  TVENCODE second = record("/d/a.pvlx", "2");
  db.databaseencode(record("/d/a.pvlx", "1"));
  db.databaseencode(second);
  TVENCODE found;
  ASSERT_TRUE(db.mailexistedansdatabase2("/d/a.pvlx", found));
  EXPECT_EQ(found.identifier, "1");
  ASSERT_TRUE(db.removeSlot(0, "/d/a.pvlx"));
  ASSERT_TRUE(db.mailexistedansdatabase2("/d/a.pvlx", found));
  EXPECT_EQ(found.identifier, "2");
  EXPECT_FALSE(db.removeSlot(0, "/d/a.pvlx"));  // already empty
  EXPECT_FALSE(db.removeSlot(1, "/d/other.pvlx"));  // holds another path
  EXPECT_FALSE(db.removeSlot(7, "/d/a.pvlx"));
}

TEST(MessageDatabase, SavesWhatItLoadedAndChangedInFileOrder) {
  testing::TempDir dir;
  const std::string path = dir.file("database.OVT");
  MessageDatabase db;
  EXPECT_TRUE(db.loadFile(path));  // missing: empty
  EXPECT_EQ(db.size(), 0u);
  const std::string content = databaseencode2(record("/d/a.pvlx")) + "\r\n" + databaseencode2(record("/d/b.pvlx")) +
                              "\r\n" + databaseencode2(record("/d/c.pvlx")) + "\r\n";
  platform::writeFileAtomically(path, content);
  ASSERT_TRUE(db.loadFile(path));
  db.saveFile(path);
  EXPECT_EQ(*platform::readFile(path), content);
  db.databasechange2("/d/b.pvlx", "1");
  db.removeSlot(0, "/d/a.pvlx");
  db.databaseencode(record("/d/e.pvlx"));
  db.saveFile(path);
  MessageDatabase again;
  ASSERT_TRUE(again.loadFile(path));
  ASSERT_EQ(again.size(), 3u);
  EXPECT_EQ(again.lines()[0].substr(0, 1), "1");
  EXPECT_TRUE(again.mailexistedansdatabase("/d/c.pvlx"));
  EXPECT_EQ(again.pathInSlot(2), "/d/e.pvlx");
}

}  // namespace
}  // namespace plumeroc::store
