// The server operations through the core, end to end against the real Dovecot and Postfix.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

#include "app/transfer_fixture.h"
#include "engine/outbox_item.h"
#include "engine/transfer_test_support.h"
#include "mail/rfc822_date.h"
#include "net/support/test_servers.h"
#include "net/trusted_certificates.h"
#include "platform/file_io.h"
#include "store/store_layout.h"
#include "text/name_filters.h"

namespace plumeroc::app {
namespace {

using plumeroc::testing::accountOf;
using plumeroc::testing::datedMessage;
using plumeroc::testing::TestServers;
using testing::TransferCore;

// Every test shares the one server pair that TestServers::get() returns, and each test creates
// users under its own names, so the mailboxes seeded by one test are not seen by another.
const TestServers& servers() { return TestServers::get(); }

// The connection trusts the test servers' certificate file and waits up to 10000 ms on a read; the
// certificate test builds its own options without the file so that verification fails.
TransferOperations::Options serverOptions() {
  TransferOperations::Options options{{}, platform::GroupCommit::Flush::Auto};
  options.connection.caFile = servers().certFile;
  options.connection.readTimeoutMs = 10000;
  return options;
}

// Sending through Postfix's submission port, logged in as the sender.
config::Configuration sendingAs(const TestServers::User& sender) {
  // Uses the submission port with authentication, logged in as the sender; the refusal test uses
  // the plain smtp port without these settings, and Postfix then refuses to relay.
  config::Configuration c;
  c.settings.smtpServer = "localhost";
  c.settings.smtpPort = servers().submission;
  c.settings.smtpAuthentication = true;
  c.settings.smtpUsername = sender.name;
  c.settings.smtpPassword = sender.password;
  c.settings.smtpEmail = sender.address;
  c.settings.smtpSsl = true;
  return c;
}

// An outbox item of one text part, without attachments.
void queueItem(const TransferCore& core, const std::string& name, const std::string& from, const std::string& to) {
  engine::OutboxMessage message;
  message.from = from;
  message.to = to;
  message.subject = name;
  message.parts = {{"text/plain", "Bonjour"}};
  // Written straight into the data folder, so an item queued before start() is in the outbox tab
  // once the core loads (checked at 182); one queued later needs reloadOutbox(), as at 219.
  engine::writeOutboxItem(core.data(), name, engine::formatOutboxMail(message, engine::mimeBoundary(3), 0), "   0");
}

TEST(TransferThroughTheCore, ACheckListsTwoAccountsAndTheRetrievalStoresAndRegistersThem) {
  const auto a = servers().addUser("appchk");
  const auto b = servers().addUser("appchks");
  servers().seed(a, {datedMessage(1, "Un"), datedMessage(2, "Deux"), datedMessage(3, "Trois")});
  servers().seed(b, {datedMessage(4, "Quatre"), datedMessage(5, "Cinq")});
  TransferCore core;
  config::Configuration c;
  c.settings.announceInTray = true;
  // Two accounts on two ports, the second through pop3s, so one check covers both the plain and
  // the TLS path.
  c.accounts = {accountOf(a, servers().pop3, false), accountOf(b, servers().pop3s, true)};
  core.configure(c);
  core.start(serverOptions());

  core.ops->check();
  // check() only launches the work: the checking flag is already up before runUntilIdle() lets it
  // finish, and is down afterwards.
  EXPECT_TRUE(core.app->transfers().flags().checking);
  core.runUntilIdle();
  EXPECT_FALSE(core.app->transfers().flags().any());
  const ListModel& listing = core.app->presentation().tabs().serverListing();
  // 3 messages for a plus 2 for b gives 5 rows, in account order: row 0 is a's first message ("Un"
  // in column 3) and row 4 is b's last, whose column 2 names b.
  ASSERT_EQ(listing.size(), 5u);
  EXPECT_EQ(listing.cell(0, 3), "Un");
  EXPECT_EQ(listing.cell(4, 2), b.name);
  const auto& raised = core.ops->models().newMail.current();
  ASSERT_TRUE(raised);
  // The balloon counts the messages over both accounts, 3 + 2 = 5.
  EXPECT_EQ(raised->balloonText, "Vous avez 5 messages sur le serveur !");
  EXPECT_EQ(core.ops->models().newMail.tray(), NewMailState::Tray::NewMail);
  EXPECT_TRUE(core.logged("L'utilisateur lance le thread de v\xE9rification des messages sur le serveur"));
  EXPECT_TRUE(core.ops->models().failedAccounts.empty());

  // Retrieval takes every message off both servers and clears the server listing, which only
  // described what was still there.
  core.ops->retrieveAll();
  core.runUntilIdle();
  EXPECT_FALSE(core.app->transfers().flags().any());
  EXPECT_TRUE(listing.empty());
  EXPECT_TRUE(servers().messageFiles(a).empty());
  EXPECT_TRUE(servers().messageFiles(b).empty());
  // Each account has its own folder; every container found in either folder must be registered in
  // the stored-mail catalog, and there must be 5 of them in all.
  std::size_t stored = 0;
  for (const auto& account : c.accounts)
    for (const auto& path : store::listContainers(core.data(text::accountFolderName(account.server, account.user)))) {
      ++stored;
      EXPECT_TRUE(core.app->storedMail().catalog().contains(path)) << path;
    }
  EXPECT_EQ(stored, 5u);
  EXPECT_EQ(core.app->presentation().tabs().newMessages().size(), 5u);
  EXPECT_EQ(core.ops->models().receivedJournal.size(), 5u);
  // Only a's own 3 messages appear in a's tab, not b's 2.
  const Tab* tab = core.app->presentation().tabs().tabOfFolder(text::accountFolderName("localhost", a.name));
  ASSERT_TRUE(tab);
  EXPECT_EQ(tab->list->size(), 3u);
}

TEST(TransferThroughTheCore, EveryRetrievedMessageReachesItsRowsWithItsIdentity) {
  const auto user = servers().addUser("appident");
  // The second subject holds the word blocked below, so one message is kept and one goes to spam.
  servers().seed(user, {datedMessage(1, "Bonjour"), datedMessage(2, "Achetez du VIAGRA")});
  TransferCore core;
  config::Configuration c;
  c.settings.spamFiltering = true;
  c.accounts = {accountOf(user, servers().pop3, false)};
  core.configure(c);
  core.start(serverOptions());
  // Added after start() into the live antispam data, before any retrieval reads it.
  core.app->userData().antispam().blockedTitles.append("VIAGRA");

  core.ops->retrieveAll();
  core.runUntilIdle();
  // The message kept: its account row and its new-messages row lead to its container.
  const Tab* tab = core.app->presentation().tabs().tabOfFolder(text::accountFolderName("localhost", user.name));
  ASSERT_TRUE(tab);
  ASSERT_EQ(tab->list->size(), 1u);
  const std::string path = tab->list->row(0).messagePath;
  EXPECT_TRUE(platform::fileExists(path));
  EXPECT_TRUE(core.app->storedMail().catalog().contains(path));
  ASSERT_EQ(core.app->presentation().tabs().newMessages().size(), 1u);
  EXPECT_EQ(core.app->presentation().tabs().newMessages().row(0).messagePath, path);
  // The one set aside as spam: its row in the spam list leads to its container in SPAM/.
  const ListModel& spam = core.app->presentation().tabs().spamList();
  ASSERT_EQ(spam.size(), 1u);
  // A prefix test: the spam row's path must begin with the data folder's SPAM/ path.
  EXPECT_EQ(spam.row(0).messagePath.substr(0, core.data("SPAM/").size()), core.data("SPAM/"));
  EXPECT_TRUE(platform::fileExists(spam.row(0).messagePath));
}

// With the download dialog, a message kept on the server is not downloaded again after a
// restart, although its key in ontheserveur.OVT is older than 30 days and was dropped at start-up;
// once another client deleted it, the account's kept list forgets it.
TEST(TransferThroughTheCore, AMessageKeptOnTheServerIsNotDownloadedAgainAfterARestart) {
  const auto user = servers().addUser("appkept");
  // 60 * 24 * 3600 = 5,184,000 seconds, so the message's date lies well past the 30-day limit the
  // key is dropped at.
  const std::time_t sixtyDaysAgo = std::time(nullptr) - 60 * 24 * 3600;
  servers().seed(user, {"From: Ancien <ancien@example.org>\nTo: vous@plumeroc.test\nSubject: Vieux message\nDate: " +
                        mail::formatRfc822Date(sixtyDaysAgo) + "\n\nGardez-moi sur le serveur\n"});
  TransferCore core;
  config::Configuration c;
  c.settings.offerToKeepOnServer = true;
  c.accounts = {accountOf(user, servers().pop3, false)};
  core.configure(c);
  core.start(serverOptions());
  const std::string folder = core.data(text::accountFolderName("localhost", user.name));

  core.ops->retrieveAll();  // the dialog's count-down: kept on the server, not downloaded again
  core.runUntilIdle();
  // The dialog is asked once, about the message's subject; the message is stored once and still
  // stays on the server.
  EXPECT_EQ(core.ui.questions, std::vector<std::string>{"Vieux message"});
  EXPECT_EQ(store::listContainers(folder).size(), 1u);
  ASSERT_EQ(servers().messageFiles(user).size(), 1u);

  core.restart(serverOptions());
  // After the restart the left-on-server keys are empty, so only the account's kept-on-server.list
  // can stop a second download.
  EXPECT_TRUE(core.app->storedMail().leftOnServer().lines().empty());  // the key aged out
  core.ops->retrieveAll();
  core.runUntilIdle();
  // No second question and still one container: the message was recognised as kept and not fetched
  // again.
  EXPECT_EQ(core.ui.questions.size(), 1u);
  EXPECT_EQ(store::listContainers(folder).size(), 1u);
  const auto kept = platform::readFile(folder + "/kept-on-server.list");
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->substr(0, 2), "U ");

