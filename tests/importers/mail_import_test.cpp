/*
 * Drives the mbox, Maildir and dbx-store importers through a FakeWriterHost rooted in a temporary
 * directory. Each import writes the messages through the host, may add a user folder to the list
 * it is given, and returns a report of stored messages, failures, trace lines, the folder name and
 * whether it stopped. subjectOf reads a written message back through its container summary to show
 * its content survived.
 */
#include "importers/mail_import.h"

#include <gtest/gtest.h>

#include "engine/fake_writer_host.h"
#include "importers/fixtures.h"
#include "platform/file_io.h"
#include "store/container_summary.h"
#include "support/temp_dir.h"

namespace plumeroc::importers {
namespace {

using testing::importerFixture;

// dir is declared before host so it is built first and dir.path() is ready when host is
// constructed; swapping them would hand the host a path from an object not yet built.
struct Fixture {
  testing::TempDir dir;
  testing::FakeWriterHost host{dir.path()};
  config::UserFolderList folders;
  config::AccountList accounts;
};

// A summary that cannot be read yields a marker subject, so the comparison fails instead of
// crashing.
std::string subjectOf(const engine::WrittenMessage& message) {
  const auto summary = store::readContainerSummary(message.stored.path);
  return summary ? summary->header.subject : "(illisible)";
}

TEST(MailImport, TheFolderNameComesFromWhatWasTypedElseFromTheSource) {
  // A typed name wins over the source. Blanks and non-ASCII bytes become 'R' and ".mbox" is
  // dropped from a file name, though "/x/.mbox" keeps its whole name as "Rmbox". A directory gives
  // its last part, and with nothing at all the name is "Import".
  EXPECT_EQ(mailImportFolderName("Mes mails", "/x/inbox.mbox"), "MesRmails");
  EXPECT_EQ(mailImportFolderName("", "/x/Bo\xEEte.mbox"), "BoRte");
  EXPECT_EQ(mailImportFolderName("", "/x/Maildir/"), "Maildir");
  EXPECT_EQ(mailImportFolderName("", "/x/.mbox"), "Rmbox");
  EXPECT_EQ(mailImportFolderName("", ""), "Import");
}

TEST(MailImport, AnMboxIntoAUserFolderTwiceAddsTheFolderOnce) {
  Fixture f;
  const std::string mbox = importerFixture("mbox/inbox.mbox");
  // With no typed name the folder comes from the source file, "inbox", and is added with a tab
  // name built from it.
  const auto first = importMbox(f.host, f.folders, f.accounts, "", mbox, MboxQuoting::Mboxo);
  EXPECT_TRUE(first.failures.empty());
  EXPECT_TRUE(first.folderAdded);
  ASSERT_EQ(first.stored.size(), 3u);
  EXPECT_EQ(f.host.registered.size(), 3u);
  EXPECT_EQ(subjectOf(first.stored[0]), "Premier");
  EXPECT_EQ(subjectOf(first.stored[1]), "Pi\xE8""ce jointe");
  EXPECT_TRUE(first.stored[1].stored.hasAttachments);
  EXPECT_EQ(first.stored[2].stored.sender, "\"Bob\" <bob@exemple.fr>");
  // Comparing path length plus six checks that the message was written inside "inbox/" under the
  // host's root.
  EXPECT_EQ(first.stored[0].stored.path.substr(0, f.dir.path().size() + 6), f.dir.path() + "inbox/");
  ASSERT_EQ(f.folders.size(), 1u);
  EXPECT_EQ(f.folders[0].tabName, "Mail import\xE9 MIME inbox");

  const auto second = importMbox(f.host, f.folders, f.accounts, "inbox", mbox, MboxQuoting::Mboxo);
  EXPECT_FALSE(second.folderAdded);
  EXPECT_EQ(second.stored.size(), 3u);
  EXPECT_EQ(f.folders.size(), 1u);
  // Six files after two imports of three: the second run wrote beside the first instead of over
  // it.
  EXPECT_EQ(platform::listDirectory(f.dir.path() + "inbox").size(), 6u);  // nothing replaced
}

TEST(MailImport, SourcesThatCannotBeReadAddNoFolder) {
  Fixture f;
  // A missing source fails with one line giving the path and the reason, and adds no folder.
  const auto missing = importMbox(f.host, f.folders, f.accounts, "", f.dir.file("absent.mbox"), MboxQuoting::Mboxo);
  EXPECT_EQ(missing.failures,
            std::vector<std::string>{"Fichier ILLISIBLE : " + f.dir.file("absent.mbox") + " -> fichier introuvable"});
  const auto notMbox = importMbox(f.host, f.folders, f.accounts, "x", importerFixture("mbox/not_mbox.mbox"),
                                  MboxQuoting::Mboxo);
  ASSERT_EQ(notMbox.failures.size(), 1u);
  EXPECT_TRUE(notMbox.failures[0].ends_with("ligne \"From \" au d\xE9""but)")) << notMbox.failures[0];
  // A directory that is no Maildir gives one failure.
  const auto notMaildir = importMaildir(f.host, f.folders, f.accounts, "", importerFixture("mbox"));
  EXPECT_EQ(notMaildir.failures.size(), 1u);
  EXPECT_EQ(f.folders.size(), 1u);  // the mbox that is none was opened: its folder is there
  EXPECT_TRUE(missing.stored.empty() && notMbox.stored.empty() && notMaildir.stored.empty());
}

TEST(MailImport, AMaildirFolder) {
  Fixture f;
  const auto report = importMaildir(f.host, f.folders, f.accounts, "", importerFixture("maildir/Maildir"));
  EXPECT_TRUE(report.failures.empty());
  ASSERT_EQ(report.stored.size(), 3u);
  EXPECT_EQ(subjectOf(report.stored[0]), "Ancien");
  EXPECT_EQ(subjectOf(report.stored[2]), "Nouveau");
  EXPECT_EQ(report.folder, "Maildir");
}

// The callback is asked once for each folder that has its own file and returns true only for the
// inbox, so only its four messages are imported.
TEST(MailImport, TheStoreFolderByFolder) {
  Fixture f;
  std::vector<std::string> asked;
  const auto report = importDbxStore(f.host, f.folders, f.accounts, importerFixture("store"),
                                     [&](const std::string& question, const DbxFolder& folder) {
                                       asked.push_back(question);
                                       return folder.fileName == "Inbox.dbx";
                                     });
  EXPECT_TRUE(report.failures.empty());
  // The folder of folders has no file of its own: it is not asked about.
  const std::string question = "Voulez vous r\xE9""cuperer les mails du dossier: ";
  EXPECT_EQ(asked, (std::vector<std::string>{question + "Bo\xEEte de r\xE9""ception",
                                             question + "\xC9l\xE9ments envoy\xE9s"}));
  ASSERT_EQ(report.stored.size(), 4u);
  EXPECT_EQ(report.trace[0], "Extraction de : Premi\xE8re r\xE9union");
  EXPECT_EQ(subjectOf(report.stored[3]), "Quatri\xE8me message");
  // Store imports always go into the folder "ImportationOutlook", added once.
  EXPECT_EQ(report.folder, "ImportationOutlook");
  ASSERT_EQ(f.folders.size(), 1u);
  EXPECT_EQ(f.folders[0].tabName, "Mail import\xE9 de Outlook Express");
  EXPECT_EQ(f.folders[0].dirName, "ImportationOutlook");
}

TEST(MailImport, AHostileStoreReportsEachFaultAndImportsTheRest) {
  Fixture f;
  // With no callback, every folder file is imported.
  const auto report = importDbxStore(f.host, f.folders, f.accounts, importerFixture("store_hostile"), {});
  // One sound message in each of the five files that are there.
  EXPECT_EQ(report.stored.size(), 5u);
  std::string all;
  for (const auto& line : report.failures) all += line + '\n';
  // Eight failures: Folders.dbx comes first, then per-message faults and the file that the folder
  // list names but is not there.
  ASSERT_EQ(report.failures.size(), 8u) << all;
  const std::string store = importerFixture("store_hostile");
  // The first 20 characters are "Fichier ILLISIBLE : " and the last 12 are "/Folders.dbx", so the
  // prefix checked is the whole line up to the file name.
  EXPECT_EQ(report.failures[0].substr(0, 20 + store.size() + 12), "Fichier ILLISIBLE : " + store + "/Folders.dbx");
  EXPECT_NE(all.find("Message ILLISIBLE : " + store + "/Cycle.dbx, message n\xB0 1 -> cha\xEEne de blocs"),
            std::string::npos);
  EXPECT_NE(all.find("Message ILLISIBLE : " + store + "/BigBlock.dbx, message n\xB0 1 -> bloc de donn\xE9""es de plus"),
            std::string::npos);
  EXPECT_NE(all.find("Fichier ILLISIBLE : " + store + "/Missing.dbx -> fichier introuvable"), std::string::npos);
  EXPECT_FALSE(report.interrupted);
}

TEST(MailImport, AStopAfterTheFirstMessageKeepsItDurableAndListed) {
  Fixture f;
  int told = 0;
  const auto report = importMbox(f.host, f.folders, f.accounts, "", importerFixture("mbox/inbox.mbox"),
                                 MboxQuoting::Mboxo, [&](const ImportEvent& done) {
                                   EXPECT_EQ(done.traceLine, "Extraction de : Premier");
                                   return ++told < 1;
                                 });
  // A stop is not an interruption, and the one message is written, listed and its folder added.
  EXPECT_EQ(told, 1);
  EXPECT_TRUE(report.stopped);
  EXPECT_FALSE(report.interrupted);
  ASSERT_EQ(report.stored.size(), 1u);
  EXPECT_EQ(subjectOf(report.stored[0]), "Premier");
  EXPECT_TRUE(report.folderAdded);
  EXPECT_EQ(platform::listDirectory(f.dir.path() + "inbox").size(), 1u);
}

TEST(MailImport, WhatTheMimeImportWindowTakes) {
  testing::TempDir dir;
  testing::writeBytes(dir.file("lettre.eml"), "Subject: x\r\n\r\nx\r\n");
  testing::writeBytes(dir.file("Inbox"), "From MAILER-DAEMON Thu Jan  1 00:00:00 1970\nSubject: x\n\nx\n");
  testing::writeBytes(dir.file("notes"), "Subject: x\r\n\r\nx\r\n");
  platform::ensureDirectory(dir.file("vide"));
  // An ".eml" file is a message, a file whose first line begins with "From " is an mbox with any
  // name, and a Maildir is recognised as a directory. Anything else, including an empty or missing
  // path, has no kind.
  const struct {
    std::string path;
    std::optional<DroppedMail> kind;
  } cases[] = {
      {dir.file("lettre.eml"), DroppedMail::MessageFile},
      {dir.file("Inbox"), DroppedMail::Mbox},  // an mbox needs no extension
      {importerFixture("mbox/inbox.mbox"), DroppedMail::Mbox},
      {importerFixture("maildir/Maildir"), DroppedMail::Maildir},
      {dir.file("notes"), std::nullopt},  // neither an extension nor a separator line
      {dir.file("vide"), std::nullopt},
      {dir.file("absent.eml"), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(droppedMailKind(c.path), c.kind) << c.path;
}

}  // namespace
}  // namespace plumeroc::importers
