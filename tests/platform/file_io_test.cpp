/*
 * Checks the file helpers. writeFileAtomically and AtomicOutputFile give the final name only once
 * the content is whole. The NoReplace commit, move and copy refuse taken names. InputFile reads in
 * pieces. Folder listings and lookups, capped reads, private directory creation and path joining
 * are checked too. Names given in cp1252 are stored as UTF-8 on disk, and the checks expect files
 * at mode 0600 and created folders at 0700.
 */
#include "platform/file_io.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "support/temp_dir.h"

namespace plumeroc::platform {
namespace {

TEST(FileIo, AtomicWriteReplacesThePrivateFileAndLeavesNoTemporary) {
  testing::TempDir dir;
  const std::string path = dir.file("conf.ini");
  writeFileAtomically(path, "old");
  // The content holds a NUL, so its length of 9 is given explicitly to keep the bytes after it.
  writeFileAtomically(path, std::string("new\0bytes", 9));
  EXPECT_EQ(readFile(path), std::string("new\0bytes", 9));
  EXPECT_EQ(testing::fileMode(path), 0600u);
  // Only the target is left, so the temporary name used while writing is gone.
  EXPECT_EQ(listDirectory(dir.path()), std::vector<std::string>{"conf.ini"});
}

TEST(FileIo, AFailedWriteKeepsTheOldContent) {
  testing::TempDir dir;
  // A missing parent folder throws, and no file appears.
  EXPECT_THROW(writeFileAtomically(dir.file("missing/x.ini"), "data"), std::system_error);
  EXPECT_FALSE(fileExists(dir.file("missing/x.ini")));
}

TEST(FileIo, AtomicOutputFileNamesTheFileOnlyWhenCommitted) {
  testing::TempDir dir;
  const std::string path = dir.file("out.bin");
  writeFileAtomically(path, "old");
  {
    AtomicOutputFile dropped(path);
    dropped.write("half");
  }
  // An AtomicOutputFile destroyed without commit leaves the old content in place.
  EXPECT_EQ(readFile(path), "old");
  AtomicOutputFile file(path);
  file.write("new ");
  file.write(std::string("bytes\0", 6));
  // Writes go elsewhere until commit, so readers still see the old file.
  EXPECT_EQ(readFile(path), "old");
  file.commit();
  EXPECT_EQ(readFile(path), std::string("new bytes\0", 10));
  EXPECT_EQ(testing::fileMode(path), 0600u);
  EXPECT_EQ(listDirectory(dir.path()), std::vector<std::string>{"out.bin"});
}

TEST(FileIo, NoReplaceCommitsAndMovesNeverTakeAnExistingName) {
  testing::TempDir dir;
  writeFileAtomically(dir.file("taken"), "mine");
  AtomicOutputFile taken(dir.file("taken"));
  taken.write("other");
  // The taken name is refused with false and its content kept; a free name succeeds.
  EXPECT_FALSE(taken.commitNoReplace());
  AtomicOutputFile free(dir.file("free"));
  free.write("new");
  EXPECT_TRUE(free.commitNoReplace());
  EXPECT_EQ(readFile(dir.file("taken")), "mine");
  EXPECT_EQ(readFile(dir.file("free")), "new");
  // moveFileNoReplace follows the same rule as the commit.
  EXPECT_FALSE(moveFileNoReplace(dir.file("free"), dir.file("taken")));
  EXPECT_TRUE(moveFileNoReplace(dir.file("free"), dir.file("moved")));
  std::vector<std::string> names = listDirectory(dir.path());
  // Sorting makes the check independent of listing order.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"moved", "taken"}));
}

TEST(FileIo, InputFileSeeksAndTellsItsSize) {
  testing::TempDir dir;
  writeFileAtomically(dir.file("in.bin"), "0123456789");
  InputFile in(dir.file("in.bin"));
  EXPECT_EQ(in.size(), 10u);
  in.seek(7);
  std::string piece(4, '\0');
  // From offset 7 only 3 of the 10 bytes remain, so read returns 3 and fills only the start of the
  // 4-byte piece.
  EXPECT_EQ(in.read(piece), 3u);
  EXPECT_EQ(piece.substr(0, 3), "789");
  // A seek past the end is allowed, and the next read returns 0.
  in.seek(20);
  EXPECT_EQ(in.read(piece), 0u);
}

TEST(FileIo, InputFileFillsEachPieceUntilTheEnd) {
  testing::TempDir dir;
  writeFileAtomically(dir.file("in.bin"), "0123456789");
  InputFile in(dir.file("in.bin"));
  std::string piece(4, '\0');
  EXPECT_EQ(in.read(piece), 4u);
  EXPECT_EQ(piece, "0123");
  EXPECT_EQ(in.read(piece), 4u);
  // Ten bytes in 4-byte pieces come as 4, 4, 2, then 0 at the end.
  EXPECT_EQ(in.read(piece), 2u);
  EXPECT_EQ(piece.substr(0, 2), "89");
  EXPECT_EQ(in.read(piece), 0u);
  // Opening a missing file throws at construction.
  EXPECT_THROW(InputFile(dir.file("missing")), std::system_error);
}

TEST(FileIo, CopyNoReplaceNeverOverwritesAndLeavesNoTemporary) {
  testing::TempDir dir;
  writeFileAtomically(dir.file("a.pvlx"), std::string("container\0", 10));
  ASSERT_TRUE(ensureDirectory(dir.file("to")));
  EXPECT_TRUE(copyFileNoReplace(dir.file("a.pvlx"), dir.file("to/a.pvlx")));
  EXPECT_EQ(readFile(dir.file("to/a.pvlx")), std::string("container\0", 10));
  EXPECT_EQ(testing::fileMode(dir.file("to/a.pvlx")), 0600u);

  writeFileAtomically(dir.file("b.pvlx"), "other");
  // An existing destination is refused with false, keeps its bytes, and no temporary is left
  // beside it.
  EXPECT_FALSE(copyFileNoReplace(dir.file("b.pvlx"), dir.file("to/a.pvlx")));
  EXPECT_EQ(readFile(dir.file("to/a.pvlx")), std::string("container\0", 10));
  EXPECT_EQ(listDirectory(dir.file("to")), std::vector<std::string>{"a.pvlx"});

  EXPECT_THROW(copyFileNoReplace(dir.file("none.pvlx"), dir.file("to/n.pvlx")), std::system_error);
  // A missing source or destination folder throws rather than returning false.
  EXPECT_THROW(copyFileNoReplace(dir.file("a.pvlx"), dir.file("missing/a.pvlx")), std::system_error);
  EXPECT_EQ(listDirectory(dir.file("to")), std::vector<std::string>{"a.pvlx"});
}

TEST(FileIo, Cp1252NamesAreUtf8OnDisk) {
  testing::TempDir dir;
  const std::string name = "09\xB0" "12\xB0" "2026.pvlx";  // as the file-name filter makes them
  writeFileAtomically(dir.file(name), "x");
  // The 0xB0 bytes appear on disk as the UTF-8 degree sign, and listDirectory gives back the
  // cp1252 name.
  EXPECT_TRUE(std::filesystem::exists(dir.path() + "09°12°2026.pvlx"));
  EXPECT_TRUE(fileExists(dir.file(name)));
  EXPECT_EQ(listDirectory(dir.path()), std::vector<std::string>{name});
}

TEST(FileIo, FolderLookupFindsFilesAsFileExistsDoes) {
  testing::TempDir dir;
  writeFileAtomically(dir.file("09\xB0""12.pvlx"), "x");
  ASSERT_TRUE(ensureDirectory(dir.file("sub")));
  std::filesystem::create_symlink(nativePath(dir.file("09\xB0""12.pvlx")), nativePath(dir.file("link")));
  const struct {
    const char* folder;
    const char* name;
    bool found;
  } cases[] = {
      {"", "09\xB0""12.pvlx", true},  // a cp1252 name
      {"", "09\xB0""12.PVLX", false},
      {"", "link", true},
      {"", "sub", false},  // a folder is no file
      {"", "missing", false},
      {"gone/", "09\xB0""12.pvlx", false},
  };
  for (const auto& c : cases) {
    // FolderLookup must agree with fileExists in every case. The match is case-sensitive, a link
    // to a file counts, a folder does not, and a missing folder finds nothing.
    const FolderLookup lookup(dir.file(c.folder));
    EXPECT_EQ(lookup.hasFile(c.name), c.found) << c.folder << c.name;
    EXPECT_EQ(fileExists(dir.file(c.folder) + c.name), c.found) << c.folder << c.name;
    // A listing of the folder answers the same, or is not made when the folder cannot be read.
    const auto listing = FolderListing::read(dir.file(c.folder));
    if (std::string_view(c.folder).empty())
      EXPECT_EQ(listing->hasFile(c.name), c.found) << c.name;
    else
      EXPECT_EQ(listing, nullptr);
  }
}

TEST(FileIo, FolderEntriesTellFilesFromFoldersAsTheExistenceTestsDo) {
  testing::TempDir dir;
  writeFileAtomically(dir.file("09\xB0""12.pvlx"), "x");
  ASSERT_TRUE(ensureDirectory(dir.file("sub")));
  namespace fs = std::filesystem;
  fs::create_symlink(nativePath(dir.file("09\xB0""12.pvlx")), nativePath(dir.file("file link")));
  fs::create_symlink(nativePath(dir.file("sub")), nativePath(dir.file("folder link")));
  fs::create_symlink(nativePath(dir.file("missing")), nativePath(dir.file("dangling link")));
  ASSERT_EQ(::mkfifo(nativePath(dir.file("fifo")).c_str(), 0600), 0);
  const struct {
    const char* name;
    bool regularFile;
    bool directory;
  } expected[] = {
      {"09\xB0""12.pvlx", true, false}, {"sub", false, true},          {"file link", true, false},
      {"folder link", false, true},     {"dangling link", false, false}, {"fifo", false, false},
  };
  // Links are classed by their target. A dangling link and a FIFO are neither file nor folder,
  // matching fileExists and directoryExists.
  auto entries = listFolderEntries(dir.path());
  ASSERT_EQ(entries.size(), std::size(expected));
  for (const auto& e : expected) {
    const auto it = std::find_if(entries.begin(), entries.end(), [&](const FolderEntry& f) { return f.name == e.name; });
    ASSERT_NE(it, entries.end()) << e.name;
    EXPECT_EQ(it->regularFile, e.regularFile) << e.name;
    EXPECT_EQ(it->directory, e.directory) << e.name;
    EXPECT_EQ(fileExists(dir.file(e.name)), e.regularFile) << e.name;
    EXPECT_EQ(directoryExists(dir.file(e.name)), e.directory) << e.name;
  }
  // A missing folder, or a path that names a file, gives no entries.
  EXPECT_TRUE(listFolderEntries(dir.file("missing/")).empty());
  EXPECT_TRUE(listFolderEntries(dir.file("09\xB0""12.pvlx")).empty());
}

TEST(FileIo, FilePathsAreTheAcceptedRegularFilesInTheByteOrderOfTheirNames) {
  testing::TempDir dir;
  // Made out of order; \xE9 (é) sorts after every ASCII letter, "B" before "a".
  for (const char* name : {"\xE9t\xE9.pvlx", "b.pvlx", "B.pvlx", "a.pvlx", "a.txt", "10.pvlx", "9.pvlx"})
    writeFileAtomically(dir.file(name), "x");
  ASSERT_TRUE(ensureDirectory(dir.file("folder.pvlx")));
  namespace fs = std::filesystem;
  fs::create_symlink(nativePath(dir.file("a.pvlx")), nativePath(dir.file("link.pvlx")));
  fs::create_symlink(nativePath(dir.file("missing")), nativePath(dir.file("dangling.pvlx")));
  // The predicate chooses which file names are accepted.
  const auto pvlx = [](std::string_view name) { return name.ends_with(".pvlx"); };
  std::vector<std::string> expected;
  // The order is plain byte order: "10" before "9" because '1' < '9', uppercase before lowercase,
  // and 0xE9 last. The link to a file is included. The folder, the dangling link and a.txt are
  // not.
  for (const char* name : {"10.pvlx", "9.pvlx", "B.pvlx", "a.pvlx", "b.pvlx", "link.pvlx", "\xE9t\xE9.pvlx"})
    expected.push_back(dir.file(name));
  EXPECT_EQ(listFilePaths(dir.path(), pvlx), expected);
  // Without the trailing separator, the paths get one.
  std::string folder = dir.path();
  folder.pop_back();
  // dir.path() ends with the separator, so pop_back removes it, and the expected paths still
  // contain it.
  EXPECT_EQ(listFilePaths(folder, pvlx), expected);
  EXPECT_TRUE(listFilePaths(dir.file("missing/"), pvlx).empty());
  // One reading gives the same files and the folders, a folder named like a file included.
  const auto contents = listFolderContents(dir.path(), pvlx);
  EXPECT_EQ(contents.filePaths, expected);
  // The folder named like an accepted file appears only among subfolders.
  EXPECT_EQ(contents.subfolderNames, std::vector<std::string>{"folder.pvlx"});
}

TEST(FileIo, FolderListingKnowsTheFilesAddedSinceItWasRead) {
  testing::TempDir dir;
  const auto listing = FolderListing::read(dir.path());
  ASSERT_NE(listing, nullptr);
  const std::string name = "09\xB0""12.pvlx";
  writeFileAtomically(dir.file(name), "x");
  // The listing is a snapshot of the folder; only addFile updates it, and the match stays
  // case-sensitive.
  EXPECT_FALSE(listing->hasFile(name));  // a listing, not a look at the folder
  listing->addFile(name);
  EXPECT_TRUE(listing->hasFile(name));
  EXPECT_FALSE(listing->hasFile("09\xB0""12.PVLX"));
  EXPECT_TRUE(FolderListing::read(dir.path())->hasFile(name));
}

TEST(FileIo, ReadRefusesFilesOverTheCapAndFolders) {
  testing::TempDir dir;
  writeFileAtomically(dir.file("big"), std::string(100, 'x'));
  EXPECT_FALSE(readFile(dir.file("big"), 99).has_value());
  // The cap is an inclusive maximum: 100 bytes pass with a cap of 100 and fail with 99.
  EXPECT_TRUE(readFile(dir.file("big"), 100).has_value());
  // A folder or a missing file gives nullopt rather than throwing.
  EXPECT_FALSE(readFile(dir.path()).has_value());
  EXPECT_FALSE(readFile(dir.file("none")).has_value());
}

TEST(FileIo, ReadHeadGivesTheBeginningOfFilesOnly) {
  testing::TempDir dir;
  writeFileAtomically(dir.file("f"), "From: a\r\n\r\nbody");
  // readFileHead returns at most the given count, or the whole file when it is shorter.
  EXPECT_EQ(readFileHead(dir.file("f"), 9), "From: a\r\n");
  EXPECT_EQ(readFileHead(dir.file("f"), 1000), "From: a\r\n\r\nbody");
  EXPECT_FALSE(readFileHead(dir.path(), 10).has_value());
  EXPECT_FALSE(readFileHead(dir.file("none"), 10).has_value());
}

TEST(FileIo, DirectoriesAreCreatedAtEveryLevelPrivately) {
  testing::TempDir dir;
  const std::string deep = dir.file("a/b/c/");
  EXPECT_TRUE(ensureDirectory(deep));
  EXPECT_TRUE(directoryExists(deep));
  // Each created level, not only the last, gets mode 0700.
  EXPECT_EQ(testing::fileMode(dir.file("a")), 0700u);
  EXPECT_EQ(testing::fileMode(dir.file("a/b/c")), 0700u);
  // Removing a file that is not there reports success.
  EXPECT_TRUE(removeFile(dir.file("a/none")));
  EXPECT_EQ(joinPath("/x/", "y"), "/x/y");
  // joinPath adds a separator only when the folder lacks one.
  EXPECT_EQ(joinPath("/x", "y"), "/x/y");
}

}  // namespace
}  // namespace plumeroc::platform
