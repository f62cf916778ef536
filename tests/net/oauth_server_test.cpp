// The OAuth2 logins of the three clients against the test Dovecot and Postfix, whose tokens the
// servers' token service vouches for.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "net/imap_client.h"
#include "net/net_texts.h"
#include "net/pop3_client.h"
#include "net/sasl.h"
#include "net/server_test_support.h"
#include "net/smtp_client.h"

namespace plumeroc::net {
namespace {

enum class Protocol { Pop3, Imap, Smtp };

// Gives the name shown in SCOPED_TRACE, so a failure says which protocol it came from.
const char* nameOf(Protocol p) { return p == Protocol::Pop3 ? "POP3" : p == Protocol::Imap ? "IMAP" : "SMTP"; }

// Logs in on the protocol's plain port (STARTTLS) with the token and does one thing there.
void logInAndUse(Protocol protocol, const MailServer& server, const testing::TestServers::User& user) {
  // Each branch connects with the trusting TLS settings and does one step that needs a session.
  // POP3 and IMAP check that the new user's mailbox is empty; SMTP sends a sample message to the
  // user.
  switch (protocol) {
    case Protocol::Pop3: {
      Pop3Options options;
      options.connection = trustingAuthority();
      Pop3Client client(options);
      client.connect(server);
      EXPECT_EQ(client.stat().count, 0u);
      client.quit();
      return;
    }
    case Protocol::Imap: {
      ImapOptions options;
      options.connection = trustingAuthority();
      ImapClient client(options);
      client.connect(server);
      EXPECT_EQ(client.select("INBOX").exists, 0u);
      client.logout();
      return;
    }
    case Protocol::Smtp: {
      SmtpOptions options;
      options.connection = trustingAuthority();
      SmtpClient client(options);
      client.connect(server, true);
      client.send(user.address, {user.address}, sampleMessage(1));
      client.quit();
      // Waiting for the delivery shows that the submission after the token login was actually
      // accepted.
      EXPECT_TRUE(servers().waitForMessages(user, 1));
      return;
    }
  }
}

// Picks the plain port for each protocol: pop3, imap, or submission for SMTP. The token is set
// next to a wrong password, so a login can only succeed through the token.
MailServer withToken(Protocol protocol, const testing::TestServers::User& user, const std::string& token) {
  const std::uint16_t port = protocol == Protocol::Pop3   ? servers().pop3
                             : protocol == Protocol::Imap ? servers().imap
                                                          : servers().submission;
  MailServer server = account(user, "localhost", port);
  server.password = "not-the-password";  // never used with a token
  server.accessToken = token;
  return server;
}

// The servers' own record of the login: Dovecot's for POP3 and IMAP, Postfix's for SMTP.
bool serverLogged(Protocol protocol, const std::string& user, const std::string& mechanism) {
  // The whole log is read again every 50 ms until the wanted text appears or 5 seconds pass. A
  // record the server writes shortly after the login is therefore still found. For SMTP the text
  // looks like "sasl_method=X, sasl_username=U"; for the others it looks like "user=<U>,
  // method=X".
  const std::string file = servers().mailDir + (protocol == Protocol::Smtp ? "/../postfix.log" : "/../dovecot.log");
  const std::string wanted = protocol == Protocol::Smtp ? "sasl_method=" + mechanism + ", sasl_username=" + user
                                                        : "user=<" + user + ">, method=" + mechanism;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  for (;;) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    if (text.str().find(wanted) != std::string::npos) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

// Every protocol is tried with three mechanism settings, each with a fresh user and token. An
// empty setting must show up in the server's log as OAUTHBEARER, so leaving the choice to the
// client selects that mechanism here.
TEST(OAuthServers, EachProtocolLogsInWithEitherMechanism) {
  for (const Protocol protocol : {Protocol::Pop3, Protocol::Imap, Protocol::Smtp}) {
    for (const std::string mechanism : {"", "OAUTHBEARER", "XOAUTH2"}) {
      SCOPED_TRACE(std::string(nameOf(protocol)) + " " + mechanism);
      const auto user = servers().addUser("oauth");
      MailServer server = withToken(protocol, user, servers().registerToken(user));
      server.oauthMechanism = mechanism;
      logInAndUse(protocol, server, user);
      EXPECT_TRUE(serverLogged(protocol, user.name, mechanism.empty() ? "OAUTHBEARER" : mechanism));
    }
  }
}

TEST(OAuthServers, ARefusedTokenIsShownInTheProgramsWordsWithoutTheToken) {
  struct Case {
    std::string mechanism;
    std::string reason;  // what Dovecot's challenge says, worded
  };
  // The expected message is kTokenRefused, then the reason, then kTokenServerSays. For XOAUTH2 the
  // reason also names the wanted scope. rfind with position 0 tests only the prefix, so the
  // server's own words may follow in any form.
  const std::string invalid(texts::kTokenInvalid);
  for (const Protocol protocol : {Protocol::Pop3, Protocol::Imap, Protocol::Smtp}) {
    for (const auto& [mechanism, reason] :
         {Case{"OAUTHBEARER", invalid}, Case{"XOAUTH2", invalid + std::string(texts::kTokenScopeWanted) + "mail)"}}) {
      SCOPED_TRACE(std::string(nameOf(protocol)) + " " + mechanism);
      const auto user = servers().addUser("oauthno");
      // An expired token and one the service never issued are refused alike.
      const std::string expired = servers().registerToken(user);
      servers().expireToken(expired);
      for (const std::string& token : {expired, std::string("never-issued-token")}) {
        MailServer server = withToken(protocol, user, token);
        server.oauthMechanism = mechanism;
        try {
          logInAndUse(protocol, server, user);
          ADD_FAILURE() << "logged in with " << token;
        } catch (const TokenRefusedError& e) {
          const std::string message = e.what();
          EXPECT_EQ(message.rfind(std::string(texts::kTokenRefused) + reason + std::string(texts::kTokenServerSays), 0), 0u)
              << message;
          // The refused token must not appear anywhere in the message.
          EXPECT_EQ(message.find(token), std::string::npos);
        }
      }
    }
  }
}

TEST(OAuthServers, TheSecureFlagHoldsForTokensAsForPasswords) {
  // The port without TLS offers no AUTH at all: the token is not sent and the login fails clearly.
  const auto user = servers().addUser("oauthtls");
  // The plain SMTP port, not submission. The secure flag fails first with a Tls error; with the
  // flag cleared, the same connect fails as Authentication with kNoOAuthMechanism.
  MailServer server = account(user, "localhost", servers().smtp);
  server.accessToken = servers().registerToken(user);
  server.secure = true;
  SmtpClient client;
  try {
    client.connect(server, true);
    ADD_FAILURE();
  } catch (const NetError& e) {
    EXPECT_EQ(e.kind(), NetErrorKind::Tls);
  }
  server.secure = false;
  try {
    client.connect(server, true);
    ADD_FAILURE();
  } catch (const NetError& e) {
    EXPECT_EQ(e.kind(), NetErrorKind::Authentication);
    EXPECT_EQ(std::string(e.what()), texts::kNoOAuthMechanism);
  }
}

}  // namespace
}  // namespace plumeroc::net
