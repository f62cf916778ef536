/*
 * Checks GroupCommit. writeNew creates a file under a name not already taken, and add enlists an
 * existing file. pending counts both until commit, which is run under each Flush mode and leaves
 * the count at zero with the contents in place.
 */
#include "platform/group_commit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <system_error>

#include "platform/file_io.h"
#include "support/temp_dir.h"

namespace plumeroc::platform {
namespace {

TEST(GroupCommit, NewFilesAreWholeAndPrivateAndCommittedEitherWay) {
  // Every flush mode must give the same files, modes and empty pending count.
  for (const auto flush : {GroupCommit::Flush::PerFile, GroupCommit::Flush::FileSystem, GroupCommit::Flush::Auto}) {
    testing::TempDir dir;
    ASSERT_TRUE(ensureDirectory(dir.file("a")));
    GroupCommit batch;
    batch.writeNew(dir.file("a/1.pvlx"), std::string("one\0", 4));
    // Empty content is written as an empty file.
    batch.writeNew(dir.file("2.pvlx"), "");
    writeFileAtomically(dir.file("journal"), "x");
    batch.add(dir.file("journal"));
    EXPECT_EQ(batch.pending(), 3u);
    batch.commit(flush);
    EXPECT_EQ(batch.pending(), 0u);
    EXPECT_EQ(readFile(dir.file("a/1.pvlx")), std::string("one\0", 4));
    EXPECT_EQ(readFile(dir.file("2.pvlx")), "");
    EXPECT_EQ(testing::fileMode(dir.file("a/1.pvlx")), 0600u);
    // Nothing beside the files themselves: no temporary names.
    EXPECT_EQ(listDirectory(dir.file("a")), std::vector<std::string>{"1.pvlx"});
  }
}

TEST(GroupCommit, ATakenNameIsNeverReplaced) {
  testing::TempDir dir;
  writeFileAtomically(dir.file("m.pvlx"), "old");
  GroupCommit batch;
  try {
    batch.writeNew(dir.file("m.pvlx"), "new");
    FAIL();
  } catch (const std::system_error& e) {
    // A taken name fails with file_exists. The old content, an empty batch and a clean folder show
    // that nothing was half done.
    EXPECT_EQ(e.code(), std::errc::file_exists);
  }
  EXPECT_EQ(readFile(dir.file("m.pvlx")), "old");
  EXPECT_EQ(batch.pending(), 0u);
  auto names = listDirectory(dir.path());
  EXPECT_EQ(names, std::vector<std::string>{"m.pvlx"});
  // A missing folder throws as well.
  EXPECT_THROW(batch.writeNew(dir.file("no/such/folder.pvlx"), "x"), std::system_error);
}

TEST(GroupCommit, AFileRemovedBeforeTheCommitIsSkipped) {
  testing::TempDir dir;
  GroupCommit batch;
  batch.writeNew(dir.file("gone"), "x");
  removeFile(dir.file("gone"));
  // A file removed before the commit is skipped without an error.
  EXPECT_NO_THROW(batch.commit(GroupCommit::Flush::PerFile));
}

}  // namespace
}  // namespace plumeroc::platform
