/*
 * Checks the list of user folders, each a tab name and a directory name. addUserFolder and
 * changeUserFolder return an optional refusal text and leave the list unchanged when they refuse.
 * saveUserFolders and loadUserFolders keep the list in an INI file with one numbered section per
 * folder, the names scrambled with the folders key.
 */
#include "config/user_folders.h"

#include <gtest/gtest.h>

#include "config/config_texts.h"
#include "config/scramble.h"
#include "platform/file_io.h"
#include "platform/ini_file.h"
#include "support/temp_dir.h"

namespace plumeroc::config {
namespace {

// The folders key from the default set, used both to save and to load.
const std::string kKey = ScrambleKeys::defaults().folders;

TEST(UserFolders, AddingRefusesEmptyReservedAndTakenNames) {
  const AccountList accounts{{"pop.free.fr", "110", "jean", "", false, "N", MailProtocol::Pop3, false, true}};
  UserFolderList folders{{"Factures", "Factures"}};
  struct Case {
    std::string dirName;
    std::optional<std::string_view> refusal;
  } const cases[] = {
      {"", texts::kFolderNameMissing},
      {"favoris", texts::kFolderExists},
      {"ARCHIVE", texts::kFolderExists},
      {"FACTURES", texts::kFolderExists},
      {"popRfreeRfrJEAN", texts::kFolderExists},  // an account's folder
      {"Voyages", std::nullopt},
  };
  // Each case works on a fresh copy, so a name accepted in one case does not count as taken in a
  // later one.
  for (const auto& c : cases) {
    auto copy = folders;
    EXPECT_EQ(addUserFolder(copy, accounts, {"Tab", c.dirName}), c.refusal) << c.dirName;
    // A refused name leaves the one folder, and an accepted one appends a second.
    EXPECT_EQ(copy.size(), c.refusal ? 1u : 2u);
  }
}

TEST(UserFolders, ChangingSkipsTheDuplicateCheck) {
  UserFolderList folders{{"A", "A"}, {"B", "B"}};
  // Folder 1 takes the name A, which folder 0 already uses, and this is accepted: changing does
  // not run the duplicate check that adding does.
  EXPECT_FALSE(changeUserFolder(folders, 1, {"B2", "A"}));
  EXPECT_EQ(folders[1].dirName, "A");
  // An empty directory name is still refused when changing.
  EXPECT_EQ(changeUserFolder(folders, 1, {"B2", ""}), texts::kFolderNameMissing);
  removeUserFolder(folders, 0);
  EXPECT_EQ(folders.size(), 1u);
  // The space and the ! both become underscores.
  EXPECT_EQ(cleanFolderDirName("Mes mails!"), "Mes_mails_");
}

TEST(UserFolders, SavingKeepsStaleSectionsWhichLoadingIgnores) {
  testing::TempDir dir;
  const std::string path = dir.file("dossier.ini");
  saveUserFolders(path, kKey, {{"Un", "un"}, {"Deux \xE9t\xE9", "deux"}});
  // The second save writes only section 0, and section 1 from the first save stays in the file.
  saveUserFolders(path, kKey, {{"Seul", "seul"}});
  const auto ini = platform::IniFile::load(path);
  EXPECT_TRUE(ini.hasSection("1"));  // not deleted before the save
  // Names are stored scrambled, so readString returns the scrambled form.
  EXPECT_EQ(ini.readString("0", "nom"), scramble("Seul", kKey));
  // Section 1 is still in the file, yet only one folder comes back.
  const auto back = loadUserFolders(path, kKey);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].tabName, "Seul");
  EXPECT_EQ(back[0].dirName, "seul");
  // A missing file gives an empty list.
  EXPECT_TRUE(loadUserFolders(dir.file("none.ini"), kKey).empty());
}

}  // namespace
}  // namespace plumeroc::config
