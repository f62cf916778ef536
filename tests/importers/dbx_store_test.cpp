/*
 * Checks the dbx store reader. listDbxFolders and listDbxMessages walk a file's index tree and
 * return records and problem lines. readDbxMessage follows one message's chain of data blocks and
 * draws its bytes from a budget that starts at the file size and serves every read of that file.
 * Faulty files must be reported with the problems' fixed opening words while their sound messages
 * still read in full.
 */
#include "importers/dbx_store.h"

#include <gtest/gtest.h>

#include "importers/fixtures.h"

namespace plumeroc::importers {
namespace {

using testing::importerFixture;

// A failed open is recorded as a test failure but still returns null, and callers dereference it.
std::unique_ptr<FileSource> open(const std::string& relative) {
  auto file = FileSource::open(importerFixture(relative));
  EXPECT_TRUE(file) << relative;
  return file;
}

// Joins problem lines so that a failed expectation prints them all.
std::string joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& line : lines) all += line + '\n';
  return all;
}

// Only records with attribute 3 or 6 are listed; "Dossiers locaux" has no file but holds
// sub-folders, so its file name is empty.
TEST(DbxStore, OffersTheFoldersWithAFileOrSubFoldersOfTheirOwn) {
  const auto file = open("store/Folders.dbx");
  const auto listing = listDbxFolders(*file);
  EXPECT_TRUE(listing.problems.empty()) << joined(listing.problems);
  // The root record has neither attribute 3 nor 6: left out.
  ASSERT_EQ(listing.records.size(), 3u);
  EXPECT_EQ(listing.records[0].name, "Dossiers locaux");
  EXPECT_EQ(listing.records[0].fileName, "");
  EXPECT_EQ(listing.records[1].name, "Bo\xEEte de r\xE9""ception");
  EXPECT_EQ(listing.records[1].fileName, "Inbox.dbx");
  EXPECT_EQ(listing.records[1].number, 2u);
  EXPECT_EQ(listing.records[1].parent, 1u);
  EXPECT_EQ(listing.records[2].name, "\xC9l\xE9ments envoy\xE9s");
  EXPECT_EQ(listing.records[2].fileName, "Sent Items.dbx");
}

TEST(DbxStore, WalksTheTreeInStoreOrderAndFollowsChainsAcrossTheFile) {
  const auto file = open("store/Inbox.dbx");
  const auto listing = listDbxMessages(*file);
  EXPECT_TRUE(listing.problems.empty()) << joined(listing.problems);
  ASSERT_EQ(listing.records.size(), 4u);
  // The +12 node first, then each entry's record and its child (which points back to the root).
  EXPECT_EQ(listing.records[0].subject, "Premi\xE8re r\xE9union");
  EXPECT_EQ(listing.records[1].subject, "Deuxi\xE8me message");
  EXPECT_EQ(listing.records[2].subject, "Troisi\xE8me message");
  EXPECT_EQ(listing.records[3].subject, "Quatri\xE8me message");

  // One budget serves both reads, as it would for a whole file.
  std::uint64_t budget = file->size();
  // Blocks of 512, 512 and 100 bytes, interleaved with the second message's; first block given
  // through the data area (attribute 4), the second message's directly (attribute 132).
  const auto first = readDbxMessage(*file, listing.records[0].firstBlock, budget);
  EXPECT_EQ(first.problem, "");
  // 512 + 512 + 100 = 1124 bytes, ending in "x\r\n" at offset 1121.
  EXPECT_EQ(first.bytes.size(), 1124u);
  EXPECT_EQ(first.bytes.substr(0, 22), "From: alice@exemple.fr");
  EXPECT_EQ(first.bytes.substr(1121), "x\r\n");
  const auto second = readDbxMessage(*file, listing.records[1].firstBlock, budget);
  EXPECT_EQ(second.problem, "");
  EXPECT_EQ(second.bytes.size(), 700u);
  EXPECT_NE(second.bytes.find("Subject: Deuxi\xE8me message"), std::string::npos);
  // A first block of 0 reads as an empty message.
  EXPECT_EQ(readDbxMessage(*file, 0, budget).bytes, "");
}

TEST(DbxStore, AnItemCountOfZeroListsNothing) {
  const auto file = open("folders_empty.dbx");
  const auto listing = listDbxFolders(*file);
  EXPECT_TRUE(listing.records.empty());
  EXPECT_TRUE(listing.problems.empty());
}

// Expected problems are matched on their opening words only, since the positions that follow
// depend on the fixture's layout.
struct HostileFile {
  const char* file;
  std::vector<std::string> listingProblems;  // what each problem starts with, in order
  std::vector<std::string> messageProblems;  // per message in walk order; "" for a sound one
};

class DbxHostile : public ::testing::TestWithParam<HostileFile> {};

