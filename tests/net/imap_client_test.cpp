// The IMAP client against scripted servers: what the server must not be able to do to it.
#include "net/imap_client.h"

#include <gtest/gtest.h>

#include "net/net_error.h"
#include "net/support/fake_server.h"

namespace plumeroc::net {
namespace {

using testing::FakeServer;
using Steps = std::vector<FakeServer::Step>;

// A five-second read timeout bounds the wait on a scripted server that stops answering.
ImapOptions quickOptions() {
  ImapOptions options;
  options.connection.readTimeoutMs = 5000;
  return options;
}

// A MailServer pointing at the scripted server, with a fixed user and the given password.
MailServer at(const FakeServer& server, std::string password) {
  MailServer s;
  s.host = "127.0.0.1";
  s.port = server.port();
  s.user = "jean";
  s.password = std::move(password);
  return s;
}

TEST(ImapClient, PasswordThatCannotBeQuotedGoesAsALiteral) {
  // "pass\"w\xE9" holds an 8-bit byte: sent as a literal once the server said "+".
  FakeServer server({FakeServer::send("* OK ready\r\n"), FakeServer::expect("A1 CAPABILITY"),
                     FakeServer::send("* CAPABILITY IMAP4rev1\r\nA1 OK done\r\n"), FakeServer::expect("A2 LOGIN \"jean\" {7}"),
                     FakeServer::send("+ go on\r\n"), FakeServer::expect("pass\"w\xE9"),
                     FakeServer::send("A2 OK [CAPABILITY IMAP4rev1 MOVE] logged in\r\n"),
                     FakeServer::expect("A3 SELECT \"Archives/2004\""),
                     FakeServer::send("* FLAGS (\\Seen)\r\n* 4 EXISTS\r\n* OK [UIDVALIDITY 77] x\r\nA3 OK\r\n"),
                     FakeServer::expect("A4 STORE 1:2,4 +FLAGS (\\Deleted)"), FakeServer::send("A4 OK\r\n"),
                     FakeServer::expect("A5 COPY 3 \"Corbeille\""), FakeServer::send("A5 NO [TRYCREATE] no such folder\r\n"),
                     FakeServer::expect("A6 LOGOUT"), FakeServer::send("* BYE\r\nA6 OK\r\n")});
  ImapClient client(quickOptions());
  client.connect(at(server, "pass\"w\xE9"));
  // The list comes from the LOGIN answer's code, not the earlier CAPABILITY reply, and is
  // uppercased.
  EXPECT_EQ(client.capabilities(), (std::vector<std::string>{"IMAP4REV1", "MOVE"}));
  // The folder name goes quoted; EXISTS and the UIDVALIDITY code fill the returned box.
  const auto box = client.select("Archives/2004");
  EXPECT_EQ(box.exists, 4u);
  EXPECT_EQ(box.uidValidity, 77u);
  // Numbers are sorted and merged into ranges, so 4, 1, 2 is sent as "1:2,4".
  client.markDeleted({4, 1, 2});
  try {
    // A tagged NO becomes a Refused error carrying the server's text.
    client.copy({3}, "Corbeille");
    FAIL();
  } catch (const NetError& e) {
    EXPECT_EQ(e.kind(), NetErrorKind::Refused);
    EXPECT_NE(std::string(e.what()).find("no such folder"), std::string::npos);
  }
  EXPECT_TRUE(client.connected());  // a refusal keeps the session
  client.logout();
  // failure() must be empty once every step up to LOGOUT was met.
  server.finish();
  EXPECT_EQ(server.failure(), "");
}

TEST(ImapClient, AnswerToAnotherTagOrAStrayContinuationBreaksTheSession) {
  // Three ways to break the exchange: a tagged answer with a tag never sent, a continuation no
  // command asked for, and a literal cut short by the close.
  for (const std::string answer : {"A9 OK not yours\r\n", "+ unexpected\r\n", "* 1 FETCH (RFC822 {100}\r\nshort"}) {
    // After a PREAUTH greeting no LOGIN is sent, so the FETCH follows CAPABILITY directly.
    FakeServer server({FakeServer::send("* PREAUTH hello\r\n"), FakeServer::expect("A1 CAPABILITY"),
                       FakeServer::send("A1 OK\r\n"), FakeServer::expect("A2 FETCH 1 (RFC822)"),
                       FakeServer::send(answer), FakeServer::close()});
    ImapClient client(quickOptions());
    client.connect(at(server, "x"));
    EXPECT_THROW(client.fetchMessage(1), NetError) << answer;
    // Each case must throw and leave the client disconnected, since later responses could no
    // longer be matched to commands.
    EXPECT_FALSE(client.connected()) << answer;
  }
}

TEST(ImapClient, RefusedLoginIsALoginFailure) {
  FakeServer server({FakeServer::send("* OK ready\r\n"), FakeServer::expect("A1 CAPABILITY"),
                     FakeServer::send("* CAPABILITY IMAP4rev1\r\nA1 OK\r\n"), FakeServer::expect("A2 LOGIN \"jean\" \"x\""),
                     FakeServer::send("A2 NO [AUTHENTICATIONFAILED] Authentication failed.\r\n"), FakeServer::hold()});
  ImapClient client(quickOptions());
  try {
    client.connect(at(server, "x"));
    FAIL();
  } catch (const NetError& e) {
    EXPECT_EQ(e.kind(), NetErrorKind::Authentication);
    // The message must contain "LOGIN", the word the connection tests keep out of connection
    // failures so that only a refused password carries it.
    EXPECT_NE(std::string(e.what()).find("LOGIN"), std::string::npos);
  }
}

}  // namespace
}  // namespace plumeroc::net

