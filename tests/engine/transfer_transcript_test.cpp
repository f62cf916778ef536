// The transfer jobs against scripted servers, for what real servers will not do: a connection
// cut in the middle of a message, refused headers and messages, silence, a stop.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "engine/outbox_item.h"
#include "engine/outbox_sending.h"
#include "engine/retrieval.h"
#include "engine/retrieval_journal.h"
#include "engine/server_check.h"
#include "engine/recording_transfer.h"
#include "net/smtp_client.h"
#include "net/support/fake_server.h"
#include "platform/file_io.h"
#include "store/attachment_pack.h"
#include "store/container.h"
#include "store/header_block.h"
#include "store/left_on_server.h"
#include "store/server_header.h"
#include "store/store_layout.h"
#include "support/temp_dir.h"
#include "text/case.h"
#include "text/lines.h"
#include "text/name_filters.h"

namespace plumeroc::engine {
namespace {

using testing::FakeServer;
using testing::RecordingTransfer;
using Steps = std::vector<FakeServer::Step>;

// Takes the left script by value and appends the right one to it, so scripts chain with + in the
// order the conversation runs. The fake server plays its steps in sequence, so swapping two
// operands swaps who speaks first.
Steps operator+(Steps a, const Steps& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The capability list names only UIDL and not PIPELINING, so the client sends one command and
// reads its answer before the next. The USER and PASS lines must match the account that inputsAt
// builds; change one and every script using this login fails at its first expect.
Steps pop3Login() {
  return {FakeServer::send("+OK ready\r\n"), FakeServer::expect("CAPA"), FakeServer::send("+OK\r\nUIDL\r\n.\r\n"),
          FakeServer::expect("USER jean"),   FakeServer::send("+OK\r\n"), FakeServer::expect("PASS s3cret"),
          FakeServer::send("+OK\r\n")};
}

// One-step wrappers so that single lines chain with +. Text given to send carries its own CRLF,
// while expect takes the command line without it.
Steps send(std::string text) { return {FakeServer::send(std::move(text))}; }
Steps expect(std::string line) { return {FakeServer::expect(std::move(line))}; }
// What confirms a retrieval's last message: the answer after it reads well.
Steps noop() { return {FakeServer::expect("NOOP"), FakeServer::send("+OK\r\n")}; }

TransferInputs inputsAt(const FakeServer& server, const std::string& dataDir) {
  TransferInputs inputs;
  inputs.dataDir = dataDir;
  config::Account a;
  a.server = "127.0.0.1";
  a.port = std::to_string(server.port());
  a.user = "jean";
  a.password = "s3cret";
  inputs.accounts = {a};
  inputs.connection.readTimeoutMs = 5000;
  return inputs;
}

// A retrieval of every account run to its end, the test's thread serving as the main thread.
void retrieve(RecordingTransfer& host, TransferInputs inputs) {
  platform::HeadlessMainThread main;
  RetrievalJob retrieval(main, host, host, std::move(inputs), {});
  testing::runUntilFinished(main, retrieval);
}

// A check of every account run to its end, the same way.
void check(RecordingTransfer& host, TransferInputs inputs) {
  // Built and run the same way as retrieve, but with a ServerCheckJob, whose listing shows up in
  // host.listed().
  platform::HeadlessMainThread main;
  ServerCheckJob check(main, host, host, std::move(inputs), true);
  testing::runUntilFinished(main, check);
}

// Must name the same server and user as inputsAt. This per-account folder holds the containers,
// retrieval.journal, refused-messages.list and kept-on-server.list that the tests read.
std::string folderOf(const std::string& dataDir) { return dataDir + text::accountFolderName("127.0.0.1", "jean") + "/"; }

// Only the subject varies; sender, date and body are fixed and lines end in CRLF. The tests
// therefore tell stored messages apart by subject alone.
std::string message(const std::string& subject) {
  return "From: a@example.org\r\nTo: b@example.org\r\nSubject: " + subject +
         "\r\nDate: Tue, 13 May 2025 08:00:00 +0000\r\n\r\nCorps\r\n";
}

TEST(TransferTranscript, ACutSessionStoresWholeMessagesOnlyAndTheNextOneNeitherLosesNorDuplicates) {
  ::plumeroc::testing::TempDir dir;
  // Kept in one variable so the cut copy of the first session and the whole copy of the second
  // session are the same bytes.
  const std::string two = message("Deux");
  // The cut copy is two.substr(0, 40), exactly the From line (21 bytes) and the To line (19
  // bytes), with no terminating dot. The accept step closes off the first connection, and the
  // second session's listing is identical to the first.
  FakeServer server(pop3Login() + expect("STAT") + send("+OK 2 200\r\n") + expect("LIST") +
                    send("+OK\r\n1 100\r\n2 100\r\n.\r\n") + expect("UIDL") + send("+OK\r\n1 u-1\r\n2 u-2\r\n.\r\n") +
                    expect("RETR 1") + send("+OK\r\n" + message("Un") + ".\r\n") + expect("RETR 2") +
                    send("+OK\r\n" + two.substr(0, 40)) + Steps{FakeServer::accept()} +
                    // The next session: message 1 is already stored, only message 2 is downloaded.
                    pop3Login() + expect("STAT") + send("+OK 2 200\r\n") + expect("LIST") +
                    send("+OK\r\n1 100\r\n2 100\r\n.\r\n") + expect("UIDL") + send("+OK\r\n1 u-1\r\n2 u-2\r\n.\r\n") +
                    expect("RETR 2") + send("+OK\r\n" + two + ".\r\n") + noop() + expect("DELE 1") + send("+OK\r\n") +
                    expect("DELE 2") + send("+OK\r\n") + expect("QUIT") + send("+OK\r\n"));
  const auto inputs = inputsAt(server, dir.path());
  RecordingTransfer host;
  retrieve(host, inputs);
  // After the cut session only "Un" was registered; the stump of "Deux" was not.
  ASSERT_EQ(host.registered().size(), 1u);
  EXPECT_TRUE(host.failed(AccountFailure::SessionFailed, "La connexion a \xE9t\xE9 ferm\xE9""e par le serveur"));
  // The journal survives the cut. That is how the second session knows u-1 is stored, which is why
  // its script has only RETR 2.
  EXPECT_TRUE(platform::fileExists(folderOf(dir.path()) + "retrieval.journal"));
  // The same inputs and recorder are reused, so registered() accumulates across runs: 1 entry
  // after the first run, 2 after the second.
  retrieve(host, inputs);
  server.finish();
  // An empty failure string means the client met every scripted step, in order.
  EXPECT_EQ(server.failure(), "");
  ASSERT_EQ(host.registered().size(), 2u);
  EXPECT_EQ(host.registered()[1].stored.subject, "Deux");
  EXPECT_EQ(store::listContainers(folderOf(dir.path())).size(), 2u);
  // Exactly two entries, both containers: the journal is removed once a session completes its
  // deletions.
  EXPECT_EQ(platform::listDirectory(folderOf(dir.path())).size(), 2u);  // no journal, nothing else
}

TEST(TransferTranscript, ALoneLfBeforeADotDoesNotCutAMessage) {
  ::plumeroc::testing::TempDir dir;
  // The body holds "\n.\n", a dot line closed by LF alone. Only CRLF.CRLF ends a multi-line POP3
  // answer, so the client must read on to "suite du message".
  const std::string withLoneLf = "From: a@example.org\r\nTo: b@example.org\r\nSubject: Point\r\n"
                                 "Date: Tue, 13 May 2025 08:00:00 +0000\r\n\r\nligne\n.\nsuite du message\r\n";
  FakeServer server(pop3Login() + expect("STAT") + send("+OK 1 100\r\n") + expect("LIST") + send("+OK\r\n1 100\r\n.\r\n") +
                    expect("UIDL") + send("+OK\r\n1 u-1\r\n.\r\n") + expect("RETR 1") +
                    send("+OK\r\n" + withLoneLf + ".\r\n") + noop() + expect("DELE 1") + send("+OK\r\n") +
                    expect("QUIT") + send("+OK\r\n"));
  RecordingTransfer host;
  retrieve(host, inputsAt(server, dir.path()));
  server.finish();
  EXPECT_EQ(server.failure(), "");
  ASSERT_EQ(host.registered().size(), 1u);
  // Decodes the container at the registered path; its text must reach past the lone-LF dot line.
  const auto stored = store::decodeContainer(*platform::readFile(host.registered()[0].stored.path));
  ASSERT_TRUE(stored);
  EXPECT_NE(stored->text.find("suite du message"), std::string::npos) << stored->text;
}

// Bytes after a message's end: the stream is out of step, so that message may be a stump. It is
// not stored, nothing is deleted (no QUIT), and the next session downloads it again.
TEST(TransferTranscript, AStreamOutOfStepAfterAMessageStoresItNotAndDeletesNothing) {
  ::plumeroc::testing::TempDir dir;
  // The same STAT, LIST and UIDL exchange opens both sessions.
  const Steps listing = expect("STAT") + send("+OK 2 200\r\n") + expect("LIST") + send("+OK\r\n1 100\r\n2 100\r\n.\r\n") +
                        expect("UIDL") + send("+OK\r\n1 u-1\r\n2 u-2\r\n.\r\n");
  // The stray "en trop" line sits after message 1's terminator, so the client reads it as the
  // status line of RETR 2's answer. The server then holds and sends nothing. Message 1 is
  // confirmed only by a well-formed answer after it, so it is dropped, and the second session
  // fetches both messages again.
  FakeServer server(pop3Login() + listing + expect("RETR 1") + send("+OK\r\n" + message("Un") + ".\r\nen trop\r\n") +
                    expect("RETR 2") + Steps{FakeServer::hold(), FakeServer::accept()} + pop3Login() + listing +
                    expect("RETR 1") + send("+OK\r\n" + message("Un") + ".\r\n") + expect("RETR 2") +
                    send("+OK\r\n" + message("Deux") + ".\r\n") + noop() + expect("DELE 1") + send("+OK\r\n") +
                    expect("DELE 2") + send("+OK\r\n") + expect("QUIT") + send("+OK\r\n"));
  const auto inputs = inputsAt(server, dir.path());
  RecordingTransfer host;
  retrieve(host, inputs);
  // Nothing was registered even though message 1 arrived whole, because no later answer confirmed
  // it.
  EXPECT_TRUE(host.registered().empty());
  EXPECT_TRUE(host.failed(AccountFailure::SessionFailed, "R\xE9ponse du serveur incompr\xE9hensible : en trop"));
  EXPECT_TRUE(store::listContainers(folderOf(dir.path())).empty());
  const auto journal = platform::readFile(folderOf(dir.path()) + "retrieval.journal");
  // Either no journal at all or an empty one is accepted; what matters is that it names nothing as
  // stored.
  EXPECT_TRUE(!journal || journal->empty());
  // The second run's script has RETR 1 and RETR 2, then DELE of both.
  retrieve(host, inputs);
  server.finish();
  EXPECT_EQ(server.failure(), "");
  ASSERT_EQ(host.registered().size(), 2u);
  EXPECT_EQ(host.registered()[0].stored.subject, "Un");
  EXPECT_EQ(store::listContainers(folderOf(dir.path())).size(), 2u);
}

// Messages that arrive together are stored while the next ones are received; their rules are asked
// in one go, and each stored message carries its own rule's answer, in the messages' order.
TEST(TransferTranscript, MessagesArrivingTogetherEachKeepTheirOwnRule) {
  ::plumeroc::testing::TempDir dir;
  // With PIPELINING listed, the client sends RETR 1, 2 and 3 and the NOOP before reading anything.
  // The server answers all four in one write, and the three DELEs are batched the same way.
  const Steps login = {FakeServer::send("+OK ready\r\n"), FakeServer::expect("CAPA"),
                       FakeServer::send("+OK\r\nUIDL\r\nPIPELINING\r\n.\r\n"), FakeServer::expect("USER jean"),
                       FakeServer::send("+OK\r\n"), FakeServer::expect("PASS s3cret"), FakeServer::send("+OK\r\n")};
  FakeServer server(login + expect("STAT") + send("+OK 3 300\r\n") + expect("LIST") +
                    send("+OK\r\n1 100\r\n2 100\r\n3 100\r\n.\r\n") + expect("UIDL") +
                    send("+OK\r\n1 u-1\r\n2 u-2\r\n3 u-3\r\n.\r\n") + expect("RETR 1") + expect("RETR 2") +
                    expect("RETR 3") + expect("NOOP") +
                    send("+OK\r\n" + message("Un") + ".\r\n+OK\r\n" + message("Deux regle") + ".\r\n+OK\r\n" +
                         message("Trois") + ".\r\n+OK\r\n") +
                    expect("DELE 1") + expect("DELE 2") + expect("DELE 3") + send("+OK\r\n+OK\r\n+OK\r\n") +
                    expect("QUIT") + send("+OK\r\n"));
  // The rule's folder exists beforehand, relative to the data directory, so filing into it does
  // not depend on creating it.
  ASSERT_TRUE(platform::ensureDirectory(dir.file("Classe")));
  RecordingTransfer host;
  // Going by the counts below, only a subject containing ruleWord gets this rule: "Deux regle"
  // goes to Classe, and the other two stay in the account folder. "Ranger" is the rule's own name,
  // distinct from its folder.
  host.rule = {RuleResult::Kind::Folder, "Classe", "Ranger"};
  host.ruleWord = "regle";
  retrieve(host, inputsAt(server, dir.path()));
  server.finish();
  EXPECT_EQ(server.failure(), "");
  EXPECT_EQ(host.offMainThread, 0);
  // Every message's rule is asked, including those no rule matches, and in the messages' order.
  EXPECT_EQ(host.ruleQuestions, (std::vector<std::string>{"Un", "Deux regle", "Trois"}));
  EXPECT_EQ(host.registeredSubjects(), (std::vector<std::string>{"Un", "Deux regle", "Trois"}));
  ASSERT_EQ(host.registered().size(), 3u);
  // Index 1 is "Deux regle", the one message that matched. Its neighbours at 0 and 2 keep
  // Kind::None.
  EXPECT_EQ(host.registered()[1].rule.kind, RuleResult::Kind::Folder);
  EXPECT_EQ(host.registered()[1].rule.name, "Ranger");  // for the report of what the rules moved
  EXPECT_EQ(host.registered()[2].rule.kind, RuleResult::Kind::None);
  // 2 in the account folder plus 1 in Classe make the 3 registered messages.
  EXPECT_EQ(store::listContainers(folderOf(dir.path())).size(), 2u);
  EXPECT_EQ(store::listContainers(dir.file("Classe/")).size(), 1u);
}

// A rule's folder that does not exist yet is made by the first message it files; the messages after
// it, of the same second and drawing the same number, still each get a name of their own.
TEST(TransferTranscript, MessagesFiledIntoANewFolderEachGetTheirOwnName) {
  ::plumeroc::testing::TempDir dir;
  // All three subjects contain "regle", so all three are filed into the same new folder.
  FakeServer server(pop3Login() + expect("STAT") + send("+OK 3 300\r\n") + expect("LIST") +
                    send("+OK\r\n1 100\r\n2 100\r\n3 100\r\n.\r\n") + expect("UIDL") +
                    send("+OK\r\n1 u-1\r\n2 u-2\r\n3 u-3\r\n.\r\n") + expect("RETR 1") +
                    send("+OK\r\n" + message("Un regle") + ".\r\n") + expect("RETR 2") +
                    send("+OK\r\n" + message("Deux regle") + ".\r\n") + expect("RETR 3") +
                    send("+OK\r\n" + message("Trois regle") + ".\r\n") + noop() + expect("DELE 1") + send("+OK\r\n") +
                    expect("DELE 2") + send("+OK\r\n") + expect("DELE 3") + send("+OK\r\n") + expect("QUIT") +
                    send("+OK\r\n"));
  auto inputs = inputsAt(server, dir.path());
  // Every draw returns 7. Messages stored within the same second would therefore compute the same
  // name, and the store must still give each a distinct file.
  inputs.random = [](unsigned) { return 7u; };
  RecordingTransfer host;
  // "Nouveau" does not exist before the run; the first message filed there creates it.
  host.rule = {RuleResult::Kind::Folder, "Nouveau", "Ranger"};
  host.ruleWord = "regle";
  retrieve(host, inputs);
  server.finish();
  EXPECT_EQ(server.failure(), "");
  ASSERT_EQ(host.registered().size(), 3u);
  const auto stored = store::listContainers(dir.file("Nouveau/"));
  // Three files for three messages. The loop below checks that each registered path is one of
  // them, so no message overwrote another.
  EXPECT_EQ(stored.size(), 3u);
  for (const auto& r : host.registered())
    EXPECT_NE(std::find(stored.begin(), stored.end(), r.stored.path), stored.end()) << r.stored.subject;
}

// A message an archive rule files is in no list, but the rules' report of the run names it.
TEST(TransferTranscript, AMessageFiledInTheArchiveIsNotRegisteredButReachesTheRulesReport) {
  ::plumeroc::testing::TempDir dir;
  FakeServer server(pop3Login() + expect("STAT") + send("+OK 2 200\r\n") + expect("LIST") +
                    send("+OK\r\n1 100\r\n2 100\r\n.\r\n") + expect("UIDL") + send("+OK\r\n1 u-1\r\n2 u-2\r\n.\r\n") +
                    expect("RETR 1") + send("+OK\r\n" + message("Facture regle") + ".\r\n") + expect("RETR 2") +
                    send("+OK\r\n" + message("Normal") + ".\r\n") + noop() + expect("DELE 1") + send("+OK\r\n") +
                    expect("DELE 2") + send("+OK\r\n") + expect("QUIT") + send("+OK\r\n"));
  RecordingTransfer host;
  // An ArchiveFolder rule files under ARCHIVE/<folder>, here ARCHIVE/Factures, as the listing
  // below reads. "Compta" is the rule's name that the report shows.
  host.rule = {RuleResult::Kind::ArchiveFolder, "Factures", "Compta"};
  host.ruleWord = "regle";
  retrieve(host, inputsAt(server, dir.path()));
  server.finish();
  EXPECT_EQ(server.failure(), "");
  // The archived message is not registered; only "Normal" is.
  ASSERT_EQ(host.registered().size(), 1u);
  EXPECT_EQ(host.registered()[0].stored.subject, "Normal");
  const auto filed = store::listContainers(dir.file("ARCHIVE/Factures/"));
  ASSERT_EQ(filed.size(), 1u);
  std::vector<std::string> filedByRule;
  // MessageStored events still include the archived message. Its rule kind separates it from
  // ordinary stores.
  for (const auto& s : host.all<event::MessageStored>())
    if (s.message.rule.kind == RuleResult::Kind::ArchiveFolder) filedByRule.push_back(s.message.rule.name + " " + s.message.basePath);
  // basePath carries no extension, so the listed path loses its last 5 characters, such as ".pvlx"
  // (the extension of the sent copy in a later test). "x.pvlx" becomes "x".
  EXPECT_EQ(filedByRule, std::vector<std::string>{"Compta " + filed[0].substr(0, filed[0].size() - 5)});
  EXPECT_TRUE(host.finished(Job::Retrieval));  // its end shows the rules' report
}

TEST(TransferTranscript, AMessageTheWriterCannotStoreIsSavedRawAndStaysOnTheServer) {
  ::plumeroc::testing::TempDir dir;
  // The script has DELE 2 but no DELE 1: the message that could not be stored must stay on the
  // server.
  FakeServer server(pop3Login() + expect("STAT") + send("+OK 2 200\r\n") + expect("LIST") +
                    send("+OK\r\n1 100\r\n2 100\r\n.\r\n") + expect("UIDL") + send("+OK\r\n1 u-1\r\n2 u-2\r\n.\r\n") +
                    expect("RETR 1") + send("+OK\r\n" + message("Pour la regle") + ".\r\n") + expect("RETR 2") +
                    send("+OK\r\n" + message("Normal") + ".\r\n") + noop() + expect("DELE 2") + send("+OK\r\n") +
                    expect("QUIT") + send("+OK\r\n"));
  auto inputs = inputsAt(server, dir.path());
  // A customer-service account: the stored message gets its receipt notification in the outbox.
  inputs.accounts[0].customerService = true;
  // Both flags are set in one statement. With message ids on, the notification subject carries the
  // stored message's identifier as "[ID=...]".
  inputs.settings.useMessageIds = inputs.settings.notifyReceipt = true;
  // The identity becomes the notification's From line, as checked below.
  inputs.identities = {"\"Service\" <service@plumeroc.test>"};
  // The placeholders are replaced: the text below starts with "Recu le " and contains ": Normal"
  // where %sujet% stood.
  inputs.receiptText = {"Recu le %date% : %sujet%"};
  // A plain file named like the rule's folder, so the writer cannot create that folder and storing
  // the matched message fails.
  platform::writeFileAtomically(dir.file("bloque"), "a file where the rule's folder should be");
  RecordingTransfer host;
  // Only kind and folder are given; the rule name is left at its default.
  host.rule = {RuleResult::Kind::Folder, "bloque"};
  host.ruleWord = "regle";
  retrieve(host, inputs);
  server.finish();
  EXPECT_EQ(server.failure(), "");
  ASSERT_EQ(host.registered().size(), 1u);
  EXPECT_EQ(host.registered()[0].stored.subject, "Normal");
  std::string raw;
  // A raw copy is a name in the data directory that starts with "MIME", is longer than 8
  // characters and ends in ".txt".
  for (const auto& name : platform::listDirectory(dir.path()))
    if (name.rfind("MIME", 0) == 0 && name.size() > 8 && name.substr(name.size() - 4) == ".txt") raw = name;
  ASSERT_FALSE(raw.empty());
  // The raw copy holds the message exactly as received, CRLF line ends included.
  EXPECT_EQ(platform::readFile(dir.file(raw)), message("Pour la regle"));
  const auto notStored = host.all<event::MessageNotStored>();
  ASSERT_EQ(notStored.size(), 1u);
  // number is the message's POP3 number on the server, 1 here.
  EXPECT_EQ(notStored[0].number, 1u);
  EXPECT_EQ(notStored[0].rawCopy, dir.file(raw));
  EXPECT_TRUE(host.acknowledged.empty());  // only a message the user chose is told about in a box

  // Only "Normal" got a receipt; the message saved raw did not.
  const auto outbox = listOutboxItems(dir.path());
  ASSERT_EQ(outbox.size(), 1u);
  EXPECT_NE(outbox[0].find("BOITEENVOI/REPAUTOMATIQUE "), std::string::npos);
  const auto item = parseOutboxMail(*platform::readFile(outbox[0]));
  ASSERT_TRUE(item);
  EXPECT_EQ(item->fields.subject, "[ID=" + host.registered()[0].stored.identifier +
                                      "] Notification de r\xE9""ception pour a@example.org");
  EXPECT_EQ(item->fields.from, "\"Service\" <service@plumeroc.test>");
  // Two parts; index 1 holds the receipt text checked below.
  ASSERT_EQ(item->parts.size(), 2u);
  EXPECT_EQ(item->parts[1].text.substr(0, 8), "Recu le ");
  EXPECT_NE(item->parts[1].text.find(": Normal"), std::string::npos);
  // The item's pack file sits beside it under the same base name, the item path with its last 5
  // characters replaced by ".pack".
  EXPECT_EQ(platform::readFile(outbox[0].substr(0, outbox[0].size() - 5) + ".pack"), "   0");
  EXPECT_EQ(host.all<event::OutboxItemQueued>().size(), 1u);
}

// The header part of message(subject), as TOP n 0 gives it.
std::string header(const std::string& subject) {
  // Cuts just after the first blank line and keeps the "\r\n\r\n", matching what a TOP n 0 answer
  // holds before its terminator.
  const std::string m = message(subject);
  return m.substr(0, m.find("\r\n\r\n") + 4);
}

// Collects every data-directory name that starts with "MIME", without the length and ".txt" checks
// used above.
std::vector<std::string> rawFiles(const std::string& dataDir) {
  std::vector<std::string> raw;
  for (const auto& name : platform::listDirectory(dataDir))
    if (name.rfind("MIME", 0) == 0) raw.push_back(name);
  return raw;
}

// A faulty server gives two messages one id: after a cut session, the next one must not delete
// as stored a message it never stored. Without a usable id both are downloaded (one twice).
TEST(TransferTranscript, MessagesSharingAnIdAreNeverDeletedAsAlreadyStored) {
  ::plumeroc::testing::TempDir dir;
  const std::string two = message("Deux");
  // Both messages get the id "meme". Without a usable id the client reads each header with TOP
  // before downloading; with unique ids, as in the other scripts, it sends no TOP.
  const Steps listing = expect("STAT") + send("+OK 2 200\r\n") + expect("LIST") +
                        send("+OK\r\n1 100\r\n2 100\r\n.\r\n") + expect("UIDL") +
                        send("+OK\r\n1 meme\r\n2 meme\r\n.\r\n") + expect("TOP 1 0") +
                        send("+OK\r\n" + header("Un") + ".\r\n") + expect("TOP 2 0") +
                        send("+OK\r\n" + header("Deux") + ".\r\n");
  // First session: "Un" stored, "Deux" cut after 40 bytes. The second session downloads message 1
  // again, because a shared id cannot mark it as already stored, then deletes both once complete.
  FakeServer server(pop3Login() + listing + expect("RETR 1") + send("+OK\r\n" + message("Un") + ".\r\n") +
                    expect("RETR 2") + send("+OK\r\n" + two.substr(0, 40)) + Steps{FakeServer::accept()} +
                    pop3Login() + listing + expect("RETR 1") + send("+OK\r\n" + message("Un") + ".\r\n") +
                    expect("RETR 2") + send("+OK\r\n" + two + ".\r\n") + noop() + expect("DELE 1") + send("+OK\r\n") +
                    expect("DELE 2") + send("+OK\r\n") + expect("QUIT") + send("+OK\r\n"));
  const auto inputs = inputsAt(server, dir.path());
  RecordingTransfer host;
  retrieve(host, inputs);
  retrieve(host, inputs);
  server.finish();
  EXPECT_EQ(server.failure(), "");
  // "Un" is registered twice: once per session that downloaded it.
  EXPECT_EQ(host.registeredSubjects(), (std::vector<std::string>{"Un", "Un", "Deux"}));
}

// A message too large to download, by its listed size or because it never ends, is left on the
// server, reported once and skipped from then on; the messages after it are still retrieved.
TEST(TransferTranscript, AMessageTooLargeIsLeftOnTheServerReportedOnceAndSkippedAfterwards) {
  ::plumeroc::testing::TempDir dir;
  // Thirty lines of 70 x's plus CRLF add 2160 bytes with no terminator, past the 1000-byte limit
  // set below, though LIST gives this message 100 bytes.
  std::string endless = "+OK\r\nSubject: sans fin\r\n\r\n";
  for (int i = 0; i < 30; ++i) endless += std::string(70, 'x') + "\r\n";
  // Message 2 is listed at 5000 bytes, over the limit, so it is never asked for. Message 3 is
  // listed small but never ends.
  const Steps listing = expect("STAT") + send("+OK 4 5300\r\n") + expect("LIST") +
                        send("+OK\r\n1 100\r\n2 5000\r\n3 100\r\n4 100\r\n.\r\n") + expect("UIDL") +
                        send("+OK\r\n1 u-1\r\n2 u-2\r\n3 u-3\r\n4 u-4\r\n.\r\n");
  // After RETR 3 the client stops reading at the limit and the connection ends. Within the same
  // run a new session skips 1 (stored), 2 and 3 (refused), and fetches only 4. The second run
  // lists only u-2 and downloads nothing.
  FakeServer server(pop3Login() + listing + expect("RETR 1") + send("+OK\r\n" + message("Un") + ".\r\n") +
                    expect("RETR 3") + send(endless) + Steps{FakeServer::accept()} +
                    // The same run goes on in a new session: 1 is stored already, 2 and 3 are refused.
                    pop3Login() + listing + expect("RETR 4") + send("+OK\r\n" + message("Quatre") + ".\r\n") + noop() +
                    expect("DELE 1") + send("+OK\r\n") + expect("DELE 4") + send("+OK\r\n") + expect("QUIT") +
                    send("+OK\r\n") + Steps{FakeServer::accept()} +
                    // The next run: nothing to download; 3 was deleted by another client meanwhile.
                    pop3Login() + expect("STAT") + send("+OK 1 5000\r\n") + expect("LIST") +
                    send("+OK\r\n1 5000\r\n.\r\n") + expect("UIDL") + send("+OK\r\n1 u-2\r\n.\r\n") +
                    expect("QUIT") + send("+OK\r\n"));
  auto inputs = inputsAt(server, dir.path());
  inputs.maxMessageBytes = 1000;
  RecordingTransfer host;
  retrieve(host, inputs);
  EXPECT_EQ(host.registeredSubjects(), (std::vector<std::string>{"Un", "Quatre"}));
  const auto refused = host.all<event::MessageRefused>();
  // Two refusals: 2 by listed size (TooLarge), 3 because its download was cut at the limit
  // (CutOff), with the 100 bytes it was listed at.
  ASSERT_EQ(refused.size(), 2u);
  EXPECT_EQ(refused[0].number, 2u);
  EXPECT_EQ(refused[0].size, 5000u);
  EXPECT_EQ(refused[0].reason, Refusal::TooLarge);
  EXPECT_EQ(refused[1].number, 3u);
  EXPECT_EQ(refused[1].size, 100u);
  EXPECT_EQ(refused[1].reason, Refusal::CutOff);
  // The dropped first session counts as a refused message, not as a failure of the account.
  EXPECT_TRUE(host.all<event::AccountFailed>().empty());
  retrieve(host, inputs);
  server.finish();
  EXPECT_EQ(server.failure(), "");
  EXPECT_EQ(host.registered().size(), 2u);
  // Still two: the second run sees u-2 again but does not report it again.
  EXPECT_EQ(host.all<event::MessageRefused>().size(), 2u);  // reported once
  // The list keeps one "U <id>" line per refused id still listed. u-3 is gone, because the second
  // run's listing no longer shows it.
  EXPECT_EQ(platform::readFile(folderOf(dir.path()) + "refused-messages.list"), "U u-2\r\n");
}

// The same for a header that never ends, read for the download dialog.
TEST(TransferTranscript, AHeaderTooLargeLeavesItsMessageOnTheServer) {
  ::plumeroc::testing::TempDir dir;
  // Thirty "X-Encore" lines of 82 bytes each come to 2460 bytes, with neither the blank line nor
  // the terminator, past the 1000-byte limit.
  std::string endless = "+OK\r\nSubject: sans fin\r\n";
  for (int i = 0; i < 30; ++i) endless += "X-Encore: " + std::string(70, 'x') + "\r\n";
  // With offerToKeepOnServer set, the client reads each header with TOP before downloading. Header
  // 1 is short and complete.
  const Steps listing = expect("STAT") + send("+OK 2 200\r\n") + expect("LIST") +
                        send("+OK\r\n1 100\r\n2 100\r\n.\r\n") + expect("UIDL") +
                        send("+OK\r\n1 u-1\r\n2 u-2\r\n.\r\n") + expect("TOP 1 0") +
                        send("+OK\r\n" + header("Un") + ".\r\n");
  // The first session stops inside TOP 2 0. The second session reads header 1 only, so message 2
  // is no longer asked about, then fetches message 1. No DELE follows in this script.
  FakeServer server(pop3Login() + listing + expect("TOP 2 0") + send(endless) + Steps{FakeServer::accept()} +
                    pop3Login() + listing + expect("RETR 1") + send("+OK\r\n" + message("Un") + ".\r\n") + noop() +
                    expect("QUIT") + send("+OK\r\n"));
  auto inputs = inputsAt(server, dir.path());
  inputs.settings.offerToKeepOnServer = true;
  inputs.maxMessageBytes = 1000;
  RecordingTransfer host;
  retrieve(host, inputs);
  server.finish();
  EXPECT_EQ(server.failure(), "");
  EXPECT_EQ(host.registeredSubjects(), std::vector<std::string>{"Un"});
  const auto refused = host.all<event::MessageRefused>();
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused[0].number, 2u);
  EXPECT_EQ(refused[0].size, 100u);
  EXPECT_EQ(refused[0].reason, Refusal::CutOff);
}

// A message the writer cannot store is saved raw once; later runs leave it on the server without
// downloading it, whether the server gives ids or not.
TEST(TransferTranscript, AMessageTheWriterCannotStoreIsSavedRawOnlyOnce) {
  // One run with ids and one without, each over two retrievals. remembered is the
  // refused-messages.list expected afterwards, or nullptr when it is not checked.
  struct Case {
    const char* name;
    Steps ids;    // the UIDL answer of the first run, and of the second
    Steps ids2;
    Steps tops;   // the headers read without ids
    Steps tops2;
    const char* remembered;
  };
  // UIDL refused, so the client has no ids and falls back to reading each header with TOP.
  const Steps noIds = expect("UIDL") + send("-ERR non\r\n");
  // With ids, the second run lists u-1 again beside the new u-3. Without ids, message 1 shows the
  // same header as before and message 2 a new one ("Trois").
  const std::vector<Case> cases = {
      {"ids", expect("UIDL") + send("+OK\r\n1 u-1\r\n2 u-2\r\n.\r\n"),
       expect("UIDL") + send("+OK\r\n1 u-1\r\n2 u-3\r\n.\r\n"), {}, {}, "U u-1\r\n"},
      {"no ids", noIds, noIds,
       expect("TOP 1 0") + send("+OK\r\n" + header("Pour la regle") + ".\r\n") + expect("TOP 2 0") +
           send("+OK\r\n" + header("Normal") + ".\r\n"),
       expect("TOP 1 0") + send("+OK\r\n" + header("Pour la regle") + ".\r\n") + expect("TOP 2 0") +
           send("+OK\r\n" + header("Trois") + ".\r\n"),
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ::plumeroc::testing::TempDir dir;
    // The second run's script has RETR 2 only: message 1 is recognised and left on the server
    // without being downloaded again.
    FakeServer server(pop3Login() + expect("STAT") + send("+OK 2 200\r\n") + expect("LIST") +
                      send("+OK\r\n1 100\r\n2 100\r\n.\r\n") + c.ids + c.tops + expect("RETR 1") +
                      send("+OK\r\n" + message("Pour la regle") + ".\r\n") + expect("RETR 2") +
                      send("+OK\r\n" + message("Normal") + ".\r\n") + noop() + expect("DELE 2") + send("+OK\r\n") +
                      expect("QUIT") + send("+OK\r\n") + Steps{FakeServer::accept()} +
                      // The next run: the message is still there, beside a new one.
                      pop3Login() + expect("STAT") + send("+OK 2 220\r\n") + expect("LIST") +
                      send("+OK\r\n1 100\r\n2 120\r\n.\r\n") + c.ids2 + c.tops2 + expect("RETR 2") +
                      send("+OK\r\n" + message("Trois") + ".\r\n") + noop() + expect("DELE 2") + send("+OK\r\n") +
                      expect("QUIT") + send("+OK\r\n"));
    platform::writeFileAtomically(dir.file("bloque"), "a file where the rule's folder should be");
    RecordingTransfer host;
    host.rule = {RuleResult::Kind::Folder, "bloque"};
    host.ruleWord = "regle";
    const auto inputs = inputsAt(server, dir.path());
    retrieve(host, inputs);
    retrieve(host, inputs);
    server.finish();
    EXPECT_EQ(server.failure(), "");
    // Only the storable messages are registered, one per run.
    EXPECT_EQ(host.registeredSubjects(), (std::vector<std::string>{"Normal", "Trois"}));
    // One raw copy in all: the second run did not save the blocked message again.
    EXPECT_EQ(rawFiles(dir.path()).size(), 1u);
    EXPECT_EQ(host.all<event::MessageNotStored>().size(), 1u);
    if (c.remembered) EXPECT_EQ(platform::readFile(folderOf(dir.path()) + "refused-messages.list"), c.remembered);
  }
}

// Messages kept on the server are known by their ids: keys of ontheserveur.OVT that were
// forgotten (they age out) download nothing again, a message sharing a kept one's key is not
// shadowed by it, and an id goes once the listing no longer shows it.
TEST(TransferTranscript, MessagesKeptOnTheServerAreKnownByTheirIds) {
  ::plumeroc::testing::TempDir dir;
  // One session's opening: login, then STAT, LIST and UIDL with the given counts, listing and ids.
  const auto login = [](const std::string& count, const std::string& list, const std::string& uidl) {
    return pop3Login() + expect("STAT") + send("+OK " + count + "\r\n") + expect("LIST") + send("+OK\r\n" + list + ".\r\n") +
           expect("UIDL") + send("+OK\r\n" + uidl + ".\r\n");
  };
  const Steps top1 = expect("TOP 1 0") + send("+OK\r\n" + header("Garde") + ".\r\n");
  // Both TOP answers carry header("Garde"), and both messages are listed at 100 bytes, so they
  // share one left-on-server key.
  const Steps top2 = expect("TOP 2 0") + send("+OK\r\n" + header("Garde") + ".\r\n");
  const Steps quit = expect("QUIT") + send("+OK\r\n");
  const Steps next = Steps{FakeServer::accept()};
  // Session 1: the recorder's key matches message 1, so it is not downloaded and its id u-1 is
  // written down. Session 2: u-2 is unknown, so message 2 is downloaded and kept. Session 3, with
  // a fresh recorder: u-2 is known by its id alone.
  FakeServer server(
      // Kept by a version that knew only the keys: its id is taken on.
      login("1 100", "1 100\r\n", "1 u-1\r\n") + top1 + quit + next +
      // Another message with the same date, subject and size: downloaded, and kept too.
      login("2 200", "1 100\r\n2 100\r\n", "1 u-1\r\n2 u-2\r\n") + top1 + top2 + expect("RETR 2") +
      send("+OK\r\n" + message("Garde") + ".\r\n") + noop() + quit + next +
      // The keys are forgotten; u-1 was deleted by another client.
      login("1 100", "1 100\r\n", "1 u-2\r\n") + top1 + quit);
  auto inputs = inputsAt(server, dir.path());
  inputs.settings.offerToKeepOnServer = true;
  const auto facts = store::readServerHeader(header("Garde"), 0);
  // The key is built from the header's date text and subject and the listed size, 100, the same
  // inputs a listed message yields.
  const std::string key = store::leftOnServerKey(facts.dateText, facts.subject, 100);
  RecordingTransfer host;
  // The recorder's kept set receives the key in the upper-case form produced by toUpperCp1252.
  host.kept.insert(text::toUpperCp1252(key));
  retrieve(host, inputs);
  EXPECT_EQ(platform::readFile(folderOf(dir.path()) + "kept-on-server.list"), "U u-1\r\n");
  retrieve(host, inputs);
  EXPECT_EQ(host.registeredSubjects(), std::vector<std::string>{"Garde"});
  // Message 2 was downloaded yet kept, since no DELE was scripted, so its id joins u-1.
  EXPECT_EQ(platform::readFile(folderOf(dir.path()) + "kept-on-server.list"), "U u-1\r\nU u-2\r\n");
  // A new recorder has no kept keys, so only kept-on-server.list can stop message 1 from being
  // downloaded or asked about.
  RecordingTransfer restarted;
  retrieve(restarted, inputs);
  server.finish();
  EXPECT_EQ(server.failure(), "");
  EXPECT_TRUE(restarted.registered().empty());
  EXPECT_TRUE(restarted.questions.empty());
  // u-1 is dropped because the last listing no longer shows it.
  EXPECT_EQ(platform::readFile(folderOf(dir.path()) + "kept-on-server.list"), "U u-2\r\n");
}

TEST(TransferTranscript, CheckListsAnUnreadableHeaderAsAPlaceholderAndMarksLargeMessages) {
  ::plumeroc::testing::TempDir dir;
  // STAT's total 2000011 is 1000001 + 1000000 + 10. TOP 1 0 is refused, so message 1's header
  // cannot be read. No UIDL is asked here.
  FakeServer server(pop3Login() + expect("STAT") + send("+OK 3 2000011\r\n") + expect("LIST") +
                    send("+OK\r\n1 1000001\r\n2 1000000\r\n3 10\r\n.\r\n") + expect("TOP 1 0") +
                    send("-ERR cannot\r\n") + expect("TOP 2 0") + send("+OK\r\nSubject: gros\r\n\r\n.\r\n") +
                    expect("TOP 3 0") + send("+OK\r\nX-Priority: 1\r\nSubject: petit\r\n\r\n.\r\n") +
                    expect("QUIT") + send("+OK\r\n"));
  RecordingTransfer host;
  check(host, inputsAt(server, dir.path()));
  server.finish();
  EXPECT_EQ(server.failure(), "");
  const auto listed = host.listed();
  ASSERT_EQ(listed.size(), 3u);
  // The row for the unreadable header is still listed, with readable false and the fixed
  // placeholder subject and sender checked next.
  EXPECT_FALSE(listed[0].header.readable);
  EXPECT_EQ(listed[0].header.subject, "Mail mal cod\xE9 -> vous pouvez quand m\xEAme le t\xE9l\xE9""charger !");
  EXPECT_EQ(listed[0].header.from, "expediteur.inconnu@plumeroc.invalid");
  EXPECT_EQ(listed[0].size, 1000001u);  // large: its row has the large message's icon
  // The two sizes straddle one million; the check reports both as listed.
  EXPECT_EQ(listed[1].size, 1000000u);
  EXPECT_EQ(listed[1].header.subject, "gros");
  // The X-Priority line of message 3's header gives priority 1.
  EXPECT_EQ(listed[2].header.priority, 1);
  EXPECT_EQ(listed[2].size, 10u);
}

TEST(TransferTranscript, CheckOfAServerListingTooManyMessagesSaysSo) {
  ::plumeroc::testing::TempDir dir;
  std::string listing = "+OK\r\n";
  // 100001 listing lines, one more than the limit of 100000 named in the failure detail.
  for (int n = 1; n <= 100'001; ++n) listing += std::to_string(n) + " 100\r\n";
  FakeServer server(pop3Login() + expect("STAT") + send("+OK 100001 10000100\r\n") + expect("LIST") +
                    send(listing + ".\r\n") + Steps{FakeServer::hold()});
  RecordingTransfer host;
  check(host, inputsAt(server, dir.path()));
  server.finish();
  EXPECT_EQ(server.failure(), "");
  EXPECT_TRUE(host.listed().empty());
  ASSERT_TRUE(host.lastFailure());
  EXPECT_EQ(host.lastFailure()->reason, AccountFailure::AnswerTooLarge);
  EXPECT_EQ(host.lastFailure()->detail, "Liste des messages du serveur trop longue (plus de 100000 messages)");
  // The client gives up on the overlong listing without sending QUIT.
  EXPECT_NE(server.received().back(), "QUIT");
}

TEST(TransferTranscript, CheckOfAServerThatDripsItsAnswerEndsAtTheCommandDeadline) {
  ::plumeroc::testing::TempDir dir;
  // Two bytes every 100 ms: never silent for the read time-out, 1.2 s for the greeting.
  FakeServer server({FakeServer::sendSlowly("+OK ready, very slowly\r\n", 12, 100), FakeServer::hold()});
  auto inputs = inputsAt(server, dir.path());
  // Each 2-byte chunk arrives within the 5000 ms read time-out, so only this 300 ms deadline on
  // the whole command can end the wait. The greeting alone takes 12 × 100 ms = 1.2 s.
  inputs.connection.commandTimeoutMs = 300;
  RecordingTransfer host;
  const auto start = std::chrono::steady_clock::now();
  check(host, inputs);
  // Well under the 1.2 s the greeting would take, so the deadline, not the end of the greeting,
  // ended the check.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
  ASSERT_TRUE(host.lastFailure());
  // A command deadline reached while connecting is reported as Unreachable.
  EXPECT_EQ(host.lastFailure()->reason, AccountFailure::Unreachable);
  EXPECT_EQ(host.lastFailure()->detail, "Le serveur r\xE9pond trop lentement (d\xE9lai de la commande d\xE9pass\xE9)");
}

TEST(TransferTranscript, AStopEndsTheThreadAtOnceWithoutItsEndStepsOrAnyFile) {
  ::plumeroc::testing::TempDir dir;
  FakeServer server(pop3Login() + expect("STAT") + send("+OK 1 100\r\n") + expect("LIST") +
                    send("+OK\r\n1 100\r\n.\r\n") + expect("UIDL") + send("+OK\r\n1 u-1\r\n.\r\n") +
                    expect("RETR 1") + send("+OK\r\nSubject: coup\r\n\r\ndebut") + Steps{FakeServer::hold()});
  RecordingTransfer host;
  platform::HeadlessMainThread main;
  RetrievalJob retrieval(main, host, host, inputsAt(server, dir.path()), {});
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Pumps the main thread in 20 ms slices until the server has seen RETR 1, failing after 10
  // seconds.
  while (server.received().empty() || server.received().back() != "RETR 1") {
    main.runFor(std::chrono::milliseconds(20));
    ASSERT_LT(std::chrono::steady_clock::now(), deadline);
  }
  const auto stopped = std::chrono::steady_clock::now();
  // The stop comes while the client waits on a read that would otherwise last up to the 5000 ms
  // read time-out.
  retrieval.stop();
  testing::runUntilFinished(main, retrieval);
  // Finished within 2 seconds, less than that read time-out, so the stop does not wait for the
  // read to give up.
  EXPECT_LT(std::chrono::steady_clock::now() - stopped, std::chrono::seconds(2));
  server.finish();
  EXPECT_TRUE(host.all<event::JobFinished>().empty());  // the stopper clears the flag
  EXPECT_TRUE(host.registered().empty());
  EXPECT_EQ(server.received().back(), "RETR 1");  // no QUIT
  // The account folder is empty: neither a journal nor a container was written for the partial
  // message.
  EXPECT_TRUE(platform::listDirectory(folderOf(dir.path())).empty());
}

// The DATA lines the client sends for an item without attachments.
std::size_t dataLines(const std::string& mailPath) {
  // Removes the item's terminating dot line, renders the DATA text as the client would send it,
  // and counts its line feeds. The script can then skip that many lines instead of spelling out
  // the body.
  const std::string data = net::smtpDataText(withoutFinalDot(*platform::readFile(mailPath)));
  return static_cast<std::size_t>(std::count(data.begin(), data.end(), '\n'));
}

Steps smtpHello() {
  // The EHLO argument is matched by pattern rather than spelled out.
  return {FakeServer::send("220 ok\r\n"), FakeServer::expect("EHLO *"), FakeServer::send("250 ok\r\n")};
}

// A sending through the scripted SMTP server.
TransferInputs smtpInputsAt(const FakeServer& server, const std::string& dataDir) {
  // Only the SMTP server, its port and the read time-out are set; no POP3 account is given.
  TransferInputs inputs;
  inputs.dataDir = dataDir;
  inputs.settings.smtpServer = "127.0.0.1";
  inputs.settings.smtpPort = server.port();
  inputs.connection.readTimeoutMs = 5000;
  return inputs;
}

// The sending of the queue through the scripted SMTP server, run to its end.
void sendThrough(const FakeServer& server, const std::string& dataDir, const std::vector<std::string>& queue,
                 RecordingTransfer& host) {
  const TransferInputs inputs = smtpInputsAt(server, dataDir);
  platform::HeadlessMainThread main;
  OutboxSendingJob sending(main, host, host, inputs, queue);
  testing::runUntilFinished(main, sending);
}

// The sending reports its stages and the protocol's states without waiting for the main thread:
// its whole session with the server runs before the main thread has served anything, and the
// events then come in the order they were reported.
TEST(TransferTranscript, TheSendingDoesNotWaitForTheMainThreadToShowItsProgress) {
  ::plumeroc::testing::TempDir dir;
  OutboxMessage m;
  m.from = "moi@plumeroc.test";
  m.to = "toi@example.org";
  m.subject = "vite";
  m.parts = {{"text/plain", "texte"}};
  // The item has no attachments, so it is written with store::kEmptyPack as its pack.
  writeOutboxItem(dir.path(), "vite", formatOutboxMail(m, mimeBoundary(1), 1747000000), store::kEmptyPack);
  // The queue holds the outbox item paths that the job is given.
  const auto queue = listOutboxItems(dir.path());
  FakeServer server(smtpHello() + expect("MAIL FROM:<moi@plumeroc.test>") + send("250 ok\r\n") +
                    expect("RCPT TO:<toi@example.org>") + send("250 ok\r\n") + expect("DATA") + send("354 go\r\n") +
                    Steps{FakeServer::skip(dataLines(queue[0]))} + send("250 queued\r\n") + expect("QUIT") +
                    send("221 bye\r\n"));
  const TransferInputs inputs = smtpInputsAt(server, dir.path());
  RecordingTransfer host;
  platform::HeadlessMainThread main;
  OutboxSendingJob sending(main, host, host, inputs, queue);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Sleeps without running the main thread at all. If the sending needed the main thread to make
  // progress, QUIT would never arrive and the deadline assertion would fail.
  while (server.received().empty() || server.received().back() != "QUIT") {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the sending waited for the main thread";
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The whole SMTP session is over, yet no event has reached the recorder, since events are
  // delivered only through the main thread.
  EXPECT_TRUE(host.events.empty());  // the main thread has not run anything yet
  testing::runUntilFinished(main, sending);
  server.finish();
  EXPECT_EQ(server.failure(), "");
  std::vector<SendingStage> stages;
  for (const auto& e : host.all<event::SendingProgressed>()) stages.push_back(e.stage);
  // The stages arrive in the order the sending reported them, for one item: connect, item,
  // extract, transmit, all sent.
  EXPECT_EQ(stages, (std::vector<SendingStage>{SendingStage::Connecting, SendingStage::Connected,
                                               SendingStage::ItemStarted, SendingStage::Extracting,
                                               SendingStage::Transmitting, SendingStage::AllSent}));
  EXPECT_FALSE(host.all<event::SmtpState>().empty());
  EXPECT_EQ(host.all<event::ItemSent>().size(), 1u);
  EXPECT_TRUE(host.finished(Job::Sending));
  EXPECT_EQ(host.offMainThread, 0);
}

TEST(TransferTranscript, ARefusedItemStaysWholeAndTheNextIsStillSent) {
  ::plumeroc::testing::TempDir dir;
  // Both items get the same parts. The script below assumes "a-refuse" comes first in the queue,
  // as its use of queue[1] for the second item's line count shows.
  for (const auto* name : {"a-refuse", "b-accepte"}) {
    OutboxMessage m;
    m.from = "moi@plumeroc.test";
    m.to = std::string(name) + "@example.org";
    m.subject = name;
    m.parts = {{"text/plain", "texte"}, {"text/html", "<b>texte</b>"}};
    writeOutboxItem(dir.path(), name, formatOutboxMail(m, mimeBoundary(1), 1747000000), store::kEmptyPack);
  }
  const auto queue = listOutboxItems(dir.path());
  ASSERT_EQ(queue.size(), 2u);
  // The only recipient of the first item is refused with 550, so the client sends RSET and goes on
  // to the second item in the same session.
  FakeServer server(smtpHello() + expect("MAIL FROM:<moi@plumeroc.test>") + send("250 ok\r\n") +
                    expect("RCPT TO:<a-refuse@example.org>") + send("550 5.1.1 inconnu\r\n") + expect("RSET") +
                    send("250 ok\r\n") + expect("MAIL FROM:<moi@plumeroc.test>") + send("250 ok\r\n") +
                    expect("RCPT TO:<b-accepte@example.org>") + send("250 ok\r\n") + expect("DATA") +
                    send("354 go\r\n") + Steps{FakeServer::skip(dataLines(queue[1]))} + send("250 queued\r\n") +
                    expect("QUIT") + send("221 bye\r\n"));
  RecordingTransfer host;
  sendThrough(server, dir.path(), queue, host);
  server.finish();
  EXPECT_EQ(server.failure(), "");
  const auto notSent = host.all<event::ItemNotSent>();
  ASSERT_EQ(notSent.size(), 1u);
  // A refused sole recipient makes the item unsent, with reason Transmission.
  EXPECT_EQ(notSent[0].reason, event::ItemNotSent::Reason::Transmission);
  EXPECT_EQ(notSent[0].subject, "a-refuse");
  EXPECT_EQ(notSent[0].detail.rfind("Tous les destinataires", 0), 0u) << notSent[0].detail;
  // Only the refused item stays queued, with its pack beside it; the accepted one moved to
  // ARCHIVE/ENVOYES as a .pvlx copy.
  EXPECT_EQ(listOutboxItems(dir.path()), std::vector<std::string>{queue[0]});
  EXPECT_TRUE(platform::fileExists(dir.file("BOITEENVOI/a-refuse.pack")));
  EXPECT_TRUE(platform::fileExists(dir.file("ARCHIVE/ENVOYES/b-accepte.pvlx")));
  EXPECT_FALSE(platform::fileExists(dir.file("ARCHIVE/ENVOYES/a-refuse.pvlx")));
  const auto sent = host.all<event::ItemSent>();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].recipients, std::vector<std::string>{"b-accepte@example.org"});  // whitelisted
  // The run ends saying it left one item unsent.
  EXPECT_TRUE(host.finished(Job::Sending));
  // The run's end reports the one item left unsent.
  EXPECT_EQ(host.lastEnd()->unsent, 1u);
}

TEST(TransferTranscript, AnAcceptedItemLeavesTheOutboxEvenWhenItsCopyOrOneRecipientFails) {
  ::plumeroc::testing::TempDir dir;
  OutboxMessage m;
  m.from = "moi@plumeroc.test";
  // Two recipients: the first will be refused and the second accepted, so DATA still goes ahead.
  m.to = "inconnu@example.org, connu@example.org";
  m.subject = "copie";
  m.parts = {{"text/plain", "texte"}};
  writeOutboxItem(dir.path(), "copie", formatOutboxMail(m, mimeBoundary(1), 1747000000), store::kEmptyPack);
  // The sent messages' folder cannot be made: a file stands in its place.
  ::plumeroc::testing::writeBytes(dir.file("ARCHIVE/ENVOYES"), "");
  const auto queue = listOutboxItems(dir.path());
  // A refused recipient does not stop the item once another one is accepted.
  FakeServer server(smtpHello() + expect("MAIL FROM:<moi@plumeroc.test>") + send("250 ok\r\n") +
                    expect("RCPT TO:<inconnu@example.org>") + send("550 5.1.1 inconnu\r\n") +
                    expect("RCPT TO:<connu@example.org>") + send("250 ok\r\n") + expect("DATA") +
                    send("354 go\r\n") + Steps{FakeServer::skip(dataLines(queue[0]))} + send("250 queued\r\n") +
                    expect("QUIT") + send("221 bye\r\n"));
  RecordingTransfer host;
  sendThrough(server, dir.path(), queue, host);
  server.finish();
  EXPECT_EQ(server.failure(), "");
  // The server has it: sending it again at every tick would only send it again.
  EXPECT_TRUE(listOutboxItems(dir.path()).empty());
  // The accepted item's pack is removed along with it, even though the copy to the sent folder
  // failed.
  EXPECT_FALSE(platform::fileExists(dir.file("BOITEENVOI/copie.pack")));
  const auto sent = host.all<event::ItemSent>();
  ASSERT_EQ(sent.size(), 1u);
  // The refused recipient is reported on the sent item, with the server's reply starting "550".
  ASSERT_EQ(sent[0].refused.size(), 1u);
  EXPECT_EQ(sent[0].refused[0].recipient, "inconnu@example.org");
  EXPECT_EQ(sent[0].refused[0].reply.rfind("550", 0), 0u) << sent[0].refused[0].reply;
  ASSERT_TRUE(sent[0].copyFailure);
  // The copy failure names the folder that could not be made.
  EXPECT_NE(sent[0].copyFailure->find("ARCHIVE/ENVOYES"), std::string::npos) << *sent[0].copyFailure;
  // Everything was sent: the run ends with errors, not as a failure.
  EXPECT_TRUE(host.finished(Job::Sending));
  // Nothing is left unsent, since the server accepted the item.
  EXPECT_EQ(host.lastEnd()->unsent, 0u);
}

TEST(TransferTranscript, AnItemWrittenWithoutAMessageIdLeavesWithOne) {
  ::plumeroc::testing::TempDir dir;
  // A raw item with no Message-ID header, ending in its dot line as outbox items do.
  writeOutboxItem(dir.path(), "ancien",
                  "From: moi@plumeroc.test\r\nTo: toi@example.org\r\nSubject: ancien\r\nContent-Type: text/plain\r\n"
                  "\r\ntexte\r\n.\r\n",
                  store::kEmptyPack);
  const auto queue = listOutboxItems(dir.path());
  // The first DATA line must be a Message-ID header the client adds. The skip count comes from the
  // stored item, which has none, so the expect consumes the added line and the skip the rest.
  FakeServer server(smtpHello() +
                    expect("MAIL FROM:<moi@plumeroc.test>") + send("250 ok\r\n") + expect("RCPT TO:<toi@example.org>") +
                    send("250 ok\r\n") + expect("DATA") + send("354 go\r\n") + expect("Message-ID: <*") +
                    Steps{FakeServer::skip(dataLines(queue[0]))} + send("250 queued\r\n") + expect("QUIT") +
                    send("221 bye\r\n"));
  const TransferInputs inputs = smtpInputsAt(server, dir.path());
  RecordingTransfer host;
  {
    platform::HeadlessMainThread main;
    OutboxSendingJob sending(main, host, host, inputs, queue);
    testing::runUntilFinished(main, sending);
  }
  server.finish();
  EXPECT_EQ(server.failure(), "");
  std::string sentId;
  // "Message-ID: " is 12 characters; substr(12) keeps just the id the server received.
  for (const auto& line : server.received())
    if (line.rfind("Message-ID: ", 0) == 0) sentId = line.substr(12);
  // "@plumeroc.test>" is 15 characters. The min keeps substr in range if the id were shorter.
  EXPECT_EQ(sentId.substr(sentId.size() - std::min<std::size_t>(sentId.size(), 15)), "@plumeroc.test>");
  // The sent copy keeps the identifier the message left with.
  const auto copy = store::decodeContainer(*platform::readFile(dir.file("ARCHIVE/ENVOYES/ancien.pvlx")));
  ASSERT_TRUE(copy);
  // The archived copy's Message-ID equals the one that went over the wire.
  EXPECT_EQ(*store::parseHeaderBlock(copy->header)->field("Message-ID"), sentId);
}

TEST(TransferTranscript, AFailedSmtpConnectionStillEndsWithTheEndStep) {
  ::plumeroc::testing::TempDir dir;
  OutboxMessage m;
  m.from = "moi@plumeroc.test";
  m.to = "toi@example.org";
  writeOutboxItem(dir.path(), "x", formatOutboxMail(m, mimeBoundary(1), 1747000000), store::kEmptyPack);
  // The server refuses the session with 554 and closes the connection before EHLO.
  FakeServer server(Steps{FakeServer::send("554 no service\r\n"), FakeServer::close()});
  RecordingTransfer host;
  sendThrough(server, dir.path(), listOutboxItems(dir.path()), host);
  EXPECT_EQ(host.all<event::SmtpConnectFailed>().size(), 1u);
  // The item stays queued after the failed connection.
  EXPECT_EQ(listOutboxItems(dir.path()).size(), 1u);
  EXPECT_TRUE(host.finished(Job::Sending));
  // The end step still runs, reporting the one item left unsent.
  EXPECT_EQ(host.lastEnd()->unsent, 1u);

  RecordingTransfer idle;
  // An empty queue: the single NothingToSend stage shows the job ends without going further, on a
  // server whose script is already spent.
  sendThrough(server, dir.path(), {}, idle);
  const auto stages = idle.all<event::SendingProgressed>();
  ASSERT_EQ(stages.size(), 1u);
  EXPECT_EQ(stages[0].stage, SendingStage::NothingToSend);
  EXPECT_TRUE(idle.finished(Job::Sending));
}

}  // namespace
}  // namespace plumeroc::engine