  // Deleted by another client.
  for (const auto& file : servers().messageFiles(user)) std::filesystem::remove(file);
  core.ops->retrieveAll();
  core.runUntilIdle();
  // With the server's copy gone, the next retrieval empties the kept list to an empty file rather
  // than removing it.
  EXPECT_EQ(platform::readFile(folder + "/kept-on-server.list"), "");
}

TEST(TransferThroughTheCore, AnOutboxItemIsSentThroughPostfixAndKeptAsSent) {
  const auto sender = servers().addUser("appsend");
  const auto to = servers().addUser("appto");
  TransferCore core;
  config::Configuration c = sendingAs(sender);
  c.accounts = {accountOf(to, servers().pop3, false)};
  core.configure(c);
  queueItem(core, "item1", sender.address, to.address);
  core.start(serverOptions());
  ASSERT_EQ(core.app->presentation().tabs().outbox().size(), 1u);

  core.ops->send();
  EXPECT_TRUE(core.app->transfers().flags().sending);
  core.runUntilIdle();
  // Waits for the recipient's mailbox to hold one message, rather than checking it once.
  ASSERT_TRUE(servers().waitForMessages(to, 1));
  EXPECT_TRUE(engine::listOutboxItems(core.data()).empty());
  EXPECT_TRUE(core.app->presentation().tabs().outbox().empty());
  // A successful send removes the item from disk and from the outbox tab, archives a copy under
  // ARCHIVE/ENVOYES with the item's name, and whitelists the recipient.
  EXPECT_TRUE(platform::fileExists(core.data("ARCHIVE/ENVOYES/item1.pvlx")));
  EXPECT_TRUE(core.app->userData().antispam().whitelist.containsIgnoreCase(to.address));
  EXPECT_FALSE(core.app->transfers().flags().sending);
}

// The quit path's "Oui" goes through the real send command: the outbox is sent, and sending is
// not left blocked for the rest of the session.
TEST(TransferThroughTheCore, QuittingWithMailInTheOutboxAndAnsweringYesSendsItAndSendingStaysAvailable) {
  const auto sender = servers().addUser("appquit");
  const auto to = servers().addUser("appquitto");
  TransferCore core;
  core.configure(sendingAs(sender));
  queueItem(core, "avant-de-quitter", sender.address, to.address);
  core.start(serverOptions());
  // Gives the transfers the real operations, so the answer to the quit question goes through the
  // real send command.
  core.app->transfers().setServerOperations(core.ops.get());

  core.app->requestQuit();
  core.ui.answer = Answer::Yes;
  // Answering yes starts a send, so the quit is abandoned and the sending flag is up while the
  // send runs.
  EXPECT_EQ(core.app->close(), CloseOutcome::QuitAbandoned);
  EXPECT_TRUE(core.app->transfers().flags().sending);
  core.runUntilIdle();
  ASSERT_TRUE(servers().waitForMessages(to, 1));
  EXPECT_FALSE(core.app->transfers().flags().sending);
  EXPECT_TRUE(core.app->presentation().tabs().outbox().empty());
  EXPECT_TRUE(core.logged("L'utilisateur lance le thread d'envoi des messages sur le serveur"));
  // The literal is split after each \xE9 because the following d, e or f would otherwise be read
  // as more hex digits of the escape; the same holds for "\xE9""chec" at 241.
  EXPECT_FALSE(core.logged("La proc\xE9""dure d'envoi s'\xE9""ffectue d\xE9j\xE0"));

  // Later sends of the session, by hand and by the timer, are not refused.
  queueItem(core, "apres", sender.address, to.address);
  core.app->presentation().reloadOutbox();
  // The timer path must start a new send too, proving the first send did not leave sending
  // blocked.
  core.ops->onSendTimer();
  EXPECT_TRUE(core.app->transfers().flags().sending);
  core.runUntilIdle();
  // Two messages in all: the one sent on quitting and this one.
  ASSERT_TRUE(servers().waitForMessages(to, 2));
  EXPECT_TRUE(engine::listOutboxItems(core.data()).empty());
}

// Postfix's port without authentication refuses to relay: every recipient is refused.
TEST(TransferThroughTheCore, ASendWhoseRecipientsAreAllRefusedSaysItFailed) {
  const auto sender = servers().addUser("apprefus");
  TransferCore core;
  config::Configuration c;
  c.settings.smtpServer = "localhost";
  c.settings.smtpPort = servers().smtp;
  c.settings.smtpEmail = sender.address;
  core.configure(c);
  // The item's name is also its subject, and it reappears in the attention line checked at 248.
  queueItem(core, "Refus\xE9", sender.address, "quelqu-un@ailleurs.example");
  core.start(serverOptions());

  core.ops->send();
  core.runUntilIdle();
  const std::string failed = "Le thread d'envoi des messages sur le serveur s'est termin\xE9 en \xE9""chec : "
                             "1 message(s) non envoy\xE9(s) !";
  EXPECT_EQ(core.app->log().statusText(), failed);
  EXPECT_TRUE(core.logged(failed));
  EXPECT_FALSE(core.logged("Le thread d'envoi des messages sur le serveur s'est termin\xE9 correctement !"));
  const auto& attention = core.app->log().attention();
  ASSERT_EQ(attention.size(), 1u);
  // rfind(prefix, 0) == 0 checks that the line starts with the prefix.
  EXPECT_EQ(attention[0].rfind("Message non envoy\xE9 : Refus\xE9 -> ", 0), 0u) << attention[0];
  EXPECT_EQ(core.ui.attentionShown, 1);
  // A refused item stays queued in the outbox.
  EXPECT_EQ(engine::listOutboxItems(core.data()).size(), 1u);
  EXPECT_FALSE(core.app->transfers().flags().sending);
}

// Without the test authority the servers' certificate fails verification, as a home server's
// self-signed one does.
TEST(TransferThroughTheCore, AnUnverifiedCertificateIsAskedAboutOnceAndOuiTrustsItForGood) {
  const auto user = servers().addUser("appcert");
  servers().seed(user, {datedMessage(7, "Sept")});
  TransferCore core;
  config::Configuration c;
  c.accounts = {accountOf(user, servers().pop3s, true)};
  core.configure(c);
  TransferOperations::Options options{{}, platform::GroupCommit::Flush::Auto};
  options.connection.readTimeoutMs = 10000;
  // Drops the operations and then the application, clears the recorded questions and sets the next
  // answer before starting again, so each phase starts fresh with the certificate list as it is on
  // disk.
  const auto restart = [&](Answer answer) {
    core.ops.reset();
    core.app.reset();
    core.ui.asked.clear();
    core.ui.answer = answer;
    core.start(options);
  };
  const std::string server = "localhost:" + std::to_string(servers().pop3s);
  const std::string listPath = core.data("certificats.txt");

  // "Non": refused, said in the log, and not asked again at the next check.
  restart(Answer::No);
  core.ops->check();
  core.runUntilIdle();
  ASSERT_EQ(core.ui.asked.size(), 1u);
  const std::string& question = core.ui.asked[0];
  EXPECT_EQ(question.rfind("Certificat non v\xE9rifi\xE9: Le serveur " + server + " pr\xE9sente un certificat", 0), 0u)
      << question;
  EXPECT_NE(question.find("certificat auto-sign\xE9"), std::string::npos) << question;
  EXPECT_NE(question.find("Faire confiance \xE0 ce certificat ?"), std::string::npos) << question;
  const auto at = question.find("Empreinte SHA-256 : ");
  ASSERT_NE(at, std::string::npos);
  // The 20 skips the label "Empreinte SHA-256 : " just found; the 95 characters taken must equal
  // their normalised form.
  const std::string fingerprint = question.substr(at + 20, 95);
  EXPECT_EQ(net::normaliseFingerprint(fingerprint), fingerprint);
  EXPECT_TRUE(core.logged("Certificat refus\xE9 pour " + server + " (certificat auto-sign\xE9). Empreinte SHA-256 : " +
                          fingerprint));
  // Refusing the certificate marks account 0 as failed.
  EXPECT_EQ(core.ops->models().failedAccounts, (std::vector<std::size_t>{0}));
  core.ops->check();
  core.runUntilIdle();
  // Within the same session a refused certificate is not asked about again, and the refusal is
  // never written to certificats.txt.
  EXPECT_EQ(core.ui.asked.size(), 1u);
  EXPECT_FALSE(platform::fileExists(listPath));

  // After a restart it is asked again; "Oui" lets the check through and keeps the certificate.
  restart(Answer::Yes);
  core.ops->check();
  core.runUntilIdle();
  EXPECT_EQ(core.ui.asked.size(), 1u);
  EXPECT_TRUE(core.ops->models().failedAccounts.empty());
  EXPECT_EQ(core.app->presentation().tabs().serverListing().size(), 1u);
  // "Oui" appends one line to certificats.txt: the server, a space, the fingerprint and CRLF.
  EXPECT_EQ(platform::readFile(listPath).value_or(""), server + " " + fingerprint + "\r\n");

  // The list is read at the next start: nothing is asked any more.
  restart(Answer::No);
  core.ops->check();
  core.runUntilIdle();
  // Even with the answer now set to "Non", the saved line is read at start and the check goes
  // through without a question.
  EXPECT_TRUE(core.ui.asked.empty());
  EXPECT_EQ(core.app->presentation().tabs().serverListing().size(), 1u);
}

TEST(TransferThroughTheCore, AWrongPasswordAsksForTheRightOneAndTheNextCheckUsesIt) {
  const auto user = servers().addUser("appwrong");
  servers().seed(user, {datedMessage(6, "Six")});
  TransferCore core;
  config::Configuration c;
  c.accounts = {accountOf(user, servers().pop3, false)};
  c.accounts[0].password = "faux";
  core.configure(c);
  core.start(serverOptions());
  core.ui.newPassword = user.password;

  core.ops->check();
  core.runUntilIdle();
  // The failed login shows in the account summary, and the password prompt is keyed by server and
  // user name.
  EXPECT_EQ(core.app->presentation().tabs().accountSummary().cell(0, 2), "Identification Impossible");
  EXPECT_EQ(core.ui.passwordAsked, (std::vector<std::string>{"localhost " + user.name}));
  EXPECT_EQ(core.ops->models().failedAccounts, (std::vector<std::size_t>{0}));
  // The password typed at the prompt replaces the wrong one in the live configuration, so the next
  // check at 332 succeeds.
  EXPECT_EQ(core.app->config().configuration().accounts[0].password, user.password);

  core.ops->check();
  core.runUntilIdle();
  EXPECT_EQ(core.app->presentation().tabs().serverListing().size(), 1u);
  EXPECT_TRUE(core.ops->models().failedAccounts.empty());
}

}  // namespace
}  // namespace plumeroc::app
