// The four transfer jobs against the real Dovecot and Postfix, end to end, their events recorded.
#include <gtest/gtest.h>

#include "engine/outbox_item.h"
#include "engine/outbox_sending.h"
#include "engine/retrieval.h"
#include "engine/server_check.h"
#include "engine/server_deletion.h"
#include "engine/recording_transfer.h"
#include "engine/transfer_test_support.h"
#include "mail/message_ids.h"
#include "store/component_files.h"
#include "store/attachment_pack.h"
#include "support/temp_dir.h"

namespace plumeroc::engine {
namespace {

using testing::RecordingTransfer;
using testing::TestServers;

// Every test adds its own users, so their mailboxes start empty and do not mix.
const TestServers& servers() { return TestServers::get(); }

// The size check comes first so that the unsigned start offset cannot wrap below zero.
bool endsWith(const std::string& s, std::string_view end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// Builds the job on a fresh headless main thread, with host answering both as event sink and as
// questioner. It then pumps that thread until the job finishes and runs what is still pending, so
// all the events are recorded before the job is destroyed.
template <class Job, class... Args>
void runToEnd(RecordingTransfer& host, TransferInputs inputs, Args&&... args) {
  platform::HeadlessMainThread main;
  Job worker(main, host, host, std::move(inputs), std::forward<Args>(args)...);
  testing::runUntilFinished(main, worker);
}

TEST(TransferServers, CheckListsTwoAccountsThenRetrievalStoresEverythingAndEmptiesTheServers) {
  const auto a = servers().addUser("chk");
  const auto b = servers().addUser("chks");
  const auto empty = servers().addUser("chk0");
  servers().seed(a, {testing::datedMessage(1, "Un"), testing::datedMessage(2, "Deux"), testing::datedMessage(3, "Trois")});
  servers().seed(b, {testing::datedMessage(4, "Quatre"), testing::datedMessage(5, "Cinq")});
  ::plumeroc::testing::TempDir dir;
  auto inputs = testing::inputsFor(dir.path(), {testing::accountOf(a, servers().pop3, false),
                                                testing::accountOf(b, servers().pop3s, true),
                                                testing::accountOf(empty, servers().pop3, false)});
  // Account 1 is left out of automatic checks, and only the check run with false below honours
  // that.
  inputs.accounts[1].checkedAutomatically = false;

  RecordingTransfer timer;
  runToEnd<ServerCheckJob>(timer, inputs, false);  // the timer's check skips account 1
  // Three rows: a's three messages, none from the empty account, and none of b's two.
  EXPECT_EQ(timer.listed().size(), 3u);

  RecordingTransfer host;
  // A check run with true visits every account, so b's two messages are listed as well, five in
  // all.
  runToEnd<ServerCheckJob>(host, inputs, true);
  const auto listed = host.all<event::ListingEntryFound>();
  ASSERT_EQ(listed.size(), 5u);
  EXPECT_EQ(listed[0].message.header.subject, "Un");
  EXPECT_EQ(listed[0].account.server, "localhost");
  EXPECT_EQ(listed[0].account.user, a.name);
  EXPECT_EQ(listed[0].message.number, 1u);
  EXPECT_EQ(listed[0].message.header.priority, 3);
  EXPECT_FALSE(listed[0].trustedDespiteBlocked);
  // Row 3 is b's first message, seeded with day 4, so its date text begins 04. Its index is b's
  // place in inputs.accounts.
  EXPECT_EQ(listed[3].message.header.dateText.substr(0, 10), "04/05/2025");
  EXPECT_EQ(listed[3].account.index, 1u);
  EXPECT_EQ(listed[4].message.header.from, "Expediteur <expediteur5@example.org>");
  // Each account's count, for its summary row and the new-mail announcement (5 in all).
  std::vector<std::uint32_t> counts;
  for (const auto& opened : host.all<event::AccountOpened>()) counts.push_back(opened.messages);
  EXPECT_EQ(counts, (std::vector<std::uint32_t>{3, 2, 0}));
  EXPECT_EQ(host.all<event::AccountDone>().size(), 3u);
  EXPECT_TRUE(host.finished(Job::Check));
  EXPECT_EQ(host.junkReviews, 0);

  RecordingTransfer retrieval;
  runToEnd<RetrievalJob>(retrieval, inputs, RetrievalRequest{});
  EXPECT_EQ(retrieval.registered().size(), 5u);
  EXPECT_EQ(retrieval.all<event::MessageDownloading>().size(), 5u);  // each takes its listing row away
  EXPECT_TRUE(servers().messageFiles(a).empty());
  EXPECT_TRUE(servers().messageFiles(b).empty());
  // Both expected lists are alphabetical, not in the order the server gave.
  EXPECT_EQ(testing::storedSubjects(testing::accountFolder(dir.path(), inputs.accounts[0])),
            (std::vector<std::string>{"Deux", "Trois", "Un"}));
  EXPECT_EQ(testing::storedSubjects(testing::accountFolder(dir.path(), inputs.accounts[1])),
            (std::vector<std::string>{"Cinq", "Quatre"}));
  const store::StoredMessage first = retrieval.registered().front().stored;
  EXPECT_TRUE(platform::fileExists(first.path));
  // The origin and the folder the message is listed in are both the folder name built from server
  // and user.
  EXPECT_EQ(first.origin, text::accountFolderName("localhost", a.name));
  EXPECT_EQ(retrieval.registered().front().folder, first.origin);
  // A retrieval that reaches its end removes its journal from the account folder.
  EXPECT_FALSE(platform::fileExists(testing::accountFolder(dir.path(), inputs.accounts[0]) + "retrieval.journal"));
  EXPECT_TRUE(retrieval.finished(Job::Retrieval));
  // note() counts each callback that did not arrive on the main thread, so all three jobs must
  // report only there.
  EXPECT_EQ(timer.offMainThread + host.offMainThread + retrieval.offMainThread, 0);
}

TEST(TransferServers, OfferToKeepLeftToCountDownKeepsTheMessagesAndTheirKeys) {
  const auto user = servers().addUser("offerkeep");
  servers().seed(user, {testing::datedMessage(1, "Gardez-moi"), testing::datedMessage(2, "Moi aussi")});
  ::plumeroc::testing::TempDir dir;
  auto inputs = testing::inputsFor(dir.path(), {testing::accountOf(user, servers().pop3, false)});
  inputs.settings.offerToKeepOnServer = true;
  RecordingTransfer host;  // its answer is the count-down's: keep, and do not download again

  runToEnd<RetrievalJob>(host, inputs, RetrievalRequest{});
  EXPECT_EQ(host.registered().size(), 2u);
  ASSERT_EQ(host.questions.size(), 2u);
  EXPECT_EQ(host.questions[0].subject, "Gardez-moi");
  EXPECT_EQ(host.kept.size(), 2u);
  EXPECT_EQ(servers().messageFiles(user).size(), 2u);

  // The second run finds both keys through keptOnServer, so it neither downloads them nor asks
  // again.
  runToEnd<RetrievalJob>(host, inputs, RetrievalRequest{});
  EXPECT_EQ(host.registered().size(), 2u);  // nothing downloaded again
  EXPECT_EQ(host.questions.size(), 2u);
  EXPECT_EQ(testing::storedSubjects(testing::accountFolder(dir.path(), inputs.accounts[0])).size(), 2u);

  // "Oui" to deletion and the same answer for the others: one question, both deleted.
  const auto other = servers().addUser("offerkeep2");
  servers().seed(other, {testing::datedMessage(3, "A"), testing::datedMessage(4, "B")});
  auto second = testing::inputsFor(dir.path(), {testing::accountOf(other, servers().pop3, false)});
  second.settings.offerToKeepOnServer = true;
  RecordingTransfer deleting;
  deleting.answer = {true, false, true};
  runToEnd<RetrievalJob>(deleting, second, RetrievalRequest{});
  // One question settles both messages, so nothing reaches kept and the server is emptied.
  EXPECT_EQ(deleting.questions.size(), 1u);
  EXPECT_TRUE(deleting.kept.empty());
  EXPECT_TRUE(servers().messageFiles(other).empty());
}

TEST(TransferServers, SelectedModeTakesOnlyTheMatchingDateAndSize) {
  const auto user = servers().addUser("select");
  servers().seed(user, {testing::datedMessage(1, "Un"), testing::datedMessage(2, "Deux"),
                        testing::datedMessage(3, "Trois", "Un corps plus long\n")});
  ::plumeroc::testing::TempDir dir;
  auto inputs = testing::inputsFor(dir.path(), {testing::accountOf(user, servers().pop3, false)});
  RecordingTransfer host;
  runToEnd<ServerCheckJob>(host, inputs, true);
  const auto listed = host.listed();
  ASSERT_EQ(listed.size(), 3u);

  RetrievalRequest request;
  request.mode = RetrievalRequest::Mode::Selected;
  // The selection passes the date text and the size, as text, of the second listed message. Only
  // the message that matches both is taken.
  request.dateTexts = {listed[1].header.dateText};
  request.sizes = {std::to_string(listed[1].size)};
  runToEnd<RetrievalJob>(host, inputs, request);
  ASSERT_EQ(host.registered().size(), 1u);
  EXPECT_EQ(host.registered()[0].stored.subject, "Deux");
  EXPECT_EQ(servers().messageFiles(user).size(), 2u);
  const auto downloading = host.all<event::MessageDownloading>();
  ASSERT_EQ(downloading.size(), 1u);
  // number is the message's place on the server and messages is the mailbox's count, although only
  // one message is downloaded.
  EXPECT_EQ(downloading[0].number, 2u);
  EXPECT_EQ(downloading[0].messages, 3u);
  EXPECT_TRUE(downloading[0].selectedOnly);  // shown as filtering
}

TEST(TransferServers, ViolentAntiSpamDeletesOnTheServerAndKeepsASpamRecord) {
  const auto user = servers().addUser("violent");
  servers().seed(user, {testing::datedMessage(1, "Bonjour"), testing::datedMessage(2, "Achetez du VIAGRA"),
                        testing::datedMessage(3, "Salut")});
  ::plumeroc::testing::TempDir dir;
  auto inputs = testing::inputsFor(dir.path(), {testing::accountOf(user, servers().pop3, false)});
  inputs.settings.spamFiltering = true;
  inputs.settings.spamDeleteWithoutAsking = true;
  RecordingTransfer host;
  host.spamWord = "VIAGRA";
  runToEnd<ServerCheckJob>(host, inputs, true);

  // With deletion without asking, the spam found at check is not listed. It is reported as
  // SpamToDelete and removed from the server. SPAM then holds an .INFO file with the server name
  // and a .mail file with the message.
  EXPECT_EQ(host.listed().size(), 2u);
  const auto spam = host.all<event::SpamToDelete>();
  ASSERT_EQ(spam.size(), 1u);
  EXPECT_EQ(spam[0].account.server, "localhost");
  EXPECT_EQ(spam[0].message.header.from, "Expediteur <expediteur2@example.org>");
  EXPECT_TRUE(host.all<event::SpamRecordFailed>().empty());
  EXPECT_EQ(servers().messageFiles(user).size(), 2u);
  auto record = platform::listDirectory(dir.path() + "SPAM");
  // Sorted so that the checks below do not depend on the directory listing's order.
  std::sort(record.begin(), record.end());
  ASSERT_EQ(record.size(), 2u);
  EXPECT_TRUE(endsWith(record[0], ".INFO"));
  EXPECT_TRUE(endsWith(record[1], ".mail"));
  EXPECT_EQ(platform::readFile(dir.path() + "SPAM/" + record[0]), "localhost\r\n");
  EXPECT_NE(platform::readFile(dir.path() + "SPAM/" + record[1])->find("Subject: Achetez du VIAGRA"), std::string::npos);
}

TEST(TransferServers, ModerateAntiSpamFillsTheJunkListAndTheDeletionRemovesTheTickedOnes) {
  const auto user = servers().addUser("moderate");
  servers().seed(user, {testing::datedMessage(1, "Promo 1"), testing::datedMessage(2, "Bonjour"),
                        testing::datedMessage(3, "Promo 2")});
  ::plumeroc::testing::TempDir dir;
  // On the TLS port: the deletion must take port and TLS from the account.
  auto inputs = testing::inputsFor(dir.path(), {testing::accountOf(user, servers().pop3s, true)});
  inputs.settings.spamFiltering = true;
  RecordingTransfer host;
  host.spamWord = "Promo";
  // Without deletion without asking, both spam messages become JunkCandidate events. The review is
  // asked for once, and the server keeps all three messages.
  runToEnd<ServerCheckJob>(host, inputs, true);
  EXPECT_EQ(host.listed().size(), 1u);
  const auto junk = host.all<event::JunkCandidate>();
  ASSERT_EQ(junk.size(), 2u);
  EXPECT_EQ(host.junkReviews, 1);
  EXPECT_EQ(servers().messageFiles(user).size(), 3u);

  // Messages to delete are named by server, user and password, then by the date text and size of
  // each. The two lists are filled in step.
  DeletionRequest request;
  request.servers = {{"localhost", user.name, user.password}};
  for (const auto& candidate : junk) {
    request.dateTexts.push_back(candidate.message.header.dateText);
    request.sizes.push_back(std::to_string(candidate.message.size));
  }
  request.asSpam = true;
  RecordingTransfer deletion;
  runToEnd<ServerDeletionJob>(deletion, inputs, request);
  EXPECT_EQ(servers().messageFiles(user).size(), 1u);
  const auto deleted = deletion.all<event::MessageDeletedOnServer>();
  ASSERT_EQ(deleted.size(), 2u);
  // The request's asSpam is carried into each deletion event. The account fields identify the
  // anti-spam row.
  EXPECT_TRUE(deleted[0].asSpam);
  EXPECT_EQ(deleted[0].account.user, user.name);  // the anti-spam row's recipient
  EXPECT_EQ(deleted[0].account.index, 0u);
  ASSERT_EQ(deletion.all<event::DeletionsSent>().size(), 1u);
  // Both deletions are reported as a single DeletionsSent with a count of two.
  EXPECT_EQ(deletion.all<event::DeletionsSent>()[0].count, 2u);
  EXPECT_TRUE(deletion.finished(Job::Deletion));
}

TEST(TransferServers, AnOutboxItemGoesThroughPostfixWithItsImageAndIsKeptAsSent) {
  const auto sender = servers().addUser("sender");
  const auto to = servers().addUser("to");
  const auto copy = servers().addUser("cc");
  ::plumeroc::testing::TempDir dir;
  OutboxMessage message;
  message.from = "\"Moi\" <" + sender.address + ">";
  message.to = to.address;
  message.cc = copy.address;
  message.subject = "Avec une image \xE9t\xE9";
  message.parts = {{"text/plain", "Voici le logo"}, {"text/html", "<p>Voici <img src=\"logo.png\"></p>"}};
  message.threading = mail::replyThreading("<question@exemple.test>", "<debut@exemple.test>");
  // The length constructor keeps the embedded zero bytes, which a plain literal would cut off at
  // the first one.
  const std::string png = std::string("\x89PNG\r\n\x1A\n\0\0\0", 11) + std::string(3000, 'i');
  // The queued item pairs the formatted mail with a pack holding the image under the name the HTML
  // uses.
  writeOutboxItem(dir.path(), "item1", formatOutboxMail(message, mimeBoundary(7), std::time(nullptr)),
                  *store::buildPack({{"logo.png", png}}));

  auto inputs = testing::inputsFor(dir.path(), {testing::accountOf(to, servers().pop3, false)});
  inputs.settings.smtpServer = "localhost";
  inputs.settings.smtpPort = servers().submission;
  inputs.settings.smtpAuthentication = true;
  inputs.settings.smtpUsername = sender.name;
  inputs.settings.smtpPassword = sender.password;
  inputs.settings.smtpSsl = true;
  RecordingTransfer host;
  runToEnd<OutboxSendingJob>(host, inputs, listOutboxItems(dir.path()));

  // Delivery through Postfix is not immediate, so the test waits for each mailbox to receive its
  // message.
  ASSERT_TRUE(servers().waitForMessages(to, 1));
  EXPECT_TRUE(servers().waitForMessages(copy, 1));
  EXPECT_TRUE(listOutboxItems(dir.path()).empty());
  // Sending empties the outbox and files a copy under ARCHIVE/ENVOYES, named after the item.
  EXPECT_TRUE(platform::listDirectory(dir.path() + "BOITEENVOI").empty());
  const auto itemsSent = host.all<event::ItemSent>();
  ASSERT_EQ(itemsSent.size(), 1u);
  EXPECT_EQ(itemsSent[0].subject, "Avec une image \xE9t\xE9");
  EXPECT_EQ(itemsSent[0].recipients, (std::vector<std::string>{to.address, copy.address}));  // to be whitelisted
  EXPECT_TRUE(itemsSent[0].refused.empty());
  EXPECT_FALSE(itemsSent[0].copyFailure);
  const auto sent = platform::readFile(dir.path() + "ARCHIVE/ENVOYES/item1.pvlx");
  ASSERT_TRUE(sent);
  const auto image = store::decodeContainer(*sent);
  ASSERT_TRUE(image);
  EXPECT_EQ(store::parseInfoFile(image->info).readFlag, "1");
  EXPECT_EQ(store::parseInfoFile(image->info).notification, "11");
  // The sent copy's text is the HTML part, not the plain one.
  EXPECT_EQ(image->text, "<p>Voici <img src=\"logo.png\"></p>");
  const auto sentHeader = store::parseHeaderBlock(image->header);
  ASSERT_TRUE(sentHeader && sentHeader->field("Message-ID"));
  EXPECT_TRUE(host.finished(Job::Sending));
  EXPECT_EQ(host.lastEnd()->unsent, 0u);

  // Retrieved again, the message has its image attached and the body shows it by name.
  runToEnd<RetrievalJob>(host, inputs, RetrievalRequest{});
  ASSERT_EQ(host.registered().size(), 1u);
  const WrittenMessage got = host.registered()[0];
  EXPECT_EQ(got.stored.subject, "Avec une image \xE9t\xE9");
  // It arrives with the identifier it was queued with (not one the server made up), threaded.
  EXPECT_EQ(got.messageId, *sentHeader->field("Message-ID"));
  // References lists the older id first, the reverse of the order the arguments were given to
  // replyThreading.
  EXPECT_EQ(got.references, "<debut@exemple.test> <question@exemple.test>");
  EXPECT_TRUE(got.stored.hasAttachments);
  const auto stored = store::decodeContainer(*platform::readFile(got.stored.path));
  ASSERT_TRUE(stored);
  EXPECT_NE(stored->text.find("<img src=\"logo.png\">"), std::string::npos) << stored->text;
  const auto entries = store::readPackDirectory(stored->pack);
  ASSERT_TRUE(entries && entries->size() == 1u);
  // The pack entry's offset and size slice out exactly the original image bytes.
  EXPECT_EQ(stored->pack.substr((*entries)[0].offset, (*entries)[0].size), png);
}

TEST(TransferServers, AWrongPasswordAsksForTheRightOne) {
  const auto user = servers().addUser("wrongpw");
  ::plumeroc::testing::TempDir dir;
  auto inputs = testing::inputsFor(dir.path(), {testing::accountOf(user, servers().pop3, false)});
  inputs.accounts[0].password = "faux";
  RecordingTransfer host;
  runToEnd<ServerCheckJob>(host, inputs, true);
  EXPECT_TRUE(host.failed(AccountFailure::LoginRefused));
  // A refused login asks once for a new password. The recorder answers nullopt, so the account
  // fails.
  EXPECT_EQ(host.passwordAsked, (std::vector<std::string>{"0 localhost " + user.name}));

  runToEnd<RetrievalJob>(host, inputs, RetrievalRequest{});
  // The retrieval asks once more, making two in all, and its failure detail starts with the given
  // text.
  EXPECT_EQ(host.passwordAsked.size(), 2u);
  EXPECT_TRUE(host.failed(AccountFailure::LoginRefused, "Echec du LOGIN"));
  EXPECT_TRUE(host.finished(Job::Retrieval));
}

}  // namespace
}  // namespace plumeroc::engine
