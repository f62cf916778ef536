/*
 * Tests the autostart desktop entry: its path under XDG_CONFIG_HOME, the exact text written with
 * the executable path turned into UTF-8 and a "reduce" argument, which entries count as starting
 * the program, its removal, and the refusal to write when no config folder can be found.
 */
#include "platform/session_start.h"

#include <gtest/gtest.h>

#include "support/scoped_variable.h"
#include "support/temp_dir.h"

namespace plumeroc::platform {
namespace {

using testing::ScopedVariable;

TEST(SessionStart, AnAutostartEntryStartsTheProgramHiddenUntilItIsRemoved) {
  testing::TempDir dir;
  ScopedVariable config("XDG_CONFIG_HOME", dir.file("config"));
  const std::string entryPath = dir.file("config/autostart/plumeroc.desktop");
  EXPECT_EQ(sessionStartEntryPath(), entryPath);
  // No entry yet, so the program does not start with the session.
  EXPECT_FALSE(startsWithSession());

  startWithSession("/home/h\xE9l\xE8ne/mes outils/plumeroc");  // cp1252 in, UTF-8 in the entry
  EXPECT_EQ(testing::readBytes(entryPath),
            "[Desktop Entry]\nType=Application\nName=Plumeroc\n"
            "Exec=\"/home/h\xC3\xA9l\xC3\xA8ne/mes outils/plumeroc\" reduce\n"
            "Terminal=false\nX-GNOME-Autostart-enabled=true\n");
  EXPECT_TRUE(startsWithSession());

  EXPECT_TRUE(stopStartingWithSession());
  EXPECT_FALSE(startsWithSession());
  // The helper reports a mode of 0 here because the entry file is gone.
  EXPECT_EQ(testing::fileMode(entryPath), 0u);
  // Removing an entry that no longer exists still reports success.
  EXPECT_TRUE(stopStartingWithSession());  // nothing left to remove
}

TEST(SessionStart, AnEntrySwitchedOffOrEmptyDoesNotCount) {
  testing::TempDir dir;
  ScopedVariable config("XDG_CONFIG_HOME", dir.file("config"));
  const struct {
    std::string entry;
    bool starts;
  } cases[] = {
      {"[Desktop Entry]\nExec=plumeroc reduce\n", true},
      {"[Desktop Entry]\r\nExec=plumeroc reduce\r\nHidden=true\r\n", false},  // switched off by the desktop
      {"[Desktop Entry]\nExec=\n", false},
      {"[Desktop Entry]\nName=Plumeroc\n", false},
  };
  // An entry counts only with a non-empty Exec and no Hidden=true; CRLF line endings are read like
  // LF.
  for (const auto& c : cases) {
    testing::writeBytes(dir.file("config/autostart/plumeroc.desktop"), c.entry);
    EXPECT_EQ(startsWithSession(), c.starts) << c.entry;
  }
}

TEST(SessionStart, WithoutAnyFolderNothingIsWritten) {
  // With both variables empty no autostart folder can be derived: the check says false and writing
  // throws runtime_error.
  ScopedVariable config("XDG_CONFIG_HOME", "");
  ScopedVariable home("HOME", "");
  EXPECT_FALSE(startsWithSession());
  EXPECT_THROW(startWithSession("/opt/plumeroc/plumeroc"), std::runtime_error);
}

}  // namespace
}  // namespace plumeroc::platform
