// The IMAP client against the test Dovecot: the folder and message operations of an IMAP account.
#include <gtest/gtest.h>

#include <algorithm>

#include "net/imap_client.h"
#include "net/net_error.h"
#include "net/server_test_support.h"

namespace plumeroc::net {
namespace {

// Builds IMAP options whose connection settings come from trustingAuthority(), the same TLS
// settings the other server tests use, so the three tests here connect over TLS to the test
// server.
ImapOptions trusting() {
  ImapOptions options;
  options.connection = trustingAuthority();
  return options;
}

// Puts a CR before every LF, so a sample message written with bare LF can be compared with what
// the server returns. For example, "a\nb\n" becomes "a\r\nb\r\n". A CR already in the input is
// kept, and another one is still added before the LF.
std::string crlf(const std::string& lf) {
  std::string out;
  for (char c : lf) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// Sorts the folder names, so the comparisons below hold whatever order the server lists the
// folders in.
std::vector<std::string> names(const std::vector<ImapFolder>& folders) {
  std::vector<std::string> out;
  for (const auto& f : folders) out.push_back(f.name);
  std::sort(out.begin(), out.end());
  return out;
}

TEST(ImapServer, FoldersAreCreatedRenamedAndDeleted) {
  const auto user = servers().addUser("imapdir");
  ImapClient client(trusting());
  client.connect(account(user, "localhost", servers().imap));
  EXPECT_TRUE(client.isTls());
  client.create("Archives");
  client.create("Archives/2004");
  client.create("Caf&AOk-");
  auto folders = client.list();
  EXPECT_EQ(names(folders), (std::vector<std::string>{"Archives", "Archives/2004", "Caf&AOk-", "INBOX"}));
  // folders[0] is the first folder in the server's order, not the sorted one. The check expects
  // that folder to report "/" as its hierarchy delimiter.
  EXPECT_EQ(folders[0].delimiter, "/");
  client.rename("Archives/2004", "Archives/2005");
  client.remove("Caf&AOk-");
  EXPECT_EQ(names(client.list()), (std::vector<std::string>{"Archives", "Archives/2005", "INBOX"}));
  // Removing a folder that does not exist throws NetError, yet the session stays open, as the next
  // check shows.
  EXPECT_THROW(client.remove("Nowhere"), NetError);
  EXPECT_TRUE(client.connected());
  client.logout();
}

TEST(ImapServer, MessagesAreFetchedCopiedAndExpunged) {
  const auto user = servers().addUser("imapmsg");
  servers().seed(user, {sampleMessage(1), sampleMessage(2, 50), sampleMessage(3)});
  ImapClient client(trusting());
  client.connect(account(user, "localhost", servers().imap));
  EXPECT_EQ(client.select("INBOX").exists, 3u);

  // Message 2 as the server stores it, with CR LF line ends. The header, size and full-fetch
  // checks below compare against it.
  const std::string second = crlf(sampleMessage(2, 50));
  const auto headers = client.fetchHeaders(1, 3);
  ASSERT_EQ(headers.size(), 3u);
  EXPECT_EQ(headers[1].number, 2u);
  // The header block runs up to and including the first empty line, so the +4 keeps the "\r\n\r\n"
  // that closes it.
  EXPECT_EQ(headers[1].data, second.substr(0, second.find("\r\n\r\n") + 4));
  EXPECT_EQ(client.fetchHeader(2), headers[1].data);
  EXPECT_EQ(client.fetchSize(2), second.size());
  std::uint64_t progress = 0;
  // The callback's last value must equal the whole message size, so it reports a running byte
  // count that ends at the message length.
  EXPECT_EQ(client.fetchMessage(2, [&](std::uint64_t n) { progress = n; }), second);
  EXPECT_EQ(progress, second.size());

  const auto uids = client.uidSearchAll();
  ASSERT_EQ(uids.size(), 3u);
  EXPECT_EQ(client.fetchMessageByUid(uids[2]), crlf(sampleMessage(3)));
  EXPECT_EQ(client.fetchSizeByUid(uids[0]), crlf(sampleMessage(1)).size());
  EXPECT_EQ(client.fetchHeaderByUid(uids[1]), headers[1].data);
  // A UID past every existing one throws NetError rather than returning an empty message.
  EXPECT_THROW(client.fetchMessageByUid(uids[2] + 100), NetError);

  // Moving 1 and 3: copy, flag, expunge.
  client.create("Corbeille");
  client.copy({1, 3}, "Corbeille");
  client.markDeleted({1, 3});
  client.expunge();
  EXPECT_EQ(client.select("INBOX").exists, 1u);
  // After the expunge, the old message 2 is the only message left and is renumbered 1, so fetching
  // message 1 returns the second sample.
  EXPECT_EQ(client.fetchMessage(1), second);
  EXPECT_EQ(client.select("Corbeille").exists, 2u);
  client.logout();
}

TEST(ImapServer, ImplicitTlsAndWrongPassword) {
  const auto user = servers().addUser("imaps");
  MailServer server = account(user, "localhost", servers().imaps);
  // With implicitTls the session starts in TLS on the imaps port. The secure flag requires TLS as
  // well.
  server.implicitTls = true;
  server.secure = true;
  ImapClient client(trusting());
  client.connect(server);
  EXPECT_TRUE(client.isTls());
  client.logout();
  // The same client connects again after logout, this time with a bad password. The failure must
  // be of the Authentication kind, not a generic error.
  server.password = "wrong";
  try {
    client.connect(server);
    FAIL();
  } catch (const NetError& e) {
    EXPECT_EQ(e.kind(), NetErrorKind::Authentication);
  }
}

}  // namespace
}  // namespace plumeroc::net