namespace plumeroc::net {
namespace {

TEST(ImapClient, UntaggedAnswersAreBoundedUnlessStreamed) {
  std::string many;
  // Five untagged SEARCH lines against a limit of four kept responses.
  for (int i = 1; i <= 5; ++i) many += "* SEARCH " + std::to_string(i) + "\r\n";
  FakeServer server({FakeServer::send("* PREAUTH hello\r\n"), FakeServer::expect("A1 CAPABILITY"),
                     FakeServer::send("A1 OK\r\n"), FakeServer::expect("A2 UID SEARCH ALL"),
                     FakeServer::send(many + "A2 OK\r\n"), FakeServer::close()});
  ImapOptions options = quickOptions();
  options.limits.maxResponses = 4;
  ImapClient client(options);
  client.connect(at(server, "x"));
  try {
    client.uidSearchAll();
    FAIL();
  } catch (const NetError& e) {
    EXPECT_EQ(e.kind(), NetErrorKind::TooLarge);
  }
  // Passing the limit drops the connection as well as throwing.
  EXPECT_FALSE(client.connected());
}

TEST(ImapClient, AStreamedFetchHandsOverEachMessageWithItsUid) {
  std::string answer;
  for (int i = 1; i <= 6; ++i)
    answer += "* " + std::to_string(i) + " FETCH (UID " + std::to_string(100 + i) + " RFC822.SIZE " + std::to_string(i) + ")\r\n";
  answer += "* 2 FETCH (FLAGS (\\Seen))\r\nA2 OK\r\n";
  FakeServer server({FakeServer::send("* PREAUTH hello\r\n"), FakeServer::expect("A1 CAPABILITY"),
                     FakeServer::send("A1 OK\r\n"), FakeServer::expect("A2 UID FETCH 1:* (UID RFC822.SIZE)"),
                     FakeServer::send(answer), FakeServer::hold()});
  ImapOptions options = quickOptions();
  options.limits.maxResponses = 4;  // more messages than an answer may keep: they are not kept
  ImapClient client(options);
  client.connect(at(server, "x"));
  std::vector<std::uint32_t> uids;
  // The callback runs once per FETCH with its UID; the expected list shows the flags-only FETCH is
  // not handed over, and the four-response limit does not apply when streaming.
  client.uidFetch("1:*", "RFC822.SIZE", [&](std::uint32_t uid, ImapResponse& r) {
    ASSERT_NE(fetchItem(r, "RFC822.SIZE"), nullptr);
    uids.push_back(uid);
  });
  EXPECT_EQ(uids, (std::vector<std::uint32_t>{101, 102, 103, 104, 105, 106}));
}

}  // namespace
}  // namespace plumeroc::net
