// The IMAP operations against scripted servers, for what a real server will not do: a folder whose
// UIDVALIDITY changed since its listing, a message cut in the middle, a server without MOVE or
// UIDPLUS, garbage.
#include <gtest/gtest.h>

#include "engine/imap_job.h"
#include "engine/recording_transfer.h"
#include "engine/transfer_test_support.h"
#include "net/support/fake_server.h"
#include "support/temp_dir.h"

namespace plumeroc::engine {
namespace {

using testing::FakeServer;
using testing::RecordingTransfer;
using Steps = std::vector<FakeServer::Step>;

// Concatenates step lists, so a whole conversation reads as login() + select(...) + step(...) +
// logout(...).
Steps operator+(Steps a, const Steps& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Uses tags A1 and A2, so the job's next command is A3. The capability text decides whether MOVE
// or UIDPLUS is offered.
Steps login(std::string_view capabilities = "IMAP4rev1") {
  return {FakeServer::send("* OK ready\r\n"), FakeServer::expect("A1 CAPABILITY"),
          FakeServer::send("* CAPABILITY " + std::string(capabilities) + "\r\nA1 OK\r\n"),
          FakeServer::expect("A2 LOGIN \"jean\" \"s3cret\""), FakeServer::send("A2 OK logged in\r\n")};
}
// Answers with the EXISTS count and the folder's UIDVALIDITY, which the job compares with the
// value given in its request.
Steps select(int tag, std::string_view folder, std::uint32_t uidValidity, std::uint32_t exists) {
  const std::string t = "A" + std::to_string(tag);
  return {FakeServer::expect(t + " SELECT \"" + std::string(folder) + "\""),
          FakeServer::send("* " + std::to_string(exists) + " EXISTS\r\n* OK [UIDVALIDITY " + std::to_string(uidValidity) +
                           "] x\r\n" + t + " OK [READ-WRITE] done\r\n")};
}
Steps step(std::string expected, std::string answer) {
  return {FakeServer::expect(std::move(expected)), FakeServer::send(std::move(answer))};
}
Steps logout(int tag) {
  const std::string t = "A" + std::to_string(tag);
  return step(t + " LOGOUT", "* BYE\r\n" + t + " OK\r\n");
}

// An IMAP literal is the byte count in braces, CRLF, then the bytes: "abc" becomes "{3}\r\nabc".
std::string literal(const std::string& bytes) { return "{" + std::to_string(bytes.size()) + "}\r\n" + bytes; }

// One IMAP account pointing at the fake server's port. The 5000 ms read time-out is the bound the
// stop test must beat.
TransferInputs inputsAt(const FakeServer& server, const std::string& dataDir) {
  config::Account a;
  a.server = "127.0.0.1";
  a.port = std::to_string(server.port());
  a.user = "jean";
  a.password = "s3cret";
  a.protocol = config::MailProtocol::Imap;
  TransferInputs inputs;
  inputs.dataDir = dataDir;
  inputs.accounts = {a};
  inputs.connection.readTimeoutMs = 5000;
  return inputs;
}

// Builds the job on a fresh headless main thread and serves it until it finishes. The recording
// host fills both host roles of the job.
void runJob(const FakeServer& server, const std::string& dataDir, ImapRequest request, RecordingTransfer& host) {
  platform::HeadlessMainThread main;
  ImapJob job(main, host, host, inputsAt(server, dataDir), std::move(request));
  testing::runUntilFinished(main, job);
}

// The last ImapFailed event, or nothing when the job reported no failure.
std::optional<event::ImapFailed> failure(const RecordingTransfer& host) {
  const auto failures = host.all<event::ImapFailed>();
  if (failures.empty()) return std::nullopt;
  return failures.back();
}

// The request expects UIDVALIDITY 77 while SELECT reports 78. For each of the three operations,
// the job must log out right after SELECT (tag A4) and report FolderChanged with detail "77 ->
// 78".
TEST(ImapJobTranscript, AFolderWhoseUidValidityChangedIsNotTouched) {
  for (const auto operation : {ImapOperation::DeleteMessages, ImapOperation::MoveMessages, ImapOperation::Download}) {
    FakeServer server(login() + select(3, "Archives", 78, 4) + logout(4));
    testing::TempDir dir;
    RecordingTransfer host;
    runJob(server, dir.path(), {operation, 0, "Archives", "Corbeille", 77, {2, 3}}, host);
    server.finish();
    // An empty server failure means the job sent exactly the scripted commands, in order.
    EXPECT_EQ(server.failure(), "");  // no STORE, COPY, FETCH or EXPUNGE was sent
    ASSERT_TRUE(failure(host));
    EXPECT_EQ(failure(host)->reason, ImapFailure::FolderChanged);
    EXPECT_EQ(failure(host)->detail, "77 -> 78");
    EXPECT_TRUE(host.all<event::ImapMessagesRemoved>().empty());
    EXPECT_TRUE(host.all<event::ImapEnded>().back().failed);
  }
}

TEST(ImapJobTranscript, WithoutMoveNorUidplusTheSourceGoesOnlyAfterTheCopyAndOnlyIfNothingElseIsFlagged) {
  // Alone flagged: COPY, flag, then a plain EXPUNGE.
  {
    // The request lists UIDs 7 and 4; they go out sorted as 4,7. After COPY and flagging, SEARCH
    // DELETED returns only 4 and 7, so a plain EXPUNGE cannot remove anything else.
    FakeServer server(login() + select(3, "INBOX", 5, 9) + step("A4 UID SEARCH UID 4,7", "* SEARCH 4 7\r\nA4 OK\r\n") +
                      step("A5 UID COPY 4,7 \"Archives\"", "A5 OK copied\r\n") +
                      step("A6 UID STORE 4,7 +FLAGS.SILENT (\\Deleted)", "A6 OK\r\n") +
                      step("A7 UID SEARCH DELETED", "* SEARCH 4 7\r\nA7 OK\r\n") +
                      step("A8 EXPUNGE", "* 3 EXPUNGE\r\n* 5 EXPUNGE\r\nA8 OK\r\n") + logout(9));
    testing::TempDir dir;
    RecordingTransfer host;
    runJob(server, dir.path(), {ImapOperation::MoveMessages, 0, "INBOX", "Archives", 5, {7, 4}}, host);
    server.finish();
    EXPECT_EQ(server.failure(), "");
    const auto removed = host.all<event::ImapMessagesRemoved>();
    ASSERT_EQ(removed.size(), 1u);
    // Reported in sorted order, whatever order the request gave.
    EXPECT_EQ(removed[0].uids, (std::vector<std::uint32_t>{4, 7}));
    EXPECT_EQ(removed[0].movedTo, "Archives");
  }
  // Another client's message is flagged too: no EXPUNGE, which would remove it.
  {
    // SEARCH DELETED also returns 2, which was not asked for, so the job stops after flagging and
    // logs out with A7. It reports the message as left flagged rather than removed.
    FakeServer server(login() + select(3, "INBOX", 5, 9) + step("A4 UID SEARCH UID 4", "* SEARCH 4\r\nA4 OK\r\n") +
                      step("A5 UID STORE 4 +FLAGS.SILENT (\\Deleted)", "A5 OK\r\n") +
                      step("A6 UID SEARCH DELETED", "* SEARCH 2 4\r\nA6 OK\r\n") + logout(7));
    testing::TempDir dir;
    RecordingTransfer host;
    runJob(server, dir.path(), {ImapOperation::DeleteMessages, 0, "INBOX", {}, 5, {4}}, host);
    server.finish();
    EXPECT_EQ(server.failure(), "");
    EXPECT_TRUE(host.all<event::ImapMessagesRemoved>().empty());
    ASSERT_EQ(host.all<event::ImapMessagesLeftFlagged>().size(), 1u);
  }
  // A refused copy deletes nothing.
  {
    // COPY answered NO: no STORE follows, the next command is LOGOUT with A6, and the failure is
    // Refused.
    FakeServer server(login() + select(3, "INBOX", 5, 9) + step("A4 UID SEARCH UID 4", "* SEARCH 4\r\nA4 OK\r\n") +
                      step("A5 UID COPY 4 \"Plein\"", "A5 NO [OVERQUOTA] full\r\n") + logout(6));
    testing::TempDir dir;
    RecordingTransfer host;
    runJob(server, dir.path(), {ImapOperation::MoveMessages, 0, "INBOX", "Plein", 5, {4}}, host);
    server.finish();
    EXPECT_EQ(server.failure(), "");
    ASSERT_TRUE(failure(host));
    EXPECT_EQ(failure(host)->reason, ImapFailure::Refused);
  }
}

TEST(ImapJobTranscript, MoveAndUidExpungeWhenOffered) {
  {
    // With MOVE offered, no COPY or STORE is sent. SEARCH finds only 4 of the requested 4 and 9,
    // and 9 is reported as gone from the server.
    FakeServer server(login("IMAP4rev1 MOVE") + select(3, "INBOX", 5, 9) +
                      step("A4 UID SEARCH UID 4,9", "* SEARCH 4\r\nA4 OK\r\n") +
                      step("A5 UID MOVE 4 \"Archives\"", "* 2 EXPUNGE\r\nA5 OK\r\n") + logout(6));
    testing::TempDir dir;
    RecordingTransfer host;
    runJob(server, dir.path(), {ImapOperation::MoveMessages, 0, "INBOX", "Archives", 5, {4, 9}}, host);
    server.finish();
    EXPECT_EQ(server.failure(), "");
    ASSERT_EQ(host.all<event::ImapMessagesGone>().size(), 1u);
    EXPECT_EQ(host.all<event::ImapMessagesGone>()[0].uids, std::vector<std::uint32_t>{9});
  }
  {
    // With UIDPLUS, UID EXPUNGE names only UID 4, so no SEARCH DELETED check comes between
    // flagging and expunging.
    FakeServer server(login("IMAP4rev1 UIDPLUS") + select(3, "INBOX", 5, 9) +
                      step("A4 UID SEARCH UID 4", "* SEARCH 4\r\nA4 OK\r\n") +
                      step("A5 UID STORE 4 +FLAGS.SILENT (\\Deleted)", "A5 OK\r\n") +
                      step("A6 UID EXPUNGE 4", "* 2 EXPUNGE\r\nA6 OK\r\n") + logout(7));
    testing::TempDir dir;
    RecordingTransfer host;
    runJob(server, dir.path(), {ImapOperation::DeleteMessages, 0, "INBOX", {}, 5, {4}}, host);
    server.finish();
    EXPECT_EQ(server.failure(), "");
    EXPECT_EQ(host.all<event::ImapMessagesRemoved>().size(), 1u);
  }
}

TEST(ImapJobTranscript, AMessageCutMidwayIsNotStoredAndThoseBeforeItAreDurable) {
  const std::string first = testing::datedMessage(1, "Premier");
  const std::string second = testing::datedMessage(2, "Second", std::string(3000, 'x') + "\n");
  // The second message is announced with its full size, but only its first 200 bytes are sent
  // before the connection closes. The first, complete message must be registered and on disk; the
  // cut one must not be.
  FakeServer server(login() + select(3, "INBOX", 5, 2) + step("A4 UID SEARCH UID 1:2", "* SEARCH 1 2\r\nA4 OK\r\n") +
                    Steps{FakeServer::expect("A5 UID FETCH 1:2 (UID BODY.PEEK[])"),
                          FakeServer::send("* 1 FETCH (UID 1 BODY[] " + literal(first) + ")\r\n* 2 FETCH (UID 2 BODY[] {" +
                                           std::to_string(second.size()) + "}\r\n" + second.substr(0, 200)),
                          FakeServer::close()});
  testing::TempDir dir;
  RecordingTransfer host;
  runJob(server, dir.path(), {ImapOperation::Download, 0, "INBOX", {}, 5, {1, 2}}, host);
  server.finish();
  EXPECT_EQ(server.failure(), "");
  EXPECT_EQ(host.registeredSubjects(), std::vector<std::string>{"Premier"});
  ASSERT_TRUE(failure(host));
  EXPECT_EQ(failure(host)->reason, ImapFailure::SessionFailed);
  // The stored message came before the failure, and its container is there.
  const auto stored = host.all<event::MessageStored>();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_TRUE(platform::fileExists(stored[0].message.stored.path));
  const std::string& path = stored[0].message.stored.path;
  // The directory of the stored path, up to its last '/', is read back and must hold only the
  // first message.
  EXPECT_EQ(testing::storedSubjects(path.substr(0, path.rfind('/') + 1)), std::vector<std::string>{"Premier"});
}

TEST(ImapJobTranscript, TheListingIsOneFetchAndGarbageEndsTheSession) {
  const std::string h1 = "From: A <a@example.org>\r\nSubject: Un\r\nDate: Mon, 5 May 2025 10:00:00 +0200\r\n\r\n";
  const std::string h2 = "From: B <b@example.org>\r\nSubject: Deux\r\n\r\n";
  // Response 2 carries only FLAGS and no UID, so it yields no row. Response 4 cannot be parsed and
  // ends the session as SessionFailed, with rows 1 and 3 kept. hold() keeps the connection open,
  // so the end comes from parsing, not from a close.
  FakeServer server(login() + select(3, "INBOX", 5, 3) +
                    Steps{FakeServer::expect("A4 UID FETCH 1:* (UID RFC822.SIZE BODY.PEEK[HEADER])"),
                          FakeServer::send("* 1 FETCH (UID 10 RFC822.SIZE 120 BODY[HEADER] " + literal(h1) +
                                           ")\r\n* 2 FETCH (FLAGS (\\Seen))\r\n* 3 FETCH (UID 12 RFC822.SIZE 80 BODY[HEADER] " +
                                           literal(h2) + ")\r\n* 4 FETCH (UID ((((\r\n"),
                          FakeServer::hold()});
  testing::TempDir dir;
  RecordingTransfer host;
  runJob(server, dir.path(), {ImapOperation::ListMessages, 0, "INBOX"}, host);
  server.finish();
  const auto listed = host.all<event::ImapMessageListed>();
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0].uid, 10u);
  // Not in the FETCH answer; it comes from the SELECT earlier in the session.
  EXPECT_EQ(listed[0].uidValidity, 5u);
  EXPECT_EQ(listed[0].size, 120u);
  EXPECT_EQ(listed[0].header.subject, "Un");
  EXPECT_EQ(listed[1].uid, 12u);
  ASSERT_TRUE(failure(host));
  EXPECT_EQ(failure(host)->reason, ImapFailure::SessionFailed);
  // Every host call, including those after the failure, came on the main thread.
  EXPECT_EQ(host.offMainThread, 0);
}

TEST(ImapJobTranscript, AStopCutsTheConnectionAtOnce) {
  // The server never answers SELECT, so the job sits in a read.
  FakeServer server(login() + Steps{FakeServer::expect("A3 SELECT \"INBOX\""), FakeServer::hold()});
  testing::TempDir dir;
  RecordingTransfer host;
  platform::HeadlessMainThread main;
  ImapRequest request;
  request.operation = ImapOperation::ListMessages;
  request.folder = "INBOX";
  ImapJob job(main, host, host, inputsAt(server, dir.path()), request);
  while (server.received().size() < 3) main.runFor(std::chrono::milliseconds(10));
  const auto start = std::chrono::steady_clock::now();
  // stop() must cut the connection, not wait for the pending read to time out.
  job.stop();
  while (!job.finished()) main.runFor(std::chrono::milliseconds(10));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));  // not the 5 s read time-out
  EXPECT_TRUE(host.all<event::ImapFailed>().empty());  // a stop is no failure
}

