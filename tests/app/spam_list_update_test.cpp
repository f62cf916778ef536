// The download of updated anti-spam lists against a local HTTP(S) server started by the test:
// the merge and its log, certificate verification, the bounds, a cut download, an unreachable
// server, and a merge whose save fails.
#include "app/spam_list_update.h"

#include <gtest/gtest.h>

#include "filtering/antispam_lists.h"
#include "net/net_error.h"
#include "platform/date_text.h"
#include "platform/file_io.h"
#include "support/list_server.h"
#include "support/temp_dir.h"

namespace plumeroc::app {
namespace {

using Strings = std::vector<std::string>;
using plumeroc::testing::ListServer;
using plumeroc::testing::TempDir;
using plumeroc::testing::writeBytes;

// A folder served with the three list files.
struct Served {
  // The default senders text uses CRLF line ends and holds an empty line. The merge test below
  // expects neither the empty line nor "VIAGRA" to be added.
  explicit Served(std::string senders = "casino@x.org\r\nVIAGRA\r\n\r\nloterie@y.org\r\n",
                  std::string titles = "Gagnez\nPromo\n") {
    writeBytes(dir.file("mail.spam"), senders);
    writeBytes(dir.file("titre.spam"), titles);
    writeBytes(dir.file("texte.spam"), "texte\n");
  }
  TempDir dir;
};

// Sets a 5 s read timeout and uses a CA file only when a test passes one.
net::HttpOptions quick(std::string caFile = {}) {
  net::HttpOptions options;
  options.connection.readTimeoutMs = 5000;
  options.connection.caFile = std::move(caFile);
  return options;
}

// The error of a download that fails, "" when it does not.
std::string downloadError(const std::string& base, const net::HttpOptions& options, net::NetErrorKind* kind = nullptr) {
  // Only a net::NetError is caught; any other exception passes through. When kind is given, it
  // receives the error's kind.
  try {
    downloadSpamLists(base, options, [](std::string_view) {});
  } catch (const net::NetError& e) {
    if (kind) *kind = e.kind();
    return e.what();
  }
  return "";
}

TEST(SpamListUpdate, DownloadsTheThreeFilesAndMergesWhatIsNew) {
  Served served;
  ListServer server(served.dir.path(), false);
  Strings log;
  const auto logLine = [&log](std::string_view line) { log.emplace_back(line); };
  // Each of the three files is downloaded in turn, and each is logged before and after its
  // download.
  const SpamListFiles files = downloadSpamLists(server.base(), quick(), logLine);
  EXPECT_EQ(files.texts, "texte\n");

  TempDir data;
  filtering::AntispamLists lists;
  lists.blockedSenders.assign({"viagra"});  // blocked already, in another case
  lists.whitelist.assign({"ami@x.org"});
  // Four entries are new: casino, loterie, Gagnez and Promo. VIAGRA is not counted, since viagra
  // is already blocked in another case, and the empty line is skipped.
  EXPECT_EQ(mergeSpamLists(lists, data.path(), files, 1796821509, logLine), 4u);
  // New entries end up before the old ones, the last one added first. The log still lists the
  // additions in file order.
  EXPECT_EQ(lists.blockedSenders.items(), (Strings{"loterie@y.org", "casino@x.org", "viagra"}));
  EXPECT_EQ(lists.blockedTitles.items(), (Strings{"Promo", "Gagnez"}));
  // The last log line joins the first ten characters of dateText (the date) and its text from
  // position 11 on (the time).
  EXPECT_EQ(log, (Strings{"T\xE9l\xE9""chargement de la liste d'expediteur bloqu\xE9",
                          "T\xE9l\xE9""chargement OK de la liste d'expediteur bloqu\xE9",
                          "T\xE9l\xE9""chargement de la liste de titre bloqu\xE9",
                          "T\xE9l\xE9""chargement OK de la liste de titre bloqu\xE9",
                          "T\xE9l\xE9""chargement de la liste de texte bloqu\xE9",
                          "T\xE9l\xE9""chargement OK de la liste de texte bloqu\xE9", "Traitement des fichiers",
                          "Ajout de casino@x.org", "Ajout de loterie@y.org", "Ajout de Gagnez", "Ajout de Promo",
                          "Spam M.A.J le " + platform::dateText(1796821509).substr(0, 10) + " \xE0 " +
                              platform::dateText(1796821509).substr(11)}));
  // Reading the saved lists back matches what is in memory, and the whitelist keeps its one entry.
  filtering::AntispamLists saved;
  filtering::loadAntispamLists(data.path(), saved);
  EXPECT_EQ(saved.blockedSenders.items(), lists.blockedSenders.items());
  EXPECT_EQ(saved.blockedTitles.items(), lists.blockedTitles.items());
  EXPECT_EQ(saved.whitelist.items(), Strings{"ami@x.org"});
  // Nothing of the download is left on disk.
  EXPECT_FALSE(platform::fileExists(data.file("mail.spam")));
}

TEST(SpamListUpdate, HttpsIsVerifiedAgainstItsAuthorities) {
  Served served;
  ListServer server(served.dir.path(), true);
  // With the server's own certificate as CA file, the download succeeds. Without it, the error is
  // of kind Certificate.
  EXPECT_EQ(downloadError(server.base(), quick(server.certFile())), "");
  // A certificate nobody vouches for is refused, and no question can accept it here.
  net::NetErrorKind kind{};
  EXPECT_NE(downloadError(server.base(), quick(), &kind), "");
  EXPECT_EQ(kind, net::NetErrorKind::Certificate);
}

TEST(SpamListUpdate, FailuresTable) {
  Served served;
  // The "big/" list is one byte over kMaxSpamListBytes.
  writeBytes(served.dir.file("big/mail.spam"), std::string(kMaxSpamListBytes + 1, 'a'));
  ListServer server(served.dir.path(), false);
  // The second server is stopped after its base is recorded, so that address reaches nothing.
  ListServer gone(served.dir.path(), false);
  const std::string goneBase = gone.base();
  gone.stop();
  struct Case {
    const char* name;
    std::string base;
    net::NetErrorKind kind;
  } const cases[] = {
      {"a list larger than the bound", server.base() + "big/", net::NetErrorKind::TooLarge},
      {"a download cut short", server.base() + "cut/", net::NetErrorKind::Closed},
      {"a server that cannot be reached", goneBase, net::NetErrorKind::Connect},
      {"a missing file", server.base() + "nothing/", net::NetErrorKind::Refused},
      {"not a web address", "ftp://127.0.0.1/", net::NetErrorKind::Protocol},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    net::NetErrorKind kind{};
    EXPECT_NE(downloadError(c.base, quick(), &kind), "");
    EXPECT_EQ(kind, c.kind);
  }
}

TEST(SpamListUpdate, AMergeThatCannotBeSavedChangesNothing) {
  TempDir dir;
  writeBytes(dir.file("file"), "x");
  filtering::AntispamLists lists;
  lists.blockedSenders.assign({"ancien"});
  SpamListFiles files;
  files.senders = "nouveau\n";
  // Because "file" is a plain file, saving under "file/" throws std::system_error. The in-memory
  // lists are left exactly as they were before the merge.
  EXPECT_THROW(mergeSpamLists(lists, dir.file("file/"), files, 0, [](std::string_view) {}), std::system_error);
  EXPECT_EQ(lists.blockedSenders.items(), Strings{"ancien"});
}

}  // namespace
}  // namespace plumeroc::app
