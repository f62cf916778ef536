// The POP3 client against scripted servers: what it sends, and what it does with answers a real
// server would not give.
#include "net/pop3_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "net/net_error.h"
#include "net/pop3_reader.h"
#include "net/support/fake_server.h"

namespace plumeroc::net {
namespace {

using testing::FakeServer;
using Steps = std::vector<FakeServer::Step>;

// Sets only the read time-out; the rest stays at the defaults. The default of 5000 ms keeps a
// script that stalls from holding up the run for long.
Pop3Options quickOptions(int readTimeoutMs = 5000) {
  Pop3Options options;
  options.connection.readTimeoutMs = readTimeoutMs;
  return options;
}

// Copies the lines out of the message buffer into owning strings, so plain vector equality can
// compare them.
std::vector<std::string> strings(const MessageLines& lines) { return {lines.begin(), lines.end()}; }

MailServer at(const FakeServer& server, bool secure = false) {
  MailServer s;
  s.host = "127.0.0.1";
  s.port = server.port();
  s.user = "jean";
  s.password = "s3cret";
  s.secure = secure;
  return s;
}

// Greeting, CAPA with the given capabilities, USER, PASS.
Steps login(const std::string& capabilities) {
  // Each capability must end in CR LF, because the closing "." follows it directly. An empty
  // string gives a CAPA answer with no capabilities.
  return {FakeServer::send("+OK POP3 ready\r\n"), FakeServer::expect("CAPA"),
          FakeServer::send("+OK\r\n" + capabilities + ".\r\n"), FakeServer::expect("USER jean"),
          FakeServer::send("+OK\r\n"), FakeServer::expect("PASS s3cret"), FakeServer::send("+OK logged in\r\n")};
}

// Takes the first script by value, so it can be extended and returned without touching the
// caller's copy.
Steps operator+(Steps a, const Steps& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Runs f and returns the kind of the NetError it throws. If nothing is thrown, it records a test
// failure and returns Protocol only so that a value comes back.
template <class F>
NetErrorKind errorKind(F&& f) {
  try {
    f();
  } catch (const NetError& e) {
    return e.kind();
  }
  ADD_FAILURE() << "no error";
  return NetErrorKind::Protocol;
}

TEST(Pop3Reader, MultiLineAnswersAreUnstuffedAndBounded) {
  // Reads of 3 bytes split lines and terminators across reads. The first answer stops at the first
  // ".\r\n", with "..leading dot" unstuffed. The second gives "", "x" and "last". The "+OK" left
  // over shows that the reader consumed exactly up to each terminator.
  MemoryChannel channel("line one\r\n..leading dot\r\n.\r\n\r\n.x\r\nlast\r\n.\r\n+OK\r\n", 3);
  std::vector<std::string> lines;
  readPop3MultiLine(channel, 100, 1000, [&](std::string_view l) { lines.emplace_back(l); });
  EXPECT_EQ(lines, (std::vector<std::string>{"line one", ".leading dot"}));
  lines.clear();
  readPop3MultiLine(channel, 100, 1000, [&](std::string_view l) { lines.emplace_back(l); });
  EXPECT_EQ(lines, (std::vector<std::string>{"", "x", "last"}));
  EXPECT_TRUE(readPop3Reply(channel, 100).ok);

  MemoryChannel big(std::string(3000, 'a') + "\r\n.\r\n");
  // A single 3000-byte line goes past the 1000 bound even with the other bound raised to 100'000,
  // and is refused as TooLarge.
  EXPECT_EQ(errorKind([&] { readPop3MultiLine(big, 100'000, 1000, [](std::string_view) {}); }), NetErrorKind::TooLarge);
}

TEST(Pop3Reader, OnlyCrLfDotCrLfEndsAnAnswer) {
  struct Case {
    std::string wire;
    std::vector<std::string> lines;
  };
  for (const auto& c : std::vector<Case>{
           // A message with lone LFs: the "." between them is its text, not the end.
           {"ligne\n.\nsuite\r\n.\r\n", {"ligne", ".", "suite"}},
           {"ligne\r\n.\nsuite\r\n..\r\n.\r\n", {"ligne", "", "suite", "."}},
           // The server stuffs only after CR LF: after a lone LF the dots are the message's own.
           {"a\n..b\r\n..c\r\n.\r\n", {"a", "..b", ".c"}},
           {".\r\n", {}},
       }) {
    // Reads of 1 byte and of 4096 bytes must give the same lines, whether or not a terminator is
    // split across reads. In the second case, the "." after CR LF loses its stuffing dot even
    // though a bare LF ends it, which gives "". The ".." then gives ".".
    for (const std::size_t chunk : {1, 4096}) {
      MemoryChannel channel(c.wire + "+OK\r\n", chunk);
      std::vector<std::string> lines;
      readPop3MultiLine(channel, 100, 1000, [&](std::string_view l) { lines.emplace_back(l); });
      EXPECT_EQ(lines, c.lines) << c.wire;
      EXPECT_TRUE(readPop3Reply(channel, 100).ok) << c.wire;
    }
  }
}

TEST(Pop3Client, CheckOfAnAccountSendsTheExpectedCommands) {
  // Without PIPELINING each command waits for its answer. Each header is a TOP n 0, and
  // messageSize(2) sends a separate "LIST 2".
  FakeServer server(login("USER\r\nUIDL\r\n") +
                    Steps{FakeServer::expect("STAT"), FakeServer::send("+OK 2 320\r\n"), FakeServer::expect("LIST"),
                          FakeServer::send("+OK\r\n1 120\r\n2 200\r\n.\r\n"), FakeServer::expect("TOP 1 0"),
                          FakeServer::send("+OK\r\nSubject: un\r\n\r\n.\r\n"), FakeServer::expect("TOP 2 0"),
                          FakeServer::send("-ERR no such message\r\n"), FakeServer::expect("LIST 2"),
                          FakeServer::send("+OK 2 200\r\n"), FakeServer::expect("UIDL"),
                          FakeServer::send("+OK\r\n1 abc\r\n2 def\r\n.\r\n"), FakeServer::expect("QUIT"),
                          FakeServer::send("+OK bye\r\n")});
  Pop3Client client(quickOptions());
  client.connect(at(server));
  EXPECT_FALSE(client.pipelining());
  EXPECT_FALSE(client.isTls());
  const auto stat = client.stat();
  EXPECT_EQ(stat.count, 2u);
  EXPECT_EQ(stat.size, 320u);
  const auto listing = client.list();
  ASSERT_EQ(listing.size(), 2u);
  EXPECT_EQ(listing[1].size, 200u);
  std::vector<Pop3Message> headers;
  client.headers({1, 2}, [&](Pop3Message& m) { headers.push_back(m); });
  ASSERT_EQ(headers.size(), 2u);
  EXPECT_TRUE(headers[0].ok);
  EXPECT_EQ(strings(headers[0].lines), (std::vector<std::string>{"Subject: un", ""}));
  // A -ERR for one message does not stop headers(). That entry comes back with ok false and the
  // server's text, without the "-ERR " prefix.
  EXPECT_FALSE(headers[1].ok);
  EXPECT_EQ(headers[1].error, "no such message");
  EXPECT_EQ(client.messageSize(2), 200u);
  const auto uids = client.uidl();
  ASSERT_EQ(uids.size(), 2u);
  EXPECT_EQ(uids[1].uid, "def");
  client.quit();
  server.finish();
  // finish() waits for the script to end. An empty failure() means every expected command arrived,
  // in order.
  EXPECT_EQ(server.failure(), "");
}

TEST(Pop3Client, PipeliningSendsTheCommandsOfARunAhead) {
  // The server reads all three RETR before answering any: a client that waited for each answer
  // would hang here until its time-out.
  FakeServer server(login("PIPELINING\r\n") +
                    Steps{FakeServer::skip(4),
                          FakeServer::send("+OK\r\nSubject: a\r\n\r\n..dot\r\n.\r\n-ERR gone\r\n+OK\r\nb\r\n.\r\n+OK\r\n"),
                          FakeServer::skip(3), FakeServer::send("+OK\r\n+OK\r\n+OK\r\n"), FakeServer::expect("QUIT"),
                          FakeServer::send("+OK\r\n")});
  Pop3Client client(quickOptions());
  client.connect(at(server));
  EXPECT_TRUE(client.pipelining());
  std::vector<Pop3Message> messages;
  client.retrieveMany({1, 2, 3}, [&](Pop3Message& m) { messages.push_back(m); });
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(strings(messages[0].lines), (std::vector<std::string>{"Subject: a", "", ".dot"}));
  EXPECT_FALSE(messages[1].ok);
  EXPECT_EQ(strings(messages[2].lines), (std::vector<std::string>{"b"}));
  // removeMany returns one string per number, empty when the deletion was accepted.
  EXPECT_EQ(client.removeMany({1, 2, 3}), (std::vector<std::string>{"", "", ""}));
  client.quit();
  server.finish();
  EXPECT_EQ(server.failure(), "");
  const auto sent = server.received();
  // Indexes 0 to 2 are CAPA, USER and PASS, so the run starts at 3 and ends with the NOOP sent
  // after the last RETR.
  EXPECT_EQ(std::vector<std::string>(sent.begin() + 3, sent.begin() + 7),
            (std::vector<std::string>{"RETR 1", "RETR 2", "RETR 3", "NOOP"}));
}

TEST(Pop3Client, ListedSizesAreOnlyAHintForTheMessageBuffers) {
  // Message 1 is longer than listed, message 2 claims far more than any buffer reserves ahead:
  // both come whole and exact, and the first buffer's views survive the second's growth.
  FakeServer server(login("") +
                    Steps{FakeServer::expect("LIST"), FakeServer::send("+OK\r\n1 3\r\n2 99999999999\r\n.\r\n"),
                          FakeServer::expect("RETR 1"),
                          FakeServer::send("+OK\r\nSubject: plus long que pr\xE9vu\r\n\r\n..\r\n" +
                                           std::string(5000, 'x') + "\r\n\r\n.\r\n"),
                          FakeServer::expect("RETR 2"), FakeServer::send("+OK\r\ncourt\r\n.\r\n"),
                          FakeServer::expect("NOOP"), FakeServer::send("+OK\r\n"), FakeServer::expect("QUIT"),
                          FakeServer::send("+OK\r\n")});
  Pop3Client client(quickOptions());
  client.connect(at(server));
  ASSERT_EQ(client.list().size(), 2u);
  std::vector<Pop3Message> messages;
  // The messages are moved out of the callback, and the first one's lines must still read
  // correctly after the second has been filled.
  client.retrieveMany({1, 2}, [&](Pop3Message& m) { messages.push_back(std::move(m)); });
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(strings(messages[0].lines),
            (std::vector<std::string>{"Subject: plus long que pr\xE9vu", "", ".", std::string(5000, 'x'), ""}));
  EXPECT_EQ(messages[0].lines.joined(), "Subject: plus long que pr\xE9vu\r\n\r\n.\r\n" + std::string(5000, 'x') + "\r\n\r\n");
  EXPECT_EQ(strings(messages[1].lines), (std::vector<std::string>{"court"}));
  // quit() returns true when the server answers QUIT with +OK.
  EXPECT_TRUE(client.quit());
  server.finish();
  EXPECT_EQ(server.failure(), "");
}

TEST(Pop3Client, AMessageIsHandedOverOnlyOnceTheAnswerAfterItReadsWell) {
  // Bytes after a message's end: the stream is out of step, so that message may be a stump.
  struct Case {
    const char* name;
    Steps script;
    std::vector<std::uint32_t> numbers;
  };
  // In the first case, "en trop" sits where the answer to RETR 2 should start. In the second, it
  // sits after the last message, where the answer to the NOOP is expected. Both are out of step.
  const std::vector<Case> cases = {
      {"pipelined, before the next answer",
       login("PIPELINING\r\n") + Steps{FakeServer::skip(3),
                                        FakeServer::send("+OK\r\nun\r\n.\r\nen trop\r\n+OK\r\ndeux\r\n.\r\n+OK\r\n"),
                                        FakeServer::hold()},
       {1, 2}},
      {"one at a time, after the last message",
       login("") + Steps{FakeServer::expect("RETR 1"), FakeServer::send("+OK\r\nun\r\n.\r\nen trop\r\n"),
                         FakeServer::expect("NOOP"), FakeServer::hold()},
       {1}},
  };
  for (const auto& c : cases) {
    FakeServer server(c.script);
    Pop3Client client(quickOptions());
    client.connect(at(server));
    std::vector<Pop3Message> messages;
    EXPECT_EQ(errorKind([&] { client.retrieveMany(c.numbers, [&](Pop3Message& m) { messages.push_back(m); }); }),
              NetErrorKind::Protocol)
        << c.name;
    // No message reaches the callback, not even message 1, whose own answer was complete.
    EXPECT_TRUE(messages.empty()) << c.name;
    EXPECT_FALSE(client.connected()) << c.name;  // gone without QUIT: the server deletes nothing
    EXPECT_FALSE(client.quit()) << c.name;
    server.finish();
    EXPECT_EQ(server.failure(), "") << c.name;
    // The NOOP is the last line the client sent before it dropped the connection.
    EXPECT_EQ(server.received().back(), "NOOP") << c.name;
  }
}

TEST(Pop3Client, AListingPastItsBoundIsRefusedWithAClearError) {
  struct Case {
    const char* name;
    std::string command, answer;
    std::string error;  // empty: the listing is taken
  };
  // With maxListedMessages set to 3, a listing of 3 entries is taken and one of 4 is refused as
  // TooLarge with this text, for LIST and UIDL alike.
  const std::string tooLong = "Liste des messages du serveur trop longue (plus de 3 messages)";
  for (const auto& c : std::vector<Case>{
           {"LIST at the bound", "LIST", "+OK\r\n1 10\r\n2 10\r\n3 10\r\n.\r\n", ""},
           {"LIST past the bound", "LIST", "+OK\r\n1 10\r\n2 10\r\n3 10\r\n4 10\r\n.\r\n", tooLong},
           {"UIDL past the bound", "UIDL", "+OK\r\n1 a\r\n2 b\r\n3 c\r\n4 d\r\n.\r\n", tooLong},
           {"a unique id of 2000 characters", "UIDL", "+OK\r\n1 " + std::string(2000, 'u') + "\r\n.\r\n",
            "Ligne trop longue re\xE7ue du serveur"},
       }) {
    FakeServer server(login("") + Steps{FakeServer::expect(c.command), FakeServer::send(c.answer), FakeServer::hold()});
    Pop3Options options = quickOptions();
    options.maxListedMessages = 3;
    Pop3Client client(options);
    client.connect(at(server));
    try {
      const std::size_t entries = c.command == "LIST" ? client.list().size() : client.uidl().size();
      EXPECT_EQ(c.error, "") << c.name;
      EXPECT_EQ(entries, 3u) << c.name;
    } catch (const NetError& e) {
      EXPECT_EQ(e.kind(), NetErrorKind::TooLarge) << c.name;
      EXPECT_EQ(e.what(), c.error) << c.name;
    }
  }
}

TEST(Pop3Client, NoPasswordInClearWhenTlsIsRequiredOrRefused) {
  struct Case {
    const char* name;
    std::string capabilities;
    bool secure;
  };
  for (const auto& c : std::vector<Case>{{"secure flag, no TLS offered", "USER\r\n", true},
                                         {"STLS offered, then refused", "STLS\r\nUSER\r\n", false},
                                         {"STLS offered, then refused, secure flag", "STLS\r\n", true}}) {
    // The STLS step is added to the script only when the case offers it, so the script matches
    // what the client is expected to send.
    Steps script = {FakeServer::send("+OK ready\r\n"), FakeServer::expect("CAPA"),
                    FakeServer::send("+OK\r\n" + c.capabilities + ".\r\n")};
    if (c.capabilities.find("STLS") != std::string::npos)
      script = script + Steps{FakeServer::expect("STLS"), FakeServer::send("-ERR TLS not available now\r\n")};
    FakeServer server(script + Steps{FakeServer::hold()});
    Pop3Client client(quickOptions(2000));
    // Every case fails as Tls and leaves the client disconnected. The loop below checks that no
    // USER or PASS line ever reached the server.
    EXPECT_EQ(errorKind([&] { client.connect(at(server, c.secure)); }), NetErrorKind::Tls) << c.name;
    EXPECT_FALSE(client.connected()) << c.name;
    server.finish();
    EXPECT_EQ(server.failure(), "") << c.name;
    for (const auto& line : server.received())
      EXPECT_TRUE(line.rfind("USER", 0) != 0 && line.rfind("PASS", 0) != 0) << c.name << ": " << line;
  }
}

TEST(Pop3Client, RefusedPasswordIsALoginFailure) {
  // The CAPA answer is -ERR, and the client still goes on to USER and PASS.
  FakeServer server({FakeServer::send("+OK ready\r\n"), FakeServer::expect("CAPA"), FakeServer::send("-ERR\r\n"),
                     FakeServer::expect("USER jean"), FakeServer::send("+OK\r\n"), FakeServer::expect("PASS s3cret"),
                     FakeServer::send("-ERR [AUTH] Authentication failed.\r\n"), FakeServer::hold()});
  Pop3Client client(quickOptions());
  try {
    client.connect(at(server));
    FAIL();
  } catch (const NetError& e) {
    EXPECT_EQ(e.kind(), NetErrorKind::Authentication);
    // The check decides "Identification Impossible" on these letters.
    EXPECT_NE(std::string(e.what()).find("LOGIN"), std::string::npos);
    EXPECT_NE(std::string(e.what()).find("Authentication failed."), std::string::npos);
  }
}

// One broken answer: a name for the failure message, the bytes sent after RETR 1, and the error
// kind expected.
struct BrokenAnswer {
  const char* name;
  std::string answer;
  NetErrorKind kind;
};

TEST(Pop3Client, BrokenAnswersFailTheConnectionCleanly) {
  // The 10 MB line (10 << 20 bytes) is larger than the 1 MiB maxLineLength set below. The "binary
  // noise" bytes are never terminated before the server closes, so that case ends as Closed.
  const std::vector<BrokenAnswer> cases = {
      {"cut in the middle of RETR", "+OK\r\nSubject: x\r\n\r\nhalf of the bo", NetErrorKind::Closed},
      {"garbage instead of a status", "HTTP/1.1 400 Bad Request\r\n", NetErrorKind::Protocol},
      {"a line of 10 MB", "+OK\r\n" + std::string(10 << 20, 'x') + "\r\n.\r\n", NetErrorKind::TooLarge},
      {"binary noise", std::string("+OK\r\n\0\xFF\x01\r\n", 9), NetErrorKind::Closed},
  };
  for (const auto& c : cases) {
    FakeServer server(login("") + Steps{FakeServer::expect("RETR 1"), FakeServer::send(c.answer), FakeServer::close()});
    Pop3Options options = quickOptions();
    options.maxLineLength = 1 << 20;
    Pop3Client client(options);
    client.connect(at(server));
    EXPECT_EQ(errorKind([&] { client.retrieve(1); }), c.kind) << c.name;
    // Nothing more is sent on a connection that is out of step.
    EXPECT_FALSE(client.connected()) << c.name;
  }
}

TEST(Pop3Client, SlowServerIsWaitedForAndSilentOneTimesOut) {
  {
    // The greeting comes in pieces. The connect succeeds because the 500 ms read time-out is not
    // reached.
    FakeServer server(Steps{FakeServer::sendSlowly("+OK a slow server\r\n", 5, 20)} +
                      Steps{FakeServer::expect("CAPA"), FakeServer::send("-ERR\r\n"), FakeServer::expect("USER jean"),
                            FakeServer::send("+OK\r\n"), FakeServer::expect("PASS s3cret"), FakeServer::send("+OK\r\n")});
    Pop3Client client(quickOptions(500));
    EXPECT_NO_THROW(client.connect(at(server)));
  }
  // The greeting arrives, but CAPA never gets an answer. The 150 ms read time-out ends the
  // connect, well inside the 3-second bound checked below.
  FakeServer server({FakeServer::send("+OK ready\r\n"), FakeServer::hold()});
  Pop3Client client(quickOptions(150));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(errorKind([&] { client.connect(at(server)); }), NetErrorKind::Timeout);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
}

TEST(Pop3Client, ADrippingServerMeetsTheCommandDeadlineAndASteadyOneDoesNot) {
  const Steps rest = {FakeServer::expect("CAPA"), FakeServer::send("-ERR\r\n"), FakeServer::expect("USER jean"),
                      FakeServer::send("+OK\r\n"), FakeServer::expect("PASS s3cret"), FakeServer::send("+OK\r\n")};
  Pop3Options options = quickOptions(1000);
  options.connection.commandTimeoutMs = 300;
  // A 300 ms command deadline, with a minimum rate of 64 KiB per second that, as the second half
  // shows, lets data flow lengthen that deadline.
  options.connection.minimumBytesPerSecond = 64 * 1024;
  {
    // Never silent for as long as the read time-out, and yet the greeting would take 1.1 s.
    FakeServer server(Steps{FakeServer::sendSlowly("+OK a slow server\r\n", 19, 60)} + rest);
    Pop3Client client(options);
    const auto start = std::chrono::steady_clock::now();
    try {
      client.connect(at(server));
      FAIL();
    } catch (const NetError& e) {
      EXPECT_EQ(e.kind(), NetErrorKind::Timeout);
      EXPECT_STREQ(e.what(), "Le serveur r\xE9pond trop lentement (d\xE9lai de la commande d\xE9pass\xE9)");
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
  }
  // 200 KB over 0.6 s: longer than the deadline alone, but what flows lengthens it.
  std::string body;
  // 200 lines of 1000 'x' plus CR LF make 200400 bytes. retrieve must return all 200 lines, even
  // though sending them takes longer than 300 ms.
  for (int i = 0; i < 200; ++i) body += std::string(1000, 'x') + "\r\n";
  FakeServer server(login("") + Steps{FakeServer::expect("RETR 1"),
                                      FakeServer::sendSlowly("+OK\r\n" + body + ".\r\n", 10, 60),
                                      FakeServer::expect("QUIT"), FakeServer::send("+OK\r\n")});
  Pop3Client client(options);
  client.connect(at(server));
  EXPECT_EQ(client.retrieve(1).size(), 200u);
  EXPECT_TRUE(client.quit());
  server.finish();
  EXPECT_EQ(server.failure(), "");
}

TEST(Pop3Client, CancelFromAnotherThreadEndsABlockedReadAtOnce) {
  FakeServer server({FakeServer::send("+OK ready\r\n"), FakeServer::hold()});
  // A 60-second read time-out, so only cancel() can end the wait inside the 5-second bound.
  Pop3Client client(quickOptions(60000));
  std::thread stopper([&] {
    // Once the client waits for the answer to CAPA.
    while (server.received().empty()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    client.cancel();
  });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(errorKind([&] { client.connect(at(server)); }), NetErrorKind::Cancelled);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  // join() comes after the check, so the stopper thread is always joined before client and server
  // go out of scope.
  stopper.join();
}

}  // namespace
}  // namespace plumeroc::net
