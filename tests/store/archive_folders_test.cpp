#include "store/archive_folders.h"

#include <gtest/gtest.h>

#include "platform/file_io.h"
#include "support/temp_dir.h"

namespace plumeroc::store {
namespace {

using testing::TempDir;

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
  EXPECT_TRUE(isArchiveRootName(kArchiveRootMarker));
  EXPECT_TRUE(isArchiveRootName(""));
  EXPECT_FALSE(isArchiveComponentName("a/b"));
}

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
  platform::ensureDirectory(dir.file("ARCHIVE/Notes/aTE8P"));  // a message's attachments
  folders = listArchiveFolders(dir.path());
  ASSERT_EQ(folders.size(), 4u);
  EXPECT_EQ(folders[1].name, "Autres");
  EXPECT_EQ(folders[2].name, "Notes");
  EXPECT_EQ(folders[2].messages, 2u);
  EXPECT_EQ(folders[3].name, "Notes/2005");
  EXPECT_EQ(folders[3].depth, 2);
}

TEST(ArchiveFolders, RenameAndRemoveStayInsideTheArchiveAndRefuseWorkingFolderNames) {
  TempDir dir;
  createArchiveFolder(dir.path(), "Notes/2005");
  EXPECT_THROW(createArchiveFolder(dir.path(), "ABCTE8P"), std::invalid_argument);
  EXPECT_THROW(createArchiveFolder(dir.path(), "../x"), std::invalid_argument);
  EXPECT_THROW(renameArchiveFolder(dir.path(), "Notes", "xfi8e"), std::invalid_argument);
  EXPECT_THROW(renameArchiveFolder(dir.path(), "Notes", "../evil"), std::invalid_argument);
  EXPECT_THROW(removeArchiveFolder(dir.path(), std::string(kArchiveRootMarker)), std::invalid_argument);
  EXPECT_EQ(renameArchiveFolder(dir.path(), "Notes/2005", "2006"), "Notes/2006");
  EXPECT_TRUE(platform::directoryExists(dir.file("ARCHIVE/Notes/2006")));
  createArchiveFolder(dir.path(), "Autres");
  EXPECT_THROW(renameArchiveFolder(dir.path(), "Autres", "Notes"), std::runtime_error);  // taken
  EXPECT_THROW(renameArchiveFolder(dir.path(), "Absent", "B"), std::runtime_error);
  removeArchiveFolder(dir.path(), "Notes");
  EXPECT_FALSE(platform::directoryExists(dir.file("ARCHIVE/Notes")));
  EXPECT_EQ(archiveFolderPath(dir.path(), kArchiveRootMarker), dir.file("ARCHIVE/"));
}

}  // namespace
}  // namespace plumeroc::store