TEST_P(DbxHostile, IsReportedAndTheSoundMessagesStillRead) {
  const HostileFile& c = GetParam();
  const auto file = open(std::string("store_hostile/") + c.file);
  const auto listing = listDbxMessages(*file);
  // Problem counts must match exactly, and each text must match in order by prefix.
  ASSERT_EQ(listing.problems.size(), c.listingProblems.size()) << joined(listing.problems);
  for (std::size_t i = 0; i < c.listingProblems.size(); ++i)
    EXPECT_EQ(listing.problems[i].substr(0, c.listingProblems[i].size()), c.listingProblems[i]);
  ASSERT_EQ(listing.records.size(), c.messageProblems.size());
  std::uint64_t budget = file->size();
  for (std::size_t i = 0; i < c.messageProblems.size(); ++i) {
    const auto text = readDbxMessage(*file, listing.records[i].firstBlock, budget);
    EXPECT_EQ(text.problem.substr(0, c.messageProblems[i].size()), c.messageProblems[i]) << i;
    if (c.messageProblems[i].empty()) {
      EXPECT_EQ(text.problem, "");
      EXPECT_NE(text.bytes.find("Ce message se lit."), std::string::npos);
    } else {
      EXPECT_EQ(text.bytes, "");  // half a message is not given as a whole one
    }
  }
}

// Cycle and BigBlock spoil the first message and PastEnd and Truncated the second, so each file
// still has one message that reads. PastEnd also carries a record past the end that the listing
// reports.
INSTANTIATE_TEST_SUITE_P(
    Files, DbxHostile,
    ::testing::Values(
        HostileFile{"Cycle.dbx", {}, {"cha\xEEne de blocs de donn\xE9""es qui boucle (position 0x", ""}},
        HostileFile{"PastEnd.dbx", {"enregistrement au-del\xE0 de la fin du fichier"},
                    {"", "bloc de donn\xE9""es au-del\xE0 de la fin du fichier"}},
        HostileFile{"Truncated.dbx", {}, {"", "bloc de donn\xE9""es au-del\xE0 de la fin du fichier"}},
        HostileFile{"BigBlock.dbx", {}, {"bloc de donn\xE9""es de plus de 512 octets", ""}}));

TEST(DbxStore, AFolderListPointingPastItsEndKeepsItsSoundRecords) {
  const auto file = open("store_hostile/Folders.dbx");
  const auto listing = listDbxFolders(*file);
  // Six sound records survive beside two problems, each showing the position 0x7fffff00 in hex.
  EXPECT_EQ(listing.records.size(), 6u);
  ASSERT_EQ(listing.problems.size(), 2u) << joined(listing.problems);
  // The node at +8 is walked before the entries.
  EXPECT_EQ(listing.problems[0], "n\x9C""ud d'index au-del\xE0 de la fin du fichier (position 0x7fffff00)");
  EXPECT_EQ(listing.problems[1], "enregistrement au-del\xE0 de la fin du fichier (position 0x7fffff00)");
}

TEST(DbxStore, AShortFileIsReported) {
  // 150 zero bytes are too short for the header, and 150 appears as 0x96 in the problem.
  const MemorySource file(std::string(150, '\0'));
  const auto listing = listDbxFolders(file);
  EXPECT_TRUE(listing.records.empty());
  ASSERT_EQ(listing.problems.size(), 1u);
  EXPECT_EQ(listing.problems[0], "fichier trop court pour un fichier dbx (position 0x96)");
}

// Reading the first and the last of the 100000 records checks that the listing kept them all and
// in order.
TEST(DbxStore, AHundredThousandTinyRecordsAreReadInOnePass) {
  const auto file = FileSource::open(testing::largeImporterFixture("messages_100k.dbx"));
  ASSERT_TRUE(file);
  const auto listing = listDbxMessages(*file);
  EXPECT_TRUE(listing.problems.empty());
  ASSERT_EQ(listing.records.size(), 100000u);
  std::uint64_t budget = file->size();
  for (const std::size_t i : {std::size_t{0}, std::size_t{99999}}) {
    const auto text = readDbxMessage(*file, listing.records[i].firstBlock, budget);
    EXPECT_EQ(text.bytes, "Subject: " + std::to_string(i) + "\r\n\r\nx\r\n");
  }
}

TEST(DbxStore, MessagesSharingTheirBlocksCannotTakeMoreThanTheFile) {
  // Every record of this file points to the same block: read again and again, the messages would
  // together take far more than the file holds.
  const auto file = open("store/Sent Items.dbx");
  const auto listing = listDbxMessages(*file);
  ASSERT_EQ(listing.records.size(), 1u);
  std::uint64_t budget = file->size();
  // read counts the calls made, the failing one included; the loop stops at the first problem or
  // after 100 calls.
  std::size_t read = 0;
  std::string problem;
  for (int i = 0; i < 100 && problem.empty(); ++i, ++read)
    problem = readDbxMessage(*file, listing.records[0].firstBlock, budget).problem;
  EXPECT_EQ(problem.substr(0, 23), "messages plus longs que");
  // The shared block drains the budget within a few reads instead of being read 100 times.
  EXPECT_LT(read, 10u);
}

}  // namespace
}  // namespace plumeroc::importers
