// The SMTP client against scripted servers.
#include "net/smtp_client.h"

#include <gtest/gtest.h>

#include "net/net_error.h"
#include "net/support/fake_server.h"

namespace plumeroc::net {
namespace {

using testing::FakeServer;
using Steps = std::vector<FakeServer::Step>;

// Appends b to a copy of a, so a shared greeting can prefix each test's own steps.
Steps operator+(Steps a, const Steps& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A bounded read timeout, so a client waiting on a script that never answers fails the test
// instead of hanging.
SmtpOptions quickOptions() {
  SmtpOptions options;
  options.connection.readTimeoutMs = 5000;
  return options;
}

// These credentials are the ones the AUTH steps below expect, in their encoded form.
MailServer at(const FakeServer& server) {
  MailServer s;
  s.host = "127.0.0.1";
  s.port = server.port();
  s.user = "jean";
  s.password = "s3cret";
  return s;
}

Steps greeting(const std::string& extensions) {
  return {FakeServer::send("220 mail.example.org ESMTP\r\n"), FakeServer::expect("EHLO [127.0.0.1]"),
          FakeServer::send("250-mail.example.org\r\n" + extensions + "250 8BITMIME\r\n")};
}

// Accepted here are a multiline reply counted line by line, a bare code with no text and an
// LF-only line end. Rejected are a two-digit code, no separator after the code, a code out of
// range, a code that changes inside a multiline reply, and text with no code.
TEST(SmtpReader, RepliesTable) {
  struct Case {
    std::string wire;
    int code;
    std::size_t lines;
  };
  for (const auto& c : std::vector<Case>{{"250 ok\r\n", 250, 1},
                                         {"250-one\r\n250-two\r\n250 three\r\n", 250, 3},
                                         {"354\r\n", 354, 1},
                                         {"221 bye\n", 221, 1}}) {
    MemoryChannel channel(c.wire, 2);
    const auto reply = readSmtpReply(channel);
    EXPECT_EQ(reply.code, c.code) << c.wire;
    EXPECT_EQ(reply.lines.size(), c.lines) << c.wire;
  }
  for (const std::string bad : {"25 short\r\n", "250x\r\n", "650 no\r\n", "250-a\r\n251 b\r\n", "hello\r\n"}) {
    MemoryChannel channel(bad);
    EXPECT_THROW(readSmtpReply(channel), NetError) << bad;
  }
  std::string many;
  for (int i = 0; i < 2000; ++i) many += "250-x\r\n";
  MemoryChannel endless(many);
  // 2000 continuation lines with no final line must throw instead of being gathered without end.
  EXPECT_THROW(readSmtpReply(endless), NetError);
}

TEST(SmtpData, LineEndsAreNormalisedAndDotsStuffed) {
  // LF, CRLF and a lone CR all become CRLF, a missing final line end is added, and each line
  // starting with '.' gets one more '.', before the terminator. Empty input is the terminator
  // alone.
  EXPECT_EQ(smtpDataText("a\nb\r\nc\rd"), "a\r\nb\r\nc\r\nd\r\n.\r\n");
  EXPECT_EQ(smtpDataText(".\n..x\nend.\n"), "..\r\n...x\r\nend.\r\n.\r\n");
  EXPECT_EQ(smtpDataText(""), ".\r\n");
  EXPECT_EQ(smtpDataText("\r\n"), "\r\n.\r\n");
}

TEST(SmtpClient, PipelinedSendWithAuthLoginAndOneRecipientRefused) {
  // PIPELINING is offered, so MAIL, both RCPT and DATA are written before any reply; skip(4) reads
  // them as one batch and the four replies then come back together, in order. A 550 for one
  // recipient does not stop the message. It is listed in result.refused with the recipient exactly
  // as the caller wrote it.
  FakeServer server(greeting("250-PIPELINING\r\n250-AUTH PLAIN LOGIN\r\n") +
                    Steps{FakeServer::expect("AUTH LOGIN"), FakeServer::send("334 VXNlcm5hbWU6\r\n"),
                          FakeServer::expect("amVhbg=="), FakeServer::send("334 UGFzc3dvcmQ6\r\n"),
                          FakeServer::expect("czNjcmV0"), FakeServer::send("235 ok\r\n"),
                          // MAIL, two RCPT and DATA arrive before any answer.
                          FakeServer::skip(4),
                          FakeServer::send("250 ok\r\n250 ok\r\n550 5.1.1 unknown user\r\n354 go on\r\n"),
                          FakeServer::expect("Subject: test"), FakeServer::expect(""), FakeServer::expect("..dot"),
                          FakeServer::expect("."), FakeServer::send("250 queued as 42\r\n"), FakeServer::expect("QUIT"),
                          FakeServer::send("221 bye\r\n")});
  SmtpClient client(quickOptions());
  std::vector<std::string> statuses;
  client.setStatusHandler([&](std::string_view s) { statuses.emplace_back(s); });
  client.connect(at(server), true);
  std::uint64_t sent = 0;
  const auto result = client.send("jean@example.org", {"a@example.org", "<b@example.org>"}, "Subject: test\n\n.dot\n",
                                  [&](std::uint64_t n) { sent = n; });
  ASSERT_EQ(result.refused.size(), 1u);
  EXPECT_EQ(result.refused[0].recipient, "<b@example.org>");
  EXPECT_EQ(result.refused[0].reply, "550 5.1.1 unknown user");
  EXPECT_EQ(result.reply, "250 queued as 42");
  // The progress callback's last value is the size of the dot-stuffed CRLF text, terminator
  // included.
  EXPECT_EQ(sent, std::string("Subject: test\r\n\r\n..dot\r\n.\r\n").size());
  client.quit();
  server.finish();
  EXPECT_EQ(server.failure(), "");
  const auto lines = server.received();
  // Entries 0 to 3 are EHLO, AUTH LOGIN and the two credential lines, so 4 to 7 are the pipelined
  // batch. A recipient already in angle brackets is not bracketed twice.
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 4, lines.begin() + 8),
            (std::vector<std::string>{"MAIL FROM:<jean@example.org>", "RCPT TO:<a@example.org>", "RCPT TO:<b@example.org>",
                                      "DATA"}));
  EXPECT_FALSE(statuses.empty());
}

TEST(SmtpClient, HeloFallbackAuthPlainAndAllRecipientsRefused) {
  // EHLO gets 502, so the client falls back to HELO. HELO announces no extensions, so a connect
  // that must authenticate throws instead of going on without a login. hold keeps the socket open
  // meanwhile.
  FakeServer server({FakeServer::send("220 old server\r\n"), FakeServer::expect("EHLO *"),
                     FakeServer::send("502 what?\r\n"), FakeServer::expect("HELO [127.0.0.1]"),
                     FakeServer::send("250 hello\r\n"), FakeServer::hold()});
  SmtpClient client(quickOptions());
  // HELO announces no AUTH at all: the login cannot happen.
  try {
    client.connect(at(server), true);
    FAIL();
  } catch (const NetError& e) {
    EXPECT_EQ(e.kind(), NetErrorKind::Authentication);
  }

  // Without PIPELINING every command waits for its reply, and AUTH PLAIN sends the credentials on
  // the command line. When every RCPT is refused, the client sends RSET and skips DATA, so the
  // next send starts cleanly with a new MAIL FROM on the same session.
  FakeServer plain(greeting("250-AUTH PLAIN\r\n") +
                   Steps{FakeServer::expect("AUTH PLAIN AGplYW4AczNjcmV0"), FakeServer::send("235 ok\r\n"),
                         FakeServer::expect("MAIL FROM:<jean@example.org>"), FakeServer::send("250 ok\r\n"),
                         FakeServer::expect("RCPT TO:<x@elsewhere.test>"), FakeServer::send("554 relay denied\r\n"),
                         FakeServer::expect("RCPT TO:<y@elsewhere.test>"), FakeServer::send("554 relay denied\r\n"),
                         FakeServer::expect("RSET"), FakeServer::send("250 reset\r\n"),
                         FakeServer::expect("MAIL FROM:<jean@example.org>"), FakeServer::send("250 ok\r\n"),
                         FakeServer::expect("RCPT TO:<z@example.org>"), FakeServer::send("250 ok\r\n"),
                         FakeServer::expect("DATA"), FakeServer::send("354 go\r\n"), FakeServer::expect("body"),
                         FakeServer::expect("."), FakeServer::send("250 ok\r\n")});
  SmtpClient second(quickOptions());
  second.connect(at(plain), true);
  try {
    second.send("jean@example.org", {"x@elsewhere.test", "y@elsewhere.test"}, "body");
    FAIL();
  } catch (const NetError& e) {
    // With no recipient left, send throws Refused and the message carries the server's own reply
    // text.
    EXPECT_EQ(e.kind(), NetErrorKind::Refused);
    EXPECT_NE(std::string(e.what()).find("554 relay denied"), std::string::npos);
  }
  // The session goes on with the next message.
  EXPECT_NO_THROW(second.send("jean@example.org", {"z@example.org"}, "body"));
  plain.finish();
  EXPECT_EQ(plain.failure(), "");
}

TEST(SmtpClient, RefusedStartTlsEndsTheConnectionBeforeAnythingIsSentInClear) {
  // Both with and without authentication, a refused STARTTLS makes connect throw Tls and drop the
  // connection. The transcript stops at STARTTLS, so no AUTH or MAIL follows in clear.
  for (const bool authenticate : {true, false}) {
    FakeServer server(greeting("250-STARTTLS\r\n250-AUTH LOGIN PLAIN\r\n") +
                      Steps{FakeServer::expect("STARTTLS"), FakeServer::send("454 4.7.0 TLS not available\r\n"),
                            FakeServer::hold()});
    SmtpOptions options = quickOptions();
    options.connection.readTimeoutMs = 2000;
    SmtpClient client(options);
    try {
      client.connect(at(server), authenticate);
      FAIL() << authenticate;
    } catch (const NetError& e) {
      EXPECT_EQ(e.kind(), NetErrorKind::Tls) << authenticate;
      EXPECT_NE(std::string(e.what()).find("454 4.7.0 TLS not available"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(client.connected());
    server.finish();
    EXPECT_EQ(server.failure(), "");
    EXPECT_EQ(server.received(), (std::vector<std::string>{"EHLO [127.0.0.1]", "STARTTLS"})) << authenticate;
  }
}

TEST(SmtpClient, AddressWithALineBreakIsRefusedBeforeAnythingIsSent) {
  FakeServer server(greeting("") + Steps{FakeServer::hold()});
  SmtpClient client(quickOptions());
  client.connect(at(server), false);
  // The CRLF in the recipient would inject a second RCPT command. send must throw before writing
  // anything, which leaves only EHLO in the transcript.
  EXPECT_THROW(client.send("jean@example.org", {"a@example.org>\r\nRCPT TO:<victim@example.org"}, "x"), NetError);
  client.disconnect();
  server.finish();
  EXPECT_EQ(server.received().size(), 1u);  // EHLO only
}

TEST(SmtpClient, ConnectionCutDuringDataIsAnError) {
  FakeServer server(greeting("") + Steps{FakeServer::expect("MAIL FROM:*"), FakeServer::send("250 ok\r\n"),
                                         FakeServer::expect("RCPT TO:*"), FakeServer::send("250 ok\r\n"),
                                         FakeServer::expect("DATA"), FakeServer::send("354 go\r\n"),
                                         FakeServer::expect("line 1"), FakeServer::close()});
  SmtpClient client(quickOptions());
  client.connect(at(server), false);
  std::string big;
  // About 2.4 MB of body, so the server's close after the first line lands while the client is
  // still writing. The failed write must come out as kind Closed and leave the client
  // disconnected.
  for (int i = 1; i < 200000; ++i) big += "line " + std::to_string(i) + "\n";
  try {
    client.send("a@example.org", {"b@example.org"}, big);
    FAIL();
  } catch (const NetError& e) {
    EXPECT_EQ(e.kind(), NetErrorKind::Closed);
  }
  EXPECT_FALSE(client.connected());
}

}  // namespace
}  // namespace plumeroc::net
