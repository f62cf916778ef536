/*
 * Checks importMimeFiles, which copies each given message file into a user folder named from the
 * folder-name argument, registers it with the host, and adds that folder to the list once.
 * Unreadable files become failure lines in input order and do not stop the files after them.
 */
#include "importers/mime_import.h"

#include <gtest/gtest.h>

#include "engine/fake_writer_host.h"
#include "platform/file_io.h"
#include "support/temp_dir.h"

namespace plumeroc::importers {
namespace {

TEST(MimeImport, FolderNameFollowsTheUserNameFilter) {
  EXPECT_EQ(mimeImportFolderName(""), "Import");
  // The space and the dash each turn into 'R', and a long name is cut to 200 characters.
  EXPECT_EQ(mimeImportFolderName("Mes mails-2026"), "MesRmailsR2026");
  EXPECT_EQ(mimeImportFolderName(std::string(250, 'a')), std::string(200, 'a'));
}

TEST(MimeImport, StoresEachFileAndGoesOnAfterAFailure) {
  testing::TempDir dir;
  testing::FakeWriterHost host(dir.path());
  const std::string good = dir.file("good.eml"), empty = dir.file("empty.eml");
  platform::writeFileAtomically(good, "From: a@b.fr\r\nSubject: bonjour\r\n\r\ntexte\r\n");
  platform::writeFileAtomically(empty, "");
  config::UserFolderList folders;
  const config::AccountList accounts;

  const auto first = importMimeFiles(host, folders, accounts, "", {empty, dir.file("missing.eml"), good});
  EXPECT_EQ(first.failures, (std::vector<std::string>{"Fichier ILLISIBLE : " + empty + " -> fichier vide",
                                                       "Fichier ILLISIBLE : " + dir.file("missing.eml") +
                                                           " -> fichier introuvable"}));
  ASSERT_EQ(first.stored.size(), 1u);
  // The empty name gave the Import folder; the 7 characters compared after the temporary folder's
  // path are those of "Import/".
  EXPECT_EQ(first.stored[0].stored.path.substr(0, dir.path().size() + 7), dir.path() + "Import/");
  EXPECT_TRUE(platform::fileExists(first.stored[0].stored.path));
  EXPECT_EQ(host.registered.size(), 1u);
  ASSERT_EQ(folders.size(), 1u);
  EXPECT_EQ(folders[0].tabName, "Mail import\xE9 MIME Import");

  const auto second = importMimeFiles(host, folders, accounts, "Import", {good});
  EXPECT_FALSE(second.folderAdded);  // the same name twice: one user folder
  EXPECT_EQ(folders.size(), 1u);
  EXPECT_EQ(second.stored.size(), 1u);
}

}  // namespace
}  // namespace plumeroc::importers
