/*
 * Tests the archive folder tree under the ARCHIVE folder of a data directory. It covers which
 * names are accepted, listing folders depth first with message counts and containers, and
 * creating, renaming, removing and moving folders. Every change goes through the same name rules:
 * an invalid name throws std::invalid_argument, while a missing or taken folder throws
 * std::runtime_error.
 */
#include "store/archive_folders.h"

#include <gtest/gtest.h>

#include "platform/file_io.h"
#include "support/temp_dir.h"

namespace plumeroc::store {
namespace {

using testing::TempDir;

// Refused names include components ending in TE8P in any letter case and "xfi8e", while "TE8Px"
// passes. Also refused are ".", "..", an empty name, a leading, doubled or trailing '/', and any
// backslash.
TEST(ArchiveFolderNames, OnlyNamesInsideTheArchiveThatAreNotWorkingFolders) {
  const struct {
    std::string_view name;
    bool accepted;
  } cases[] = {
      {"Clients", true},       {"Clients/2005", true}, {"Notes 2005", true},  {"ABCTE8P", false},
      {"xfi8e", false},        {"a/ABCte8p", false},   {"..", false},        {"a/../b", false},
      {".", false},            {"/etc", false},        {"a//b", false},      {"a/", false},
      {"a\\b", false},         {"", false},            {"TE8Px", true},
  };
  for (const auto& c : cases) EXPECT_EQ(isArchiveFolderName(c.name), c.accepted) << c.name;
  // The root marker and the empty string both name the root, and a single component may not
  // contain '/'.
  EXPECT_TRUE(isArchiveRootName(kArchiveRootMarker));
  EXPECT_TRUE(isArchiveRootName(""));
  EXPECT_FALSE(isArchiveComponentName("a/b"));
}

// A fresh data directory already lists the root, named "" with 0 messages, before any folder is
// created.
TEST(ArchiveFolders, ANewArchiveHasTheRootOnlyThenFoldersDepthFirstWithTheirCounts) {
  TempDir dir;
  auto folders = listArchiveFolders(dir.path());
  ASSERT_EQ(folders.size(), 1u);
  EXPECT_EQ(folders[0].name, "");
  EXPECT_EQ(folders[0].messages, 0u);
  createArchiveFolder(dir.path(), "Notes");
  createArchiveFolder(dir.path(), "Notes/2005");
  createArchiveFolder(dir.path(), "Autres");
  testing::writeBytes(dir.file("ARCHIVE/Notes/a.pvlx"), "x");
  testing::writeBytes(dir.file("ARCHIVE/Notes/b.pvlx"), "x");
  // A component ending in TE8P holds a message's attachments, so it must stay out of the listing,
  // which keeps 4 entries.
  platform::ensureDirectory(dir.file("ARCHIVE/Notes/aTE8P"));  // a message's attachments
  folders = listArchiveFolders(dir.path());
  // The order is root, then names sorted, each followed by its subfolders: Autres, Notes,
  // Notes/2005. Notes counts only its two .pvlx files.
  ASSERT_EQ(folders.size(), 4u);
  EXPECT_EQ(folders[1].name, "Autres");
  EXPECT_EQ(folders[2].name, "Notes");
  EXPECT_EQ(folders[2].messages, 2u);
  EXPECT_EQ(folders[3].name, "Notes/2005");
  // The depth is the number of components, so Notes/2005 gives 2.
  EXPECT_EQ(folders[3].depth, 2);
  // Without counts no folder has any; with the containers, each folder has its own, in name order.
  for (const auto& folder : listArchiveFolders(dir.path(), false)) EXPECT_EQ(folder.messages, 0u) << folder.name;
  // Contents follow the same folder order and give each folder the full paths of its own
  // containers only, so Notes/2005 has none.
  const auto contents = listArchiveContents(dir.path());
  ASSERT_EQ(contents.size(), 4u);
  EXPECT_EQ(contents[2].folder.name, "Notes");
  EXPECT_EQ(contents[2].containers,
            (std::vector<std::string>{dir.file("ARCHIVE/Notes/a.pvlx"), dir.file("ARCHIVE/Notes/b.pvlx")}));
  EXPECT_TRUE(contents[3].containers.empty());
}

TEST(ArchiveFolders, RenameAndRemoveStayInsideTheArchiveAndRefuseWorkingFolderNames) {
  TempDir dir;
  createArchiveFolder(dir.path(), "Notes/2005");
  // Bad names are refused with std::invalid_argument before anything is touched; the root itself
  // cannot be removed.
  EXPECT_THROW(createArchiveFolder(dir.path(), "ABCTE8P"), std::invalid_argument);
  EXPECT_THROW(createArchiveFolder(dir.path(), "../x"), std::invalid_argument);
  EXPECT_THROW(renameArchiveFolder(dir.path(), "Notes", "xfi8e"), std::invalid_argument);
  EXPECT_THROW(renameArchiveFolder(dir.path(), "Notes", "../evil"), std::invalid_argument);
  EXPECT_THROW(removeArchiveFolder(dir.path(), std::string(kArchiveRootMarker)), std::invalid_argument);
  // The new name is a single component that replaces only the last one, and the full new name is
  // returned.
  EXPECT_EQ(renameArchiveFolder(dir.path(), "Notes/2005", "2006"), "Notes/2006");
  EXPECT_TRUE(platform::directoryExists(dir.file("ARCHIVE/Notes/2006")));
  createArchiveFolder(dir.path(), "Autres");
  // Renaming onto an existing folder or renaming a missing one is a std::runtime_error rather than
  // a name error.
  EXPECT_THROW(renameArchiveFolder(dir.path(), "Autres", "Notes"), std::runtime_error);  // taken
  EXPECT_THROW(renameArchiveFolder(dir.path(), "Absent", "B"), std::runtime_error);
  removeArchiveFolder(dir.path(), "Notes");
  EXPECT_FALSE(platform::directoryExists(dir.file("ARCHIVE/Notes")));
  // The root path ends with a separator.
  EXPECT_EQ(archiveFolderPath(dir.path(), kArchiveRootMarker), dir.file("ARCHIVE/"));
}

// A move carries the folder's whole subtree under the target, and the result is the full new name.
TEST(ArchiveFolders, AFolderMovesWithWhatItHoldsButNeverBelowItselfOrOntoAnother) {
  TempDir dir;
  createArchiveFolder(dir.path(), "Notes/2005");
  createArchiveFolder(dir.path(), "Autres/2005");
  platform::writeFileAtomically(dir.file("ARCHIVE/Notes/2005/m.pvlx"), "x");
  struct Case {
    const char* name;
    const char* target;
    bool refused;
  } const refusals[] = {
      {"Notes", "Notes", true},          // into itself
      {"Notes", "Notes/2005", true},     // below itself
      {"Notes/2005", "Autres", true},    // onto a folder of the same name
      {"Notes/2005", "../x", true},      // outside the archive
      {"Absent", "Autres", true},
  };
  // Each refusal must leave the tree untouched, which is checked through the container inside
  // Notes/2005.
  for (const auto& c : refusals) EXPECT_ANY_THROW(moveArchiveFolder(dir.path(), c.name, c.target)) << c.name;
  EXPECT_TRUE(platform::fileExists(dir.file("ARCHIVE/Notes/2005/m.pvlx")));

  createArchiveFolder(dir.path(), "Notes2");
  // "Notes2" shares the prefix "Notes" but is not below it, so the check for "below itself" must
  // compare whole components.
  EXPECT_EQ(moveArchiveFolder(dir.path(), "Notes", "Notes2"), "Notes2/Notes");  // a name that only starts alike
  EXPECT_TRUE(platform::fileExists(dir.file("ARCHIVE/Notes2/Notes/2005/m.pvlx")));
  // Moving to the root marker leaves just the last component as the name.
  EXPECT_EQ(moveArchiveFolder(dir.path(), "Notes2/Notes/2005", std::string(kArchiveRootMarker)), "2005");
  EXPECT_TRUE(platform::fileExists(dir.file("ARCHIVE/2005/m.pvlx")));
}

}  // namespace
}  // namespace plumeroc::store
