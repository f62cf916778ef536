// OAuth2 accounts through the real jobs and threads against the test Dovecot and Postfix: the
// check, the retrieval, the IMAP listing and the sending log in with tokens of a source that
// registers them at the servers' token service, and renew an expired one once.
#include <gtest/gtest.h>

#include <mutex>

#include "engine/imap_job.h"
#include "engine/outbox_item.h"
#include "engine/outbox_sending.h"
#include "engine/recording_transfer.h"
#include "engine/retrieval.h"
#include "engine/server_check.h"
#include "engine/transfer_test_support.h"
#include "net/net_texts.h"
#include "support/temp_dir.h"

namespace plumeroc::engine {
namespace {

using testing::RecordingTransfer;
using testing::TestServers;

const TestServers& servers() { return TestServers::get(); }

// Tokens as a provider would give them: registered at the token service, a new one when renewed.
// `issue` false: tokens the service never heard of, as from a provider the server does not trust.
class ServiceTokens final : public AccessTokens {
 public:
  explicit ServiceTokens(bool issue = true) : issue_(issue) {}
  std::string accessToken(const std::string& provider, const std::string& user, bool renew) override {
    std::lock_guard lock(mutex_);
    asked_.push_back(provider + (renew ? " renew" : ""));
    std::string& token = current_[user];
    if (renew || token.empty())
      token = issue_ ? servers().registerToken(TestServers::User{user, {}, {}}) : "unknown-" + std::to_string(asked_.size());
    return token;
  }
  void expireAll() {
    std::lock_guard lock(mutex_);
    for (const auto& [user, token] : current_) servers().expireToken(token);
  }
  std::vector<std::string> asked() {
    std::lock_guard lock(mutex_);
    return asked_;
  }

 private:
  bool issue_;
  std::mutex mutex_;
  std::map<std::string, std::string> current_;
  std::vector<std::string> asked_;
};

template <class Job, class... Args>
void runToEnd(RecordingTransfer& host, TransferInputs inputs, Args&&... args) {
  platform::HeadlessMainThread main;
  Job worker(main, host, host, std::move(inputs), std::forward<Args>(args)...);
  testing::runUntilFinished(main, worker);
}

config::Account oauthAccount(const TestServers::User& user, std::uint16_t port, bool imap = false) {
  config::Account a = testing::accountOf(user, port, true);  // on the TLS ports
  a.password = "not-the-password";  // a password login would fail
  a.oauthProvider = "fournisseur";
  if (imap) a.protocol = config::MailProtocol::Imap;
  return a;
}

TEST(OAuthJobs, AnOAuth2AccountIsCheckedRetrievedListedAndSendsRenewingAnExpiredTokenOnce) {
  const auto user = servers().addUser("oajobs");
  const auto to = servers().addUser("oajobsto");
  servers().seed(user, {testing::datedMessage(1, "Un"), testing::datedMessage(2, "Deux")});
  ::plumeroc::testing::TempDir dir;
  auto inputs = testing::inputsFor(dir.path(), {oauthAccount(user, servers().pop3s), oauthAccount(user, servers().imaps, true)});
  const auto tokens = std::make_shared<ServiceTokens>();
  inputs.tokens = tokens;

  RecordingTransfer check;
  runToEnd<ServerCheckJob>(check, inputs, true);
  EXPECT_EQ(check.listed().size(), 2u);
  EXPECT_EQ(tokens->asked(), (std::vector<std::string>{"fournisseur"}));

  ImapRequest listing;
  listing.account = 1;
  RecordingTransfer imap;
  runToEnd<ImapJob>(imap, inputs, listing);
  EXPECT_TRUE(imap.all<event::ImapFailed>().empty());
  EXPECT_FALSE(imap.all<event::ImapFolderFound>().empty());

  // Expired since: the retrieval's first login is refused, the renewed token logs in.
  tokens->expireAll();
  RecordingTransfer retrieval;
  runToEnd<RetrievalJob>(retrieval, inputs, RetrievalRequest{});
  EXPECT_EQ(retrieval.registered().size(), 2u);
  EXPECT_TRUE(servers().messageFiles(user).empty());
  EXPECT_EQ(tokens->asked(), (std::vector<std::string>{"fournisseur", "fournisseur", "fournisseur", "fournisseur renew"}));

  OutboxMessage message;
  message.from = user.address;
  message.to = to.address;
  message.subject = "Par jeton";
  message.parts = {{"text/plain", "Bonjour"}};
  writeOutboxItem(dir.path(), "item1", formatOutboxMail(message, mimeBoundary(7), std::time(nullptr)), "");
  inputs.settings.smtpServer = "localhost";
  inputs.settings.smtpPort = servers().submission;
  inputs.settings.smtpUsername = user.name;
  inputs.settings.smtpPassword = "not-the-password";
  inputs.settings.smtpOAuthProvider = "fournisseur";
  inputs.settings.smtpSsl = true;
  RecordingTransfer sending;
  runToEnd<OutboxSendingJob>(sending, inputs, listOutboxItems(dir.path()));
  EXPECT_TRUE(servers().waitForMessages(to, 1));
  EXPECT_EQ(sending.all<event::ItemSent>().size(), 1u);
  EXPECT_TRUE(sending.all<event::SmtpConnectFailed>().empty());
  EXPECT_EQ(check.offMainThread + imap.offMainThread + retrieval.offMainThread + sending.offMainThread, 0);
}

TEST(OAuthJobs, ATokenTheServerRefusesOrNoTokenSourceFailsTheLoginWithoutAPasswordQuestion) {
  const auto user = servers().addUser("oarefused");
  ::plumeroc::testing::TempDir dir;
  auto inputs = testing::inputsFor(dir.path(), {oauthAccount(user, servers().pop3s)});
  const auto tokens = std::make_shared<ServiceTokens>(false);
  struct Case {
    std::shared_ptr<AccessTokens> source;
    std::string_view reason;
  };
  for (const auto& [source, reason] : {Case{tokens, net::texts::kTokenRefused}, Case{nullptr, net::texts::kNoAccessToken}}) {
    inputs.tokens = source;
    RecordingTransfer host;
    runToEnd<ServerCheckJob>(host, inputs, true);
    const auto failure = host.lastFailure();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->reason, AccountFailure::LoginRefused);
    EXPECT_TRUE(failure->detail.starts_with(reason)) << failure->detail;
    EXPECT_EQ(failure->detail.find("unknown-"), std::string::npos);  // the token is never shown
    EXPECT_TRUE(host.passwordAsked.empty());
  }
  EXPECT_EQ(tokens->asked(), (std::vector<std::string>{"fournisseur", "fournisseur renew"}));
}

}  // namespace
}  // namespace plumeroc::engine
