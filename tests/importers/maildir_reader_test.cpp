/*
 * Checks listMaildir: on a Maildir it returns the message files of cur and new as full paths
 * sorted by name, so cur's come before new's. When a folder holds neither cur nor new it returns
 * no files and a French problem text instead.
 */
#include "importers/maildir_reader.h"

#include <gtest/gtest.h>

#include "importers/fixtures.h"

namespace plumeroc::importers {
namespace {

using testing::importerFixture;

TEST(MaildirReader, NewAndCurInNameOrderWithoutDotFilesOrTmp) {
  const std::string folder = importerFixture("maildir/Maildir");
  const auto listing = listMaildir(folder);
  EXPECT_EQ(listing.problem, "");
  EXPECT_EQ(listing.files, (std::vector<std::string>{folder + "/cur/1700000000.M0P1.fixture:2,S",
                                                     folder + "/cur/1700000001.M1P1.fixture:2,S",
                                                     folder + "/new/1700000002.M2P1.fixture"}));
}

TEST(MaildirReader, AFolderWithoutCurOrNewIsNoMaildir) {
  const auto listing = listMaildir(importerFixture("mbox"));
  EXPECT_TRUE(listing.files.empty());
  EXPECT_EQ(listing.problem, "ce dossier n'est pas un dossier Maildir (ni cur ni new)");
}

}  // namespace
}  // namespace plumeroc::importers
