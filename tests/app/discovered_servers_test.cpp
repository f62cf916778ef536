// Which found servers the windows offer, and the account fields they fill.
#include "app/discovered_servers.h"

#include <gtest/gtest.h>

#include "discovery/discovery_texts.h"

namespace plumeroc::app {
namespace {

using discovery::FoundServer;
using discovery::ServerKind;
using discovery::TlsMode;

// Every server here has port 993 and the same user; the kind, host, TLS mode, certificate flag and
// login method vary per case, with plain password login by default.
FoundServer server(ServerKind kind, std::string host, TlsMode tls, bool verified = true, std::string login = "password-cleartext") {
  FoundServer s;
  s.kind = kind;
  s.host = std::move(host);
  s.port = 993;
  s.tls = tls;
  s.certificateVerified = verified;
  s.login = std::move(login);
  s.user = "jean@example.test";
  return s;
}

TEST(DiscoveredServers, SecureFirstThenTheWantedKind) {
  // For POP3 the StartTls server is picked over the plain one; for IMAP the only candidate is
  // picked despite its unverified certificate. The plain SMTP server is offered as outgoing in
  // both cases.
  const std::vector<FoundServer> servers = {
      server(ServerKind::Pop3, "pop.plain", TlsMode::None),
      server(ServerKind::Imap, "imap.unverified", TlsMode::Implicit, false),
      server(ServerKind::Pop3, "pop.secure", TlsMode::StartTls),
      server(ServerKind::Smtp, "smtp.plain", TlsMode::None),
  };
  const struct {
    bool imapFirst;
    std::string incoming;
  } cases[] = {{false, "pop.secure"}, {true, "imap.unverified"}};
  for (const auto& c : cases) {
    const auto choice = chooseDiscovered(servers, c.imapFirst);
    ASSERT_TRUE(choice.incoming && choice.outgoing);
    EXPECT_EQ(choice.incoming->host, c.incoming);
    EXPECT_EQ(choice.outgoing->host, "smtp.plain");
  }
  // Only the other kind found: it is offered.
  const auto other = chooseDiscovered({servers[1]}, false);
  ASSERT_TRUE(other.incoming);
  EXPECT_EQ(other.incoming->host, "imap.unverified");
  EXPECT_FALSE(other.outgoing);
}

TEST(DiscoveredServers, AccountFieldsAndNotes) {
  // The eighth display field reads Oui only for TLS with a verified certificate, implicit or
  // StartTls. The password stays empty and no OAuth provider is set even for an OAuth2 server,
  // which gets a note instead.
  const struct {
    FoundServer found;
    bool secure;
    std::string_view note;
  } cases[] = {
      {server(ServerKind::Imap, "imap.example.test", TlsMode::Implicit), true, ""},
      {server(ServerKind::Imap, "imap.example.test", TlsMode::Implicit, false), false, discovery::texts::kUnverifiedNote},
      {server(ServerKind::Imap, "imap.example.test", TlsMode::None), false, ""},
      {server(ServerKind::Imap, "imap.example.test", TlsMode::StartTls, true, "OAuth2"), true, discovery::texts::kOAuth2Note},
  };
  for (const auto& c : cases) {
    config::Account account;
    account.name = "Maison";
    fillAccount(account, c.found);
    EXPECT_EQ(account.displayFields(), (std::vector<std::string>{"imap.example.test", "993", "jean@example.test", "", "Non",
                                                                 "Maison", "IMAP", c.secure ? "Oui" : "Non", "Oui"}));
    EXPECT_TRUE(account.oauthProvider.empty());
    EXPECT_EQ(discoveredNote(c.found), c.note);
  }
}

}  // namespace
}  // namespace plumeroc::app
