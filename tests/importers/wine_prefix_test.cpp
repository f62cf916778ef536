/*
 * Opens the prefix with WinePrefix::open and checks what it derives from the prefix's registry
 * files and drive folders: expansion of %NAME% variables from the user's environment, mapping of
 * Windows paths to host files without regard to case, the mail store and address book found
 * through the registry, and the default prefix taken from WINEPREFIX.
 */
#include "importers/wine_prefix.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "importers/address_book_import.h"
#include "importers/fixtures.h"
#include "importers/mail_import.h"
#include "platform/file_io.h"
#include "support/temp_dir.h"

namespace plumeroc::importers {
namespace {

using testing::importerFixture;

// open reports problems in the vector and returns an empty optional on failure; the prefix is
// moved out so each test gets its own.
WinePrefix openFixture() {
  std::vector<std::string> problems;
  auto prefix = WinePrefix::open(importerFixture("prefix"), problems);
  EXPECT_TRUE(problems.empty());
  EXPECT_TRUE(prefix);
  return std::move(*prefix);
}

TEST(WinePrefix, ExpandsWithTheUsersEnvironment) {
  const auto prefix = openFixture();
  EXPECT_EQ(prefix.expand("%UserProfile%\\Mail"), "C:\\users\\jean\\Mail");  // from the machine's profile list
  EXPECT_EQ(prefix.expand("%USERNAME%-%appdata%"), "jean-C:\\users\\jean\\Application Data");
  EXPECT_EQ(prefix.expand("%windir%"), "C:\\windows");
  // An unknown variable stays as written while the known one after it is still expanded.
  EXPECT_EQ(prefix.expand("%INCONNU%\\%USERNAME%"), "%INCONNU%\\jean");
  EXPECT_EQ(prefix.expand("100%"), "100%");
  const std::string longValue = "%USERPROFILE%" + std::string(1020, 'x');
  // The expansion would be 1033 characters, past the 1024 limit, so the input comes back
  // unchanged.
  EXPECT_EQ(prefix.expand(longValue), longValue);  // expanded past 1024 characters: left as it is
}

TEST(WinePrefix, FindsWindowsPathsOnDiskWithoutRegardToCase) {
  const auto prefix = openFixture();
  // The result uses the letter case found on disk, not the case asked for.
  EXPECT_EQ(prefix.hostPath("C:\\EUDORA\\Eudora.INI"), importerFixture("prefix/dosdevices/c:/Eudora/eudora.ini"));
  EXPECT_EQ(prefix.hostPath("c:\\Users\\Jean\\..\\jean\\Application Data\\Microsoft"),
            importerFixture("prefix/dosdevices/c:/users/jean/Application Data/microsoft"));
  EXPECT_EQ(prefix.hostPath("C:\\nulle\\part"), std::nullopt);
  EXPECT_EQ(prefix.hostPath("D:\\ailleurs"), std::nullopt);
  EXPECT_EQ(prefix.hostPath("relatif\\chemin"), std::nullopt);
}

TEST(WinePrefix, TheStoreAndTheAddressBookOfItsUser) {
  const auto prefix = openFixture();
  // "Store Root" under the default identity, %UserProfile% in it, spelt in other letter cases.
  const auto store = dbxStoreFolder(prefix);
  ASSERT_TRUE(store);
  EXPECT_TRUE(platform::fileExists(*store + "/Folders.dbx"));
  const auto wab = defaultWabFile(prefix);
  ASSERT_TRUE(wab);
  EXPECT_EQ(wab->substr(wab->size() - 8), "jean.wab");
}

TEST(WinePrefix, TheDefaultPrefixComesFromWineprefixWhenItIsOne) {
  testing::TempDir home;
  // The variable is saved and put back afterwards, so other tests in the same process see it
  // unchanged.
  const char* oldPrefix = std::getenv("WINEPREFIX");
  const std::string saved = oldPrefix ? oldPrefix : "";
  ::setenv("WINEPREFIX", importerFixture("prefix").c_str(), 1);
  EXPECT_EQ(WinePrefix::defaultFolder(), importerFixture("prefix"));
  ::setenv("WINEPREFIX", home.path().c_str(), 1);
  EXPECT_EQ(WinePrefix::defaultFolder(), std::nullopt);  // no user.reg there
  if (oldPrefix)
    ::setenv("WINEPREFIX", saved.c_str(), 1);
  else
    ::unsetenv("WINEPREFIX");
  std::vector<std::string> problems;
  // A folder without user.reg can't be opened as a prefix either.
  EXPECT_FALSE(WinePrefix::open(home.path(), problems));
}

}  // namespace
}  // namespace plumeroc::importers
