// The one login step of every job: the password as it stands, or an OAuth2 token renewed once
// when the server refuses it.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/account_login.h"
#include "net/net_error.h"
#include "net/net_texts.h"
#include "net/sasl.h"

namespace plumeroc::engine {
namespace {

// A token source that hands out "t1", "t2", ... and records whether each was a renewal.
class CountingTokens final : public AccessTokens {
 public:
  // Records the request as provider, space and user, with " renew" added on a renewal, before any
  // failure is thrown, so a failing source still shows it was asked. It returns "t" plus the
  // number of requests so far: the first call gives "t1", the renewal after it "t2".
  std::string accessToken(const std::string& provider, const std::string& user, bool renew) override {
    asked.push_back(provider + " " + user + (renew ? " renew" : ""));
    if (failure) throw std::runtime_error(failure);
    return "t" + std::to_string(asked.size());
  }
  // Every request in the order it came, including those that then threw.
  std::vector<std::string> asked;
  // When set, every call throws std::runtime_error with this text after recording the request.
  const char* failure = nullptr;
};

// The account carries both a user and a password, so the tests can see whether the login sent the
// password or a token.
net::MailServer server() {
  net::MailServer s;
  s.user = "moi@example.org";
  s.password = "secret";
  return s;
}

// Logs in with a connect that refuses the first `refusals` tokens; the servers it was given.
std::vector<net::MailServer> logInRefusing(const std::shared_ptr<AccessTokens>& tokens, const std::string& provider,
                                           int refusals) {
  // The connect callback records every server it is given. It refuses a token-bearing attempt
  // while the number of attempts so far is at most refusals; attempts with no token are never
  // refused. With refusals = 1, the first attempt (size 1) is refused and the second (size 2)
  // connects.
  std::vector<net::MailServer> tried;
  logIn(tokens, provider, server(), [&](const net::MailServer& s) {
    tried.push_back(s);
    if (!s.accessToken.empty() && static_cast<int>(tried.size()) <= refusals)
      throw net::TokenRefusedError("Echec du LOGIN (jeton refus\xE9)");
  });
  return tried;
}

// An empty provider stands for a password account: one attempt, with the password and no token,
// and the token source is never asked.
TEST(AccountLogin, PasswordAccountsLogInAsBeforeAndNeverAskForAToken) {
  const auto tokens = std::make_shared<CountingTokens>();
  const auto tried = logInRefusing(tokens, "", 0);
  ASSERT_EQ(tried.size(), 1u);
  EXPECT_EQ(tried[0].password, "secret");
  EXPECT_TRUE(tried[0].accessToken.empty());
  EXPECT_TRUE(tokens->asked.empty());
}

TEST(AccountLogin, ARefusedTokenIsRenewedOnceAndTheLoginTriedOnceMore) {
  struct Case {
    int refusals;
    std::vector<std::string> asked;
    std::vector<std::string> sent;  // tokens, in order
    bool succeeds;
  };
  // Even with 5 refusals, only two tokens are asked for. The token is renewed once, and the second
  // refusal escapes as TokenRefusedError, which the loop counts as a failed login.
  const Case cases[] = {
      {0, {"google moi@example.org"}, {"t1"}, true},
      {1, {"google moi@example.org", "google moi@example.org renew"}, {"t1", "t2"}, true},
      {5, {"google moi@example.org", "google moi@example.org renew"}, {"t1", "t2"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.refusals);
    const auto tokens = std::make_shared<CountingTokens>();
    std::vector<net::MailServer> tried;
    bool succeeded = true;
    try {
      // When logIn throws, the assignment never happens and tried stays empty, which is why the
      // sent tokens are checked only for successful cases.
      tried = logInRefusing(tokens, "google", c.refusals);
    } catch (const net::TokenRefusedError&) {
      succeeded = false;
    }
    EXPECT_EQ(succeeded, c.succeeds);
    EXPECT_EQ(tokens->asked, c.asked);
    if (!c.succeeds) continue;
    std::vector<std::string> sent;
    for (const auto& s : tried) {
      sent.push_back(s.accessToken);
      EXPECT_TRUE(s.password.empty());  // never the password with a token
    }
    EXPECT_EQ(sent, c.sent);
  }
}

// A missing token source (nullptr) and a throwing one must both end as a NetError of kind
// Authentication, before any connection. The message is the fixed text for the missing source, or
// the unavailable-token text followed by the source's own message.
TEST(AccountLogin, NoTokenSourceOrAFailingOneIsARefusedLoginWithItsReason) {
  const auto failing = std::make_shared<CountingTokens>();
  failing->failure = "jeton de rafra\xEE""chissement refus\xE9";
  struct Case {
    std::shared_ptr<AccessTokens> tokens;
    std::string message;
  };
  for (const auto& [tokens, message] :
       {Case{nullptr, std::string(net::texts::kNoAccessToken)},
        Case{failing, std::string(net::texts::kTokenUnavailable) + "jeton de rafra\xEE""chissement refus\xE9"}}) {
    bool connected = false;
    try {
      logIn(tokens, "google", server(), [&](const net::MailServer&) { connected = true; });
      // Reached only if logIn returned without throwing, which these cases forbid.
      ADD_FAILURE();
    } catch (const net::NetError& e) {
      EXPECT_EQ(e.kind(), net::NetErrorKind::Authentication);
      EXPECT_EQ(e.what(), message);
    }
    EXPECT_FALSE(connected);
  }
}

}  // namespace
}  // namespace plumeroc::engine
