// The four transfer threads against the real Dovecot and Postfix, end to end, with a fake core.
#include <gtest/gtest.h>

#include "engine/engine_texts.h"
#include "engine/outbox_item.h"
#include "engine/outbox_sending.h"
#include "engine/retrieval.h"
#include "engine/server_check.h"
#include "engine/server_deletion.h"
#include "engine/fake_transfer_host.h"
#include "engine/transfer_test_support.h"
#include "mail/message_ids.h"
#include "store/component_files.h"
#include "store/attachment_pack.h"
#include "support/temp_dir.h"

namespace plumeroc::engine {
namespace {

using testing::FakeTransferHost;
using testing::TestServers;

const TestServers& servers() { return TestServers::get(); }

bool endsWith(const std::string& s, std::string_view end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

template <class Worker, class Host, class... Args>
void runToEnd(Host& host, TransferInputs inputs, Args&&... args) {
  platform::HeadlessMainThread main;
  Worker worker(main, host, std::move(inputs), std::forward<Args>(args)...);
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
  inputs.accounts[1].checkedAutomatically = false;

  FakeTransferHost host;
  runToEnd<THNumber>(host, inputs, false);  // the timer's check skips account 1
  EXPECT_EQ(host.listing.size(), 3u);

  runToEnd<THNumber>(host, inputs, true);
  ASSERT_EQ(host.listing.size(), 5u);
  EXPECT_EQ(host.listing[0].subject, "Un");
  EXPECT_EQ(host.listing[0].server, "localhost");
  EXPECT_EQ(host.listing[0].user, a.name);
  EXPECT_EQ(host.listing[0].number, "1");
  EXPECT_EQ(host.listing[0].priority, "3");
  EXPECT_EQ(host.listing[0].icon, 0);
  EXPECT_EQ(host.listing[3].dateText.substr(0, 10), "04/05/2025");
  ASSERT_EQ(host.notices.size(), 2u);
  EXPECT_EQ(host.notices[1].total, 5u);
  EXPECT_EQ(host.notices[1].balloonText, "Vous avez 5 messages sur le serveur !");
  EXPECT_TRUE(endsWith(host.accountStatuses[0].back(), " Il y a 3 message(s) sur le serveur"));
  EXPECT_TRUE(endsWith(host.accountStatuses[2].back(), " Aucun message sur le serveur"));
  EXPECT_EQ(host.senders[1], " Expediteur <expediteur4@example.org> Expediteur <expediteur5@example.org>");
  EXPECT_TRUE(host.ended(Operation::Check));
  EXPECT_EQ(host.retrievalsStarted, 0);

  runToEnd<THRETRIEVE>(host, inputs, RetrievalRequest{});
  EXPECT_EQ(host.registered.size(), 5u);
  EXPECT_TRUE(host.listing.empty());
  EXPECT_TRUE(servers().messageFiles(a).empty());
  EXPECT_TRUE(servers().messageFiles(b).empty());
  EXPECT_EQ(testing::storedSubjects(testing::accountFolder(dir.path(), inputs.accounts[0])),
            (std::vector<std::string>{"Deux", "Trois", "Un"}));
  EXPECT_EQ(testing::storedSubjects(testing::accountFolder(dir.path(), inputs.accounts[1])),
            (std::vector<std::string>{"Cinq", "Quatre"}));
  const store::StoredMessage& first = host.registered.front().message.stored;
  EXPECT_TRUE(platform::fileExists(first.path));
  EXPECT_EQ(first.origin, text::accountFolderName("localhost", a.name));
  EXPECT_EQ(host.registered.front().message.folder, first.origin);
  EXPECT_FALSE(platform::fileExists(testing::accountFolder(dir.path(), inputs.accounts[0]) + "retrieval.journal"));
  EXPECT_TRUE(host.ended(Operation::Retrieve));
  EXPECT_EQ(host.filterReports, 1);
  EXPECT_EQ(host.offMainThread, 0);
}

TEST(TransferServers, ProposeModeLeftToCountDownKeepsTheMessagesAndTheirKeys) {
  const auto user = servers().addUser("propose");
  servers().seed(user, {testing::datedMessage(1, "Gardez-moi"), testing::datedMessage(2, "Moi aussi")});
  ::plumeroc::testing::TempDir dir;
  auto inputs = testing::inputsFor(dir.path(), {testing::accountOf(user, servers().pop3, false)});
  inputs.settings.offerToKeepOnServer = true;
  FakeTransferHost host;  // its answer is the count-down's: keep, and do not download again

  runToEnd<THRETRIEVE>(host, inputs, RetrievalRequest{});
  EXPECT_EQ(host.registered.size(), 2u);
  ASSERT_EQ(host.questions.size(), 2u);
  EXPECT_EQ(host.questions[0].subject, "Gardez-moi");
  EXPECT_EQ(host.kept.size(), 2u);
  EXPECT_EQ(servers().messageFiles(user).size(), 2u);

  runToEnd<THRETRIEVE>(host, inputs, RetrievalRequest{});
  EXPECT_EQ(host.registered.size(), 2u);  // nothing downloaded again
  EXPECT_EQ(host.questions.size(), 2u);
  EXPECT_EQ(testing::storedSubjects(testing::accountFolder(dir.path(), inputs.accounts[0])).size(), 2u);

  // "Oui" to deletion and the same answer for the others: one question, both deleted.
  const auto other = servers().addUser("propose2");
  servers().seed(other, {testing::datedMessage(3, "A"), testing::datedMessage(4, "B")});
  auto second = testing::inputsFor(dir.path(), {testing::accountOf(other, servers().pop3, false)});
  second.settings.offerToKeepOnServer = true;
  FakeTransferHost deleting;
  deleting.answer = {true, false, true};
  runToEnd<THRETRIEVE>(deleting, second, RetrievalRequest{});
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
  FakeTransferHost host;
  runToEnd<THNumber>(host, inputs, true);
  ASSERT_EQ(host.listing.size(), 3u);

  RetrievalRequest request;
  request.mode = RetrievalRequest::Mode::Selected;
  request.dateTexts = {host.listing[1].dateText};
  request.sizes = {host.listing[1].size};
  runToEnd<THRETRIEVE>(host, inputs, request);
  ASSERT_EQ(host.registered.size(), 1u);
  EXPECT_EQ(host.registered[0].message.stored.subject, "Deux");
  EXPECT_EQ(servers().messageFiles(user).size(), 2u);
  EXPECT_TRUE(std::find(host.statuses.begin(), host.statuses.end(), "Filtrage du message 2 sur 3") != host.statuses.end());
}

TEST(TransferServers, ViolentAntiSpamDeletesOnTheServerAndKeepsASpamRecord) {
  const auto user = servers().addUser("violent");
  servers().seed(user, {testing::datedMessage(1, "Bonjour"), testing::datedMessage(2, "Achetez du VIAGRA"),
                        testing::datedMessage(3, "Salut")});
  ::plumeroc::testing::TempDir dir;
  auto inputs = testing::inputsFor(dir.path(), {testing::accountOf(user, servers().pop3, false)});
  inputs.settings.spamFiltering = true;
  inputs.settings.spamDeleteWithoutAsking = true;
  FakeTransferHost host;
  host.spamWord = "VIAGRA";
  runToEnd<THNumber>(host, inputs, true);

  EXPECT_EQ(host.listing.size(), 2u);
  ASSERT_EQ(host.antispam.size(), 1u);
  EXPECT_EQ(host.antispam[0].recoverable, "Impossible de r\xE9""cup\xE9rer");
  EXPECT_EQ(host.antispam[0].identifier, "Aucun");
  EXPECT_EQ(host.notices.at(0).spam, "localhost + Expediteur <expediteur2@example.org> ");
  EXPECT_EQ(servers().messageFiles(user).size(), 2u);
  auto record = platform::listDirectory(dir.path() + "SPAM");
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
  FakeTransferHost host;
  host.spamWord = "Promo";
  runToEnd<THNumber>(host, inputs, true);
  EXPECT_EQ(host.listing.size(), 1u);
  ASSERT_EQ(host.junk.size(), 2u);
  EXPECT_EQ(host.junkAssistantShown, 1);
  EXPECT_EQ(servers().messageFiles(user).size(), 3u);

  DeletionRequest request;
  request.servers = {{"localhost", user.name, user.password}};
  for (const auto& row : host.junk) {
    request.dateTexts.push_back(row.dateText);
    request.sizes.push_back(row.size);
  }
  request.spamRows = true;
  runToEnd<THDELETE>(host, inputs, request);
  EXPECT_EQ(servers().messageFiles(user).size(), 1u);
  EXPECT_EQ(host.removedRows.size(), 2u);
  ASSERT_EQ(host.antispam.size(), 2u);
  EXPECT_EQ(host.antispam[0].recipients, user.name);
  EXPECT_TRUE(host.logged("Fin de la suppression"));
  EXPECT_TRUE(host.ended(Operation::Delete));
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
  const std::string png = std::string("\x89PNG\r\n\x1A\n\0\0\0", 11) + std::string(3000, 'i');
  writeOutboxItem(dir.path(), "item1", formatOutboxMail(message, mimeBoundary(7), std::time(nullptr)),
                  *store::buildPack({{"logo.png", png}}));

  auto inputs = testing::inputsFor(dir.path(), {testing::accountOf(to, servers().pop3, false)});
  inputs.settings.smtpServer = "localhost";
  inputs.settings.smtpPort = servers().submission;
  inputs.settings.smtpAuthentication = true;
  inputs.settings.smtpUsername = sender.name;
  inputs.settings.smtpPassword = sender.password;
  inputs.settings.smtpSsl = true;
  FakeTransferHost host;
  runToEnd<THSEND>(host, inputs, listOutboxItems(dir.path()));

  ASSERT_TRUE(servers().waitForMessages(to, 1)) << ::testing::PrintToString(host.logs);
  EXPECT_TRUE(servers().waitForMessages(copy, 1));
  EXPECT_TRUE(listOutboxItems(dir.path()).empty());
  EXPECT_TRUE(platform::listDirectory(dir.path() + "BOITEENVOI").empty());
  EXPECT_EQ(host.whitelist, (std::vector<std::string>{to.address + ", " + copy.address}));
  EXPECT_TRUE(host.logged("Message avec comme titre Avec une image \xE9t\xE9 envoy\xE9 avec succ\xE8s !"));
  const auto sent = platform::readFile(dir.path() + "ARCHIVE/ENVOYES/item1.pvlx");
  ASSERT_TRUE(sent);
  const auto image = store::decodeContainer(*sent);
  ASSERT_TRUE(image);
  EXPECT_EQ(store::parseInfoFile(image->info).readFlag, "1");
  EXPECT_EQ(store::parseInfoFile(image->info).notification, "11");
  EXPECT_EQ(image->text, "<p>Voici <img src=\"logo.png\"></p>");
  const auto sentHeader = store::parseHeaderBlock(image->header);
  ASSERT_TRUE(sentHeader && sentHeader->field("Message-ID"));
  EXPECT_EQ(host.antispamSaves, 1);
  EXPECT_TRUE(host.ended(Operation::Send));

  // Retrieved again, the message has its image attached and the body shows it by name.
  runToEnd<THRETRIEVE>(host, inputs, RetrievalRequest{});
  ASSERT_EQ(host.registered.size(), 1u);
  const WrittenMessage& got = host.registered[0].message;
  EXPECT_EQ(got.stored.subject, "Avec une image \xE9t\xE9");
  // It arrives with the identifier it was queued with (not one the server made up), threaded.
  EXPECT_EQ(got.messageId, *sentHeader->field("Message-ID"));
  EXPECT_EQ(got.references, "<debut@exemple.test> <question@exemple.test>");
  EXPECT_TRUE(got.stored.hasAttachments);
  const auto stored = store::decodeContainer(*platform::readFile(got.stored.path));
  ASSERT_TRUE(stored);
  EXPECT_NE(stored->text.find("<img src=\"logo.png\">"), std::string::npos) << stored->text;
  const auto entries = store::readPackDirectory(stored->pack);
  ASSERT_TRUE(entries && entries->size() == 1u);
  EXPECT_EQ(stored->pack.substr((*entries)[0].offset, (*entries)[0].size), png);
}

TEST(TransferServers, AWrongPasswordAsksForTheRightOne) {
  const auto user = servers().addUser("wrongpw");
  ::plumeroc::testing::TempDir dir;
  auto inputs = testing::inputsFor(dir.path(), {testing::accountOf(user, servers().pop3, false)});
  inputs.accounts[0].password = "faux";
  FakeTransferHost host;
  runToEnd<THNumber>(host, inputs, true);
  EXPECT_EQ(host.accountStatuses[0].back(), "Identification Impossible");
  EXPECT_EQ(host.passwordAsked, (std::vector<std::string>{"0 localhost " + user.name}));

  runToEnd<THRETRIEVE>(host, inputs, RetrievalRequest{});
  EXPECT_EQ(host.passwordAsked.size(), 2u);
  EXPECT_TRUE(host.logged("Erreur : Impossible de se connecter  Echec du LOGIN"));
  EXPECT_TRUE(host.ended(Operation::Retrieve));
}

}  // namespace
}  // namespace plumeroc::engine
