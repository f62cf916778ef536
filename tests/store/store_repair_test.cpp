/*
 * Tests `repairStore`, which counts and checks the containers in account, user, favourite and
 * archive folders. Containers that fail to unpack move to QUARANTAINE under the same relative
 * path. Repair also removes component leftovers and working folders, rebuilds a container from a
 * complete set of four component files, and empties the log. It reports user files found where
 * only messages belong. The file also tests the threaded checker `findBrokenContainers` and the
 * listing and removal of everything in the program directory.
 */
#include "store/store_repair.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/file_io.h"
#include "store/container.h"
#include "support/temp_dir.h"

namespace plumeroc::store {
namespace {

using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;

std::string container(std::string_view subject) {
  // A test container is encoded from four parts: info, pack, body and header.
  return encodeContainer({"id\r\n0\r\n00\r\n", "   0\r\n", "body", "Subject: " + std::string(subject) + "\r\n"});
}

TEST(Repair, QuarantinesBrokenContainersRemovesLeftoversAndKeepsForeignFiles) {
  TempDir dir;
  const std::string data = dir.path();
  const std::string good = container("good");
  writeBytes(data + "pop.example.orgjean/ok.pvlx", good);
  // Half of a valid container fails the check.
  writeBytes(data + "pop.example.orgjean/cut.pvlx", good.substr(0, good.size() / 2));
  // A `.pvld` beside a broken container is removed along with it.
  writeBytes(data + "pop.example.orgjean/cut.pvld", "x");
  // An interrupted writer: its working folder and two loose component files.
  writeBytes(data + "pop.example.orgjean/new.mail", "Subject: half\r\n");
  writeBytes(data + "pop.example.orgjean/new.INFO", "id\r\n");
  writeBytes(data + "pop.example.orgjean/newFI8E/part", "x");
  // A reading's leftovers beside their container, and a container cut by a kill.
  writeBytes(data + "ARCHIVE/2026/ok.pvlx", good);
  writeBytes(data + "ARCHIVE/2026/ok.mail", "x");
  writeBytes(data + "ARCHIVE/2026/ok.html", "x");
  writeBytes(data + "ARCHIVE/2026/okTE8P/a.pdf", "x");
  writeBytes(data + "ARCHIVE/2026/b.pvlx.tmp123_4", "x");
  // An empty container is broken too, even in a nested archive folder.
  writeBytes(data + "ARCHIVE/2026/deep/empty.pvlx", "");
  // The four component files of a message without its container become one.
  for (const auto& [ext, bytes] : {std::pair{".info", "id\r\n1\r\n00\r\n"}, {".pack", "   0\r\n"},
                                   {".tmel", "sent body"}, {".mail", "Subject: sent\r\n"}})
    writeBytes(data + "ARCHIVE/ENVOYES/sent" + ext, bytes);
  // The user's own things.
  writeBytes(data + "FAVORIS/notes.txt", "mine");
  writeBytes(data + "mes-dossiers/photos/a.jpg", "mine");
  writeBytes(data + "BOITEENVOI/item.mail", "x");
  writeBytes(data + "BOITEENVOI/item.pack", "x");
  writeBytes(data + "BOITEENVOI/alone.pack", "x");
  writeBytes(data + "BOITEENVOI/itemE8P2/x", "x");
  writeBytes(data + "SPAM/s.pvlx", good);
  writeBytes(dir.file("LOG.OVT"), "old lines");

  std::size_t counted = 0;
  std::vector<std::string> broken;
  // The options are the data directory, the accounts, the user folders, the check switch, one more
  // flag and the log path. The callbacks receive the container count and each broken container.
  const auto report = repairStore({data, {"pop.example.orgjean"}, {"mes-dossiers"}, true, true, dir.file("LOG.OVT")},
                                  {.counted = [&](std::size_t n) { counted = n; },
                                   .broken = [&](const std::string& c, const std::string&) { broken.push_back(c); }});

  EXPECT_EQ(counted, 5u);  // ok, cut, ok, empty, and the reassembled sent message
  std::sort(broken.begin(), broken.end());
  // Only the two broken containers are reported, sorted here because the report order is not
  // fixed.
  EXPECT_EQ(broken, (std::vector<std::string>{data + "ARCHIVE/2026/deep/empty.pvlx", data + "pop.example.orgjean/cut.pvlx"}));
  EXPECT_EQ(readBytes(data + "QUARANTAINE/pop.example.orgjean/cut.pvlx"), good.substr(0, good.size() / 2));
  EXPECT_TRUE(platform::fileExists(data + "QUARANTAINE/ARCHIVE/2026/deep/empty.pvlx"));
  for (const auto* gone : {"pop.example.orgjean/cut.pvlx", "pop.example.orgjean/cut.pvld", "pop.example.orgjean/new.mail",
                           "pop.example.orgjean/new.INFO", "pop.example.orgjean/newFI8E", "ARCHIVE/2026/ok.mail",
                           "ARCHIVE/2026/ok.html", "ARCHIVE/2026/okTE8P", "ARCHIVE/2026/b.pvlx.tmp123_4",
                           "ARCHIVE/ENVOYES/sent.mail", "BOITEENVOI/alone.pack", "BOITEENVOI/itemE8P2", "SPAM"})
    EXPECT_FALSE(platform::fileExists(data + gone) || platform::directoryExists(data + gone)) << gone;
  // The rebuilt `sent.pvlx` unpacks, which shows the four component files became one valid
  // container.
  EXPECT_TRUE(UnpackedImage::unpack(readBytes(data + "ARCHIVE/ENVOYES/sent.pvlx")));
  for (const auto* kept : {"pop.example.orgjean/ok.pvlx", "ARCHIVE/2026/ok.pvlx", "FAVORIS/notes.txt",
                           "mes-dossiers/photos/a.jpg", "BOITEENVOI/item.mail", "BOITEENVOI/item.pack"})
    EXPECT_TRUE(platform::fileExists(data + kept)) << kept;
  // A user's folder inside a user folder is reported as one entry rather than file by file, and
  // outbox files are not reported.
  EXPECT_EQ(report.foreign, (std::vector<std::string>{data + "FAVORIS/notes.txt", data + "mes-dossiers/photos"}));
  // The log is left with zero bytes, not removed.
  EXPECT_EQ(readBytes(dir.file("LOG.OVT")), "");
}

TEST(Repair, WithoutTheCheckContainersAndLooseFilesStay) {
  TempDir dir;
  writeBytes(dir.file("FAVORIS/cut.pvlx"), "broken");
  writeBytes(dir.file("FAVORIS/cut.mail"), "x");
  writeBytes(dir.file("FAVORIS/cutTE8P/x"), "x");
  // With the check switched off, the broken container and its loose `.mail` stay, but the working
  // folder is still removed and no container is counted.
  const auto report = repairStore({dir.path(), {}, {}, false, true, ""});
  EXPECT_TRUE(platform::fileExists(dir.file("FAVORIS/cut.pvlx")));
  EXPECT_TRUE(platform::fileExists(dir.file("FAVORIS/cut.mail")));
  EXPECT_FALSE(platform::directoryExists(dir.file("FAVORIS/cutTE8P")));
  EXPECT_EQ(report.containers, 0u);
}

TEST(Repair, ChecksOnSeveralThreadsAndFindsTheSameBrokenOnes) {
  TempDir dir;
  std::vector<std::string> containers;
  const std::string good = container("x");
  for (int i = 0; i < 600; ++i) {
    containers.push_back(dir.file("c" + std::to_string(i) + ".pvlx"));
    // Every seventh container, i = 0, 7, …, 595, is cut to 20 bytes: 86 broken containers out of
    // 600.
    writeBytes(containers.back(), i % 7 == 0 ? good.substr(0, 20) : good);
  }
  std::size_t last = 0;
  const auto one = findBrokenContainers(containers, 1);
  const auto two = findBrokenContainers(containers, 2, [&](std::size_t checked) { last = checked; });
  EXPECT_EQ(one.size(), 86u);
  // Two threads find the same broken containers in the same order as one, and the progress
  // callback last reports all 600 as checked.
  EXPECT_EQ(two, one);
  EXPECT_EQ(last, 600u);
}

TEST(Repair, EverythingListsTheFoldersOfTheProgramDirectoryAndTheLog) {
  TempDir dir;
  writeBytes(dir.file("jean/conf.ini"), "x");
  writeBytes(dir.file("Defaut/FAVORIS/a.pvlx"), "x");
  writeBytes(dir.file("LOG.OVT"), "x");
  writeBytes(dir.file("other.txt"), "x");
  // Each subfolder of the program directory is listed with a trailing slash, in name order,
  // followed by the log, and other loose files are neither listed nor deleted.
  EXPECT_EQ(everythingToDelete(dir.path(), dir.file("LOG.OVT")),
            (std::vector<std::string>{dir.file("Defaut/"), dir.file("jean/"), dir.file("LOG.OVT")}));
  deleteEverything(dir.path(), dir.file("LOG.OVT"));
  EXPECT_EQ(platform::listDirectory(dir.path()), std::vector<std::string>{"other.txt"});
}

}  // namespace
}  // namespace plumeroc::store
