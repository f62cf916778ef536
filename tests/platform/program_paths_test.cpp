/*
 * Covers how the program derives its folders: the per-user folder name filtered from the logon
 * name, the program directory chosen from environment variables, the owner-only data directory
 * beneath it, and the paths of the current user.
 */
#include "platform/program_paths.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/temp_dir.h"

namespace plumeroc::platform {
namespace {

TEST(ProgramPaths, UserFolderNameFiltersTheLogonName) {
  struct Case {
    std::string logon, expected;
  } const cases[] = {
      {"jean", "jean"},
      {"jean-pierre dupont", "jeanRpierreRdupont"},
      {"h\xE9l\xE8ne", "h\xE9l\xE8ne"},
      {std::string(200, 'a'), std::string(200, 'a')},
      {std::string(201, 'a'), "Defaut"},
      {"", "Defaut"},
  };
  // Space and hyphen become 'R', single-byte accented letters are kept, and an empty name or one
  // longer than 200 bytes falls back to "Defaut".
  for (const auto& c : cases) EXPECT_EQ(userFolderName(c.logon), c.expected) << c.logon.size();
}

// PLUMEROC_HOME wins over XDG_DATA_HOME, which wins over HOME plus .local/share; the plumeroc
// folder is appended except under PLUMEROC_HOME, and every result ends with a slash.
TEST(ProgramPaths, ProgramDirectoryFollowsTheEnvironment) {
  struct Case {
    const char* home;
    const char* xdg;
    const char* plumeroc;
    std::string expected;
  } const cases[] = {
      {"/home/jean", nullptr, "/srv/plumeroc", "/srv/plumeroc/"},
      {"/home/jean", "/data/xdg", nullptr, "/data/xdg/plumeroc/"},
      {"/home/jean", nullptr, nullptr, "/home/jean/.local/share/plumeroc/"},
  };
  // A null value unsets the variable, so a setting from one case cannot carry into the next.
  const auto set = [](const char* name, const char* value) {
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  };
  for (const auto& c : cases) {
    set("HOME", c.home);
    set("XDG_DATA_HOME", c.xdg);
    set("PLUMEROC_HOME", c.plumeroc);
    EXPECT_EQ(programDirectory(), c.expected);
  }
}

TEST(ProgramPaths, DataDirectoryIsCreatedPrivatelyUnderTheProgramDirectory) {
  testing::TempDir dir;
  // programDir already ends with a slash and dataDirectory appends the filtered user folder and a
  // slash, giving prog/jeanRdupont/.
  ProgramPaths p{dir.file("prog/"), "jean dupont", userFolderName("jean dupont"), ""};
  p.dataDir = dataDirectory(p.programDir, p.userFolder);
  EXPECT_EQ(p.dataDir, dir.file("prog/jeanRdupont/"));
  ASSERT_TRUE(ensureDataDirectory(p));
  struct stat st {};
  ASSERT_EQ(::stat(p.dataDir.c_str(), &st), 0);
  // Only the owner may read, write or enter the created folder.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(ProgramPaths, TheCurrentUserHasALogonName) {
  EXPECT_FALSE(logonName().empty());
  const auto p = currentProgramPaths();
  // dataDir is the program directory, then the user folder, then a slash.
  EXPECT_EQ(p.dataDir, p.programDir + p.userFolder + "/");
}

}  // namespace
}  // namespace plumeroc::platform