TEST(AccountServer, PlainPortAndTlsFollowTheProtocol) {
  struct Case {
    config::MailProtocol protocol;
    std::string port;
    bool secure;
    std::uint16_t expectedPort;
    std::optional<bool> implicitTls;
  };
  // The host is trimmed. With secure off, an empty or non-numeric port gives the protocol's plain
  // port and leaves implicitTls unset. With secure on, 143 and 110 mean STARTTLS (false), and 993
  // and 995 mean implicit TLS (true).
  const Case cases[] = {
      {config::MailProtocol::Imap, "", false, 143, std::nullopt},
      {config::MailProtocol::Imap, "143", true, 143, false},  // STARTTLS before the password
      {config::MailProtocol::Imap, "993", true, 993, true},
      {config::MailProtocol::Pop3, "x", false, 110, std::nullopt},
      {config::MailProtocol::Pop3, "110", true, 110, false},
      {config::MailProtocol::Pop3, "995", true, 995, true},
  };
  for (const auto& c : cases) {
    config::Account a;
    a.server = " mail.example.org ";
    a.protocol = c.protocol;
    a.port = c.port;
    a.secure = c.secure;
    const net::MailServer server = accountServer(a);
    EXPECT_EQ(server.host, "mail.example.org");
    EXPECT_EQ(server.port, c.expectedPort) << c.port;
    EXPECT_EQ(server.implicitTls, c.implicitTls) << c.port;
  }
}

}  // namespace
}  // namespace plumeroc::engine
