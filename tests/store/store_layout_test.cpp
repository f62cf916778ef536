/*
 * Tests the store layout. A message base name is the filtered date text, a random number below
 * 1000 and a trailing "0". A free base name is sought against the files of a folder or of a
 * listing of it. Startup cleanup removes leftover component files and working folders but never a
 * container, and containers are counted and listed. The `StartupCleanup` fixture creates files by
 * relative path and checks whether files or folders still exist.
 */
#include "store/store_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/file_io.h"
#include "support/temp_dir.h"

namespace plumeroc::store {
namespace {

using testing::TempDir;

// The source fails the test unless it is asked for a number below 1000, and it always returns `n`.
RandomSource fixed(unsigned n) {
  return [n](unsigned bound) {
    EXPECT_EQ(bound, 1000u);
    return n;
  };
}

TEST(BaseName, IsTheFilteredDateTextARandomNumberAndZero) {
  // The number is not padded: 523 gives "...095230" and 7 gives "...0970", each followed by the
  // trailing "0".
  EXPECT_EQ(messageBaseName("09/12/2026 14:05:09", fixed(523)), "09\xB0""12\xB0""2026 14\xB0""05\xB0""095230");
  EXPECT_EQ(messageBaseName("09/12/2026 14:05:09", fixed(7)), "09\xB0""12\xB0""2026 14\xB0""05\xB0""0970");
}

TEST(BaseName, ANewMessageNeverTakesTheNameOfAnotherOne) {
  TempDir dir;
  const std::string taken = messageBaseName("09/12/2026 14:05:09", fixed(523));
  testing::writeBytes(platform::nativePath(dir.file(taken + ".pvlx")), "x");
  unsigned draws = 0;
  // The first draw, 523, is taken by its `.pvlx`, so a second draw is made, and 524 is free.
  const auto name =
      newMessageBaseName(dir.path(), "09/12/2026 14:05:09", [&](unsigned) { return draws++ == 0 ? 523u : 524u; });
  EXPECT_EQ(name, messageBaseName("09/12/2026 14:05:09", fixed(524)));
  // Even a message being written (loose component files) holds its name.
  testing::writeBytes(platform::nativePath(dir.file(*name + ".MAIL")), "x");
  // 524 is now held by its `.MAIL` (an upper-case extension counts), and with every draw stuck on
  // it, the result is number 0, the lowest free one.
  EXPECT_EQ(newMessageBaseName(dir.path(), "09/12/2026 14:05:09", [](unsigned) { return 524u; }),
            messageBaseName("09/12/2026 14:05:09", fixed(0)));
}

TEST(BaseName, AListingOfTheFolderGivesTheSameNames) {
  TempDir dir;
  const std::string date = "09/12/2026 14:05:09";
  for (const unsigned n : {523u, 0u, 1u})
    testing::writeBytes(platform::nativePath(dir.file(messageBaseName(date, fixed(n)) + ".pvlx")), "x");
  // `.INFO` holds number 2, but `.Info` does not hold 3, so 3 is the first free number after 0, 1
  // and 2.
  testing::writeBytes(platform::nativePath(dir.file(messageBaseName(date, fixed(2)) + ".INFO")), "x");
  testing::writeBytes(platform::nativePath(dir.file(messageBaseName(date, fixed(3)) + ".Info")), "x");
  const auto listing = platform::FolderListing::read(dir.path());
  ASSERT_NE(listing, nullptr);
  // Drawn: a taken name, then a free one; always taken: the crowded second's first free number.
  const struct {
    std::vector<unsigned> draws;
    unsigned expected;
  } cases[] = {{{523, 524}, 524}, {{523}, 3}, {{2, 3}, 3}};
  for (const auto& c : cases) {
    const auto source = [&] {
      // Each `source()` call starts a fresh counter, so both overloads see the same draws, and
      // once the draws run out the last one repeats.
      return [&c, i = std::size_t{0}](unsigned) mutable { return c.draws[std::min(i++, c.draws.size() - 1)]; };
    };
    const auto byListing = newMessageBaseName(*listing, date, source());
    EXPECT_EQ(byListing, newMessageBaseName(dir.path(), date, source()));
    EXPECT_EQ(byListing, messageBaseName(date, fixed(c.expected)));
  }
}

// `put` writes a one-byte file at a relative path, and `has` is true for a file or a folder.
class StartupCleanup : public ::testing::Test {
 protected:
  TempDir dir;
  void put(const std::string& relative) { testing::writeBytes(platform::nativePath(dir.file(relative)), "x"); }
  bool has(const std::string& relative) const {
    return platform::fileExists(dir.file(relative)) || platform::directoryExists(dir.file(relative));
  }
};

TEST_F(StartupCleanup, RemovesLeftoversAndNeverAContainer) {
  // Kept: outbox items that have both `.mail` and `.pack`, files with other extensions, anything
  // in a subfolder of FAVORIS, unlisted folders, SPAM, and ARCHIVE files with no container beside
  // them.
  const std::vector<std::string> kept = {
      "BOITEENVOI/item.mail", "BOITEENVOI/item.pack", "BOITEENVOI/other.txt",
      "FAVORIS/m.pvlx", "FAVORIS/note.txt", "FAVORIS/sub/m.mail",
      "dossier1/m.pvlx", "popRexampleRorgbob/m.pvlx", "popRexampleRorgbob/m.PVLX",
      "ARCHIVE/m.tmel", "SPAM/s.mail", "SPAM/s.INFO", "unknown/m.tmel",
      // A folder named like a leftover file, a file named like a leftover folder.
      "FAVORIS/folder.html/a", "dossier1/fileTE8P",
  };
  // Removed: a lone outbox component, working folders whose names end in the leftover suffixes,
  // and component or display files beside a container in favourites, user and account folders.
  const std::vector<std::string> removed = {
      "BOITEENVOI/lone.mail", "BOITEENVOI/lone2.PACK", "BOITEENVOI/xTE8P/a", "BOITEENVOI/xFI8E/a",
      "BOITEENVOI/xE8P2/a", "FAVORIS/m.tmel", "FAVORIS/m.MAIL", "FAVORIS/m.Info", "FAVORIS/m.pack",
      "FAVORIS/m.pvld", "FAVORIS/m.html", "FAVORIS/mTE8P/a.jpg", "FAVORIS/mFI8E/1.txt",
      "dossier1/m.tmel", "dossier1/mFI8E/1.txt", "popRexampleRorgbob/m.info", "popRexampleRorgbob/mTE8P/a",
      "ARCHIVE/xTE8P/a",
  };
  for (const auto& f : kept) put(f);
  for (const auto& f : removed) put(f);
  int steps = 0;
  // The arguments are the data directory, the user folders (including an empty and a ".." entry),
  // the account folders and a progress callback.
  startupCleanup(dir.path(), {"dossier1", "", ".."}, {"popRexampleRorgbob"}, [&] { ++steps; });
  for (const auto& f : kept) EXPECT_TRUE(has(f)) << f;
  for (const auto& f : removed) EXPECT_FALSE(platform::fileExists(dir.file(f))) << f;
  for (const char* d : {"BOITEENVOI/xTE8P", "BOITEENVOI/xE8P2", "FAVORIS/mTE8P", "FAVORIS/mFI8E", "dossier1/mFI8E",
                        "popRexampleRorgbob/mTE8P"})
    EXPECT_FALSE(has(d)) << d;
  // The progress callback must run exactly six times.
  EXPECT_EQ(steps, 2 + 3 + 1);
}

TEST_F(StartupCleanup, ArchiveLosesWhatReadingWindowsLeftAtAnyDepth) {
  // Archived messages opened when the program was killed: display copies, attachment folders and
  // component files beside their container go; a sent copy that never became a container stays.
  const std::vector<std::string> kept = {
      "ARCHIVE/a.pvlx", "ARCHIVE/ENVOYES/s.pvlx", "ARCHIVE/ENVOYES/lone.mail", "ARCHIVE/ENVOYES/lone.pack",
      "ARCHIVE/ENVOYES/lone.tmel", "ARCHIVE/2025/deep/d.pvlx", "ARCHIVE/notes.txt", "ARCHIVE/image.jpg",
  };
  const std::vector<std::string> removed = {
      "ARCHIVE/a.html", "ARCHIVE/a.mail", "ARCHIVE/a.TMEL", "ARCHIVE/a.pack", "ARCHIVE/a.info",
      "ARCHIVE/aTE8P/photo.jpg", "ARCHIVE/ENVOYES/s.html", "ARCHIVE/ENVOYES/s.mail", "ARCHIVE/ENVOYES/sTE8P/x.doc",
      "ARCHIVE/2025/deep/d.html", "ARCHIVE/2025/deep/d.pvld", "ARCHIVE/2025/deep/dTE8P/a", "ARCHIVE/2025/deep/dFI8E/a",
  };
  for (const auto& f : kept) put(f);
  for (const auto& f : removed) put(f);
  startupCleanup(dir.path(), {}, {});
  for (const auto& f : kept) EXPECT_TRUE(has(f)) << f;
  for (const auto& f : removed) EXPECT_FALSE(platform::fileExists(dir.file(f))) << f;
  for (const char* d : {"ARCHIVE/aTE8P", "ARCHIVE/ENVOYES/sTE8P", "ARCHIVE/2025/deep/dTE8P", "ARCHIVE/2025/deep/dFI8E"})
    EXPECT_FALSE(has(d)) << d;
  // Emptying a folder's leftovers does not remove the folder itself.
  EXPECT_TRUE(has("ARCHIVE/2025/deep"));
}

// A data directory with none of the folders is no error, and cleanup creates nothing in it.
TEST_F(StartupCleanup, AnEmptyDataDirectoryIsNoError) {
  startupCleanup(dir.path(), {"dossier1"}, {"acc"});
  EXPECT_TRUE(platform::listDirectory(dir.path()).empty());
}

TEST_F(StartupCleanup, CountsContainersOfAccountsUserFoldersAndFavourites) {
  for (const char* f : {"acc/a.pvlx", "acc/b.PVLX", "acc/c.tmel", "acc/.pvlx", "acc/folder.pvlx/x", "dossier1/a.pvlx",
                        "FAVORIS/a.pvlx", "ARCHIVE/a.pvlx", "SPAM/a.pvlx"})
    put(f);
  // A link to a container counts as the container; a folder named like one does not.
  std::filesystem::create_symlink(platform::nativePath(dir.file("ARCHIVE/a.pvlx")),
                                  platform::nativePath(dir.file("acc/link.pvlx")));
  // The count of 5 is acc's a, b and link containers, dossier1/a and FAVORIS/a. A `.tmel` file, a
  // bare ".pvlx", a folder named like a container, a missing account, ARCHIVE and SPAM are not
  // counted.
  EXPECT_EQ(countStoredMessages(dir.path(), {"acc", "missing"}, {"dossier1"}), 5u);
  // `listContainers` returns full paths, without `acc/.pvlx` or the folder `folder.pvlx`.
  EXPECT_EQ(listContainers(dir.file("acc")), (std::vector<std::string>{dir.file("acc/a.pvlx"), dir.file("acc/b.PVLX"),
                                                                      dir.file("acc/link.pvlx")}));
}

}  // namespace
}  // namespace plumeroc::store
