// The usual host names and ports probed against the test Dovecot and Postfix: the names are sent
// to the servers' ports, the certificate verified by the servers' own authority.
#include <gtest/gtest.h>

#include "discovery/server_discovery.h"
#include "net/support/test_servers.h"

namespace plumeroc::discovery {
namespace {

using testing::TestServers;

std::string to(std::string_view host, std::uint16_t port) { return std::string(host) + ':' + std::to_string(port); }

// Builds one line per discovered server, in the order the discovery returned them, so that a whole
// case compares as one string. Each line holds kind, host, port, TLS mode, login and user, with "
// unverified" added only when the certificate did not verify. An empty server list gives an empty
// string.
std::string serverLines(const Discovery& d) {
  std::string out;
  for (const auto& s : d.servers)
    out += std::string(kindName(s.kind)) + ' ' + s.host + ' ' + std::to_string(s.port) + ' ' +
           std::string(tlsModeName(s.tls)) + ' ' + s.login + ' ' + s.user + (s.certificateVerified ? "" : " unverified") +
           '\n';
  return out;
}

// Each case sends a few guessed host:port pairs to the local test servers through redirects. The
// discovery then runs for the address without a password, and the expected text lists the server
// kept for each kind, in the order shown.
TEST(ServerGuesses, UsualNamesProbedWithoutPassword) {
  const TestServers& servers = TestServers::get();
  // name labels the case in failure output; redirects maps a guessed "host:port" to the local
  // "host:port" it reaches; found is the expected output of serverLines.
  const struct {
    std::string name;
    std::map<std::string, std::string> redirects;
    std::string found;
  } cases[] = {
      {"every port answers: the TLS ones come first",
       {{"imap.example.test:993", to("localhost", servers.imaps)},
        {"imap.example.test:143", to("localhost", servers.imap)},
        {"pop.example.test:995", to("localhost", servers.pop3s)},
        {"pop.example.test:110", to("localhost", servers.pop3)},
        {"smtp.example.test:465", to("localhost", servers.smtps)},
        {"smtp.example.test:587", to("localhost", servers.submission)},
        {"smtp.example.test:25", to("localhost", servers.smtp)}},
       "IMAP imap.example.test 993 SSL password-cleartext jean@example.test\n"
       "POP3 pop.example.test 995 SSL password-cleartext jean@example.test\n"
       "SMTP smtp.example.test 465 SSL password-cleartext jean@example.test\n"},
      {"STARTTLS on the other names and ports",
       {{"mail.example.test:143", to("localhost", servers.imap)},
        {"pop3.example.test:110", to("localhost", servers.pop3)},
        {"example.test:587", to("localhost", servers.submission)}},
       "IMAP mail.example.test 143 STARTTLS password-cleartext jean@example.test\n"
       "POP3 pop3.example.test 110 STARTTLS password-cleartext jean@example.test\n"
       "SMTP example.test 587 STARTTLS password-cleartext jean@example.test\n"},
      // The certificate names "localhost", not the address the guess reached: not secure.
      {"a certificate that does not verify",
       {{"imap.example.test:993", to("127.0.0.1", servers.imaps)}},
       "IMAP imap.example.test 993 SSL password-cleartext jean@example.test unverified\n"},
      // Port 25 without AUTH is kept only while nothing better answers.
      {"a relay without login gives way to a submission port",
       {{"smtp.example.test:25", to("localhost", servers.smtp)},
        {"mail.example.test:587", to("localhost", servers.submission)}},
       "SMTP mail.example.test 587 STARTTLS password-cleartext jean@example.test\n"},
      {"a relay without login alone", {{"smtp.example.test:25", to("localhost", servers.smtp)}},
       "SMTP smtp.example.test 25 plain none jean@example.test\n"},
  };
  // Each case gets fresh options, so the redirects of one case never reach the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DiscoveryOptions options;
    options.redirects = c.redirects;
    // The certificate authority file is the one the test servers' certificates were issued from,
    // so a guess that reaches them under the name their certificate carries can verify.
    options.caFile = servers.certFile;
    // notes gathers every line the discovery reports through its callback, and is printed only
    // when the comparison below fails.
    std::string notes;
    const Discovery found =
        discoverServers("jean@example.test", options, [&](std::string_view line) { notes += std::string(line) + '\n'; });
    EXPECT_EQ(serverLines(found), c.found) << notes;
    // Every case here expects at least one server, so only the fixed source text is checked; the
    // empty branch never runs in this table.
    EXPECT_EQ(found.source, c.found.empty() ? "" : "essais sur example.test");
  }
}

}  // namespace
}  // namespace plumeroc::discovery
