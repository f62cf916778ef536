/*
 * Checks installation of a send-by-mail action in several file managers. withThunarAction merges
 * one action, found by its unique-id, into the text of Thunar's uca.xml. installFileManagerActions
 * writes a nautilus script, a nemo action, a KDE service menu and the Thunar entry, and returns
 * the paths it changed. shellCommandPath finds the command those entries run. The fixture points
 * HOME and the XDG folders into a temporary folder, with a shellvlx script that records its
 * arguments in "handed".
 */
#include "platform/file_manager_actions.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "platform/file_io.h"
#include "support/scoped_variable.h"
#include "support/temp_dir.h"

namespace plumeroc::platform {
namespace {

using testing::ScopedVariable;

// The action merged in these tests, identified by unique-id p.
const std::string kOurs = "<action><unique-id>p</unique-id><command>new</command></action>";

TEST(FileManagerActions, ThunarActionsKeepTheUsersOwnAndHoldOursOnce) {
  const std::string own = "<action><unique-id>1-2</unique-id><command>gimp %f</command></action>";
  struct Case {
    std::string before, after;
  } const cases[] = {
      {"", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions>\n" + kOurs + "\n</actions>\n"},
      {"<?xml?>\n<actions>\n" + own + "\n</actions>\n", "<?xml?>\n<actions>\n" + own + "\n" + kOurs + "\n</actions>\n"},
      // Ours from an older installation is replaced where it stands.
      {"<actions>\n<action><unique-id>p</unique-id><command>old</command></action>\n" + own + "\n</actions>\n",
       "<actions>\n" + kOurs + "\n" + own + "\n</actions>\n"},
      {"<?xml?>\n<actions/>\n", "<?xml?>\n<actions>\n" + kOurs + "\n</actions>\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(withThunarAction(c.before, kOurs, "p"), c.after) << c.before;
    // Merging the result again must give it unchanged, so repeated installs never add a second
    // copy.
    EXPECT_EQ(withThunarAction(c.after, kOurs, "p"), c.after) << c.before;
  }
  // Text without an actions element throws rather than being rewritten.
  EXPECT_THROW(withThunarAction("<html>pas un fichier d'actions</html>", kOurs, "p"), std::runtime_error);
}

class InstalledActions : public ::testing::Test {
 protected:
  InstalledActions() {
    for (const char* folder : {"bin", "config/Thunar"}) ensureDirectory(dir.file(folder));
    // Mode 0755 so the installed entries can run it.
    writeFileAtomically(dir.file("bin/shellvlx"), "#!/bin/sh\necho \"$@\" > '" + dir.file("handed") + "'\n", 0755);
  }
  std::string read(const std::string& name) const { return readFile(dir.file(name)).value_or(""); }
  // Returns only the permission bits, or 0 when the file cannot be stat'ed.
  unsigned mode(const std::string& name) const {
    struct stat s {};
    return ::stat(dir.file(name).c_str(), &s) == 0 ? s.st_mode & 0777 : 0;
  }

  ::plumeroc::testing::TempDir dir;
  ScopedVariable home{"HOME", dir.file("home")};
  ScopedVariable data{"XDG_DATA_HOME", dir.file("data")};
  ScopedVariable config{"XDG_CONFIG_HOME", dir.file("config")};
};

TEST_F(InstalledActions, EveryFileManagerGetsTheActionWithTheCommandsPathOnce) {
  const std::string own = "<actions>\n<action><unique-id>1-2</unique-id><command>gimp %f</command></action>\n</actions>\n";
  writeFileAtomically(dir.file("config/Thunar/uca.xml"), own, 0644);
  const std::string command = dir.file("bin/shellvlx");

  const auto written = installFileManagerActions(command);
  // One file for each file manager: four in all.
  EXPECT_EQ(written.size(), 4u);
  const std::string script = "nautilus/scripts/Envoyer par e-mail";
  // The script execs the quoted command with "$@", so every chosen name is passed as one argument.
  EXPECT_NE(read("data/" + script).find("exec '" + command + "' \"$@\"\n"), std::string::npos);
  EXPECT_EQ(mode("data/" + script), 0755u);
  EXPECT_NE(read("data/nemo/actions/plumeroc-send-by-mail.nemo_action").find("\nExec=\"" + command + "\" %F\n"),
            std::string::npos);
  EXPECT_NE(read("data/kio/servicemenus/plumeroc-send-by-mail.desktop").find("\nExec=\"" + command + "\" %F\n"),
            std::string::npos);
  EXPECT_EQ(mode("data/kio/servicemenus/plumeroc-send-by-mail.desktop"), 0755u);
  const std::string uca = read("config/Thunar/uca.xml");
  EXPECT_NE(uca.find("<command>gimp %f</command>"), std::string::npos);
  // The user's own action stays, and ours runs the single-quoted command on the selected files.
  EXPECT_NE(uca.find("<command>'" + command + "' %F</command>"), std::string::npos) << uca;
  EXPECT_NE(uca.find("<name>Envoyer par e-mail</name>"), std::string::npos);

  // The script hands the chosen files on as they are.
  ASSERT_EQ(std::system(("cd '" + dir.path() + "' && './data/" + script + "' 'a b.txt' c.pdf").c_str()), 0);
  EXPECT_EQ(read("handed"), "a b.txt c.pdf\n");

  // Again: nothing to do; a file the user changed is put back.
  EXPECT_TRUE(installFileManagerActions(command).empty());
  EXPECT_EQ(read("config/Thunar/uca.xml"), uca);
  ::chmod(dir.file("data/" + script).c_str(), 0644);
  // Only the script whose mode was changed is rewritten and returned.
  EXPECT_EQ(installFileManagerActions(command), std::vector<std::string>{dir.file("data/" + script)});
}

TEST_F(InstalledActions, AThunarFileThatCannotBeMergedIsLeftAlone) {
  writeFileAtomically(dir.file("config/Thunar/uca.xml"), "<html/>", 0644);
  // An unmergeable uca.xml throws and keeps its content.
  EXPECT_THROW(installFileManagerActions(dir.file("bin/shellvlx")), std::runtime_error);
  EXPECT_EQ(read("config/Thunar/uca.xml"), "<html/>");
}

TEST_F(InstalledActions, TheCommandIsBesideTheProgramElseInPath) {
  ScopedVariable path{"PATH", "relative:" + dir.file("bin")};
  // shellvlx beside the given program is found first.
  EXPECT_EQ(shellCommandPath(dir.file("bin/plumeroc-cli")), dir.file("bin/shellvlx"));
  // Otherwise PATH is searched, and the absolute entry finds it despite the relative one before
  // it.
  EXPECT_EQ(shellCommandPath(dir.file("elsewhere/plumeroc-cli")), dir.file("bin/shellvlx"));
  ScopedVariable nowhere{"PATH", dir.file("empty")};
  // With no shellvlx anywhere, the result is nullopt.
  EXPECT_EQ(shellCommandPath(dir.file("elsewhere/plumeroc-cli")), std::nullopt);
}

}  // namespace
}  // namespace plumeroc::platform
