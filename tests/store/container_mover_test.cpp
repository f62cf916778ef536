/*
 * Checks the mover that takes a message container from its folder into a target folder under a
 * data root. It returns the final path, removes the source along with its .html display copy, and
 * picks a free numbered name when the target name is taken. When the copy cannot be made, it
 * throws and names both places. The last test writes by hand what a crash can leave: a journal in
 * the root listing source and target pairs, plus half-made copies. It then checks that resolving
 * the journal finishes the complete moves, drops the half copies and clears the journal.
 */
#include "store/container_mover.h"

#include <gtest/gtest.h>

#include "platform/file_io.h"
#include "support/temp_dir.h"

namespace plumeroc::store {
namespace {

using testing::TempDir;
using testing::readBytes;
using testing::writeBytes;

bool exists(const std::string& path) { return platform::fileExists(path); }

TEST(ContainerMover, MovesTheContainerDropsItsDisplayCopyAndLeavesNoJournal) {
  TempDir dir;
  writeBytes(dir.file("acc/m1.pvlx"), "one");
  writeBytes(dir.file("acc/m1.html"), "<p>");
  {
    ContainerMover mover(dir.path());
    // A target ending in a slash is a folder, so the container keeps its file name, m1.pvlx,
    // inside it.
    EXPECT_EQ(mover.move(dir.file("acc/m1.pvlx"), dir.file("ARCHIVE/Clients/")), dir.file("ARCHIVE/Clients/m1.pvlx"));
  }
  EXPECT_EQ(readBytes(dir.file("ARCHIVE/Clients/m1.pvlx")), "one");
  EXPECT_FALSE(exists(dir.file("acc/m1.pvlx")));
  EXPECT_FALSE(exists(dir.file("acc/m1.html")));
  EXPECT_FALSE(hasInterruptedMoves(dir.path()));
}

TEST(ContainerMover, ANameTakenInTheTargetGivesANewNameAndReplacesNothing) {
  TempDir dir;
  writeBytes(dir.file("acc/m1.pvlx"), "new");
  writeBytes(dir.file("FAVORIS/m1.pvlx"), "old");
  writeBytes(dir.file("FAVORIS/m1-1.pvlx"), "older");
  ContainerMover mover(dir.path());
  // Both m1.pvlx and m1-1.pvlx are taken, so the suffix counts up to -2, and neither existing file
  // is overwritten.
  EXPECT_EQ(mover.move(dir.file("acc/m1.pvlx"), dir.file("FAVORIS/")), dir.file("FAVORIS/m1-2.pvlx"));
  EXPECT_EQ(readBytes(dir.file("FAVORIS/m1.pvlx")), "old");
  EXPECT_EQ(readBytes(dir.file("FAVORIS/m1-1.pvlx")), "older");
  EXPECT_EQ(readBytes(dir.file("FAVORIS/m1-2.pvlx")), "new");
}

TEST(ContainerMover, AMessageAlreadyInTheFolderStays) {
  TempDir dir;
  writeBytes(dir.file("FAVORIS/m1.pvlx"), "x");
  ContainerMover mover(dir.path());
  // Source folder and target folder are the same, so the same path comes back and no numbered name
  // such as m1-1 is made.
  EXPECT_EQ(mover.move(dir.file("FAVORIS/m1.pvlx"), dir.file("FAVORIS/")), dir.file("FAVORIS/m1.pvlx"));
  EXPECT_EQ(readBytes(dir.file("FAVORIS/m1.pvlx")), "x");
}

TEST(ContainerMover, AFailedCopyLeavesTheMessageWhereItWasAndNamesBothPlaces) {
  TempDir dir;
  writeBytes(dir.file("acc/m1.pvlx"), "one");
  // A plain file stands where the target folder would have to be, so the copy cannot succeed.
  writeBytes(dir.file("ARCHIVE"), "a file where the folder should be");
  ContainerMover mover(dir.path());
  try {
    mover.move(dir.file("acc/m1.pvlx"), dir.file("ARCHIVE/"));
    ADD_FAILURE() << "the copy cannot be made";
  } catch (const std::runtime_error& e) {
    // The message names the source and then the target, both without the .pvlx extension.
    EXPECT_EQ(std::string(e.what()), "Impossible de copier " + dir.file("acc/m1") + " " + dir.file("ARCHIVE/m1"));
  }
  EXPECT_EQ(readBytes(dir.file("acc/m1.pvlx")), "one");
  // A source that does not exist throws as well, rather than returning a path.
  EXPECT_THROW(mover.move(dir.file("acc/missing.pvlx"), dir.file("ARCHIVE/")), std::runtime_error);
}

// What a crash can leave, and what the next start makes of it.
TEST(InterruptedMoves, AMessageInBothPlacesKeepsItsCopyOnlyAndAHalfCopyGoes) {
  TempDir dir;
  writeBytes(dir.file("acc/both.pvlx"), "same");            // copied, source not yet removed
  writeBytes(dir.file("FAV/both.pvlx"), "same");
  writeBytes(dir.file("FAV/done.pvlx"), "d");                // source already removed
  writeBytes(dir.file("acc/half.pvlx"), "h");                // copy cut short
  writeBytes(dir.file("FAV/half.pvlx.tmp77_0"), "");
  writeBytes(dir.file("acc/other.pvlx"), "mine");           // the target name held another file
  writeBytes(dir.file("FAV/other.pvlx"), "theirs");
  // One move per line, written as source, tab, target. The last line has no tab and takes no part
  // in the result.
  writeBytes(dir.file("move1_0.movejournal"),
             dir.file("acc/both.pvlx") + "\t" + dir.file("FAV/both.pvlx") + "\n" +     //
                 dir.file("acc/done.pvlx") + "\t" + dir.file("FAV/done.pvlx") + "\n" + //
                 dir.file("acc/half.pvlx") + "\t" + dir.file("FAV/half.pvlx") + "\n" + //
                 dir.file("acc/other.pvlx") + "\t" + dir.file("FAV/other.pvlx") + "\n" +
                 dir.file("acc/cut"));
  ASSERT_TRUE(hasInterruptedMoves(dir.path()));
  // Only moves whose target holds the message count as finished, in journal order. For both, the
  // leftover source is removed; for done, the source was already gone. For half, the temporary
  // copy goes and the source stays. For other, both files stay, since the target holds different
  // bytes.
  const auto finished = resolveInterruptedMoves(dir.path());
  ASSERT_EQ(finished.size(), 2u);
  EXPECT_EQ(finished[0].from, dir.file("acc/both.pvlx"));
  EXPECT_EQ(finished[0].to, dir.file("FAV/both.pvlx"));
  EXPECT_EQ(finished[1].to, dir.file("FAV/done.pvlx"));
  EXPECT_FALSE(exists(dir.file("acc/both.pvlx")));
  EXPECT_TRUE(exists(dir.file("FAV/both.pvlx")));
  EXPECT_TRUE(exists(dir.file("acc/half.pvlx")));
  EXPECT_FALSE(exists(dir.file("FAV/half.pvlx.tmp77_0")));
  EXPECT_EQ(readBytes(dir.file("acc/other.pvlx")), "mine");
  EXPECT_EQ(readBytes(dir.file("FAV/other.pvlx")), "theirs");
  EXPECT_FALSE(hasInterruptedMoves(dir.path()));
}

}  // namespace
}  // namespace plumeroc::store
