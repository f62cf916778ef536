// The search from an address against local servers: autoconfig documents over HTTPS with a test
// authority, the fallbacks, refused documents and certificates, and probes that send no password.
#include "discovery/server_discovery.h"

#include <gtest/gtest.h>

#include "discovery/autoconfig_document.h"
#include "discovery/discovery_texts.h"
#include "discovery/mx_lookup.h"
#include "discovery/server_probe.h"
#include "net/net_texts.h"
#include "net/support/fake_server.h"
#include "support/list_server.h"
#include "support/temp_dir.h"

namespace plumeroc::discovery {
namespace {

using testing::FakeServer;
using testing::ListServer;
using testing::TempDir;

// The document served in these tests. Its IMAP host uses %EMAILDOMAIN%, so the searched domain
// shows up in the result.
constexpr std::string_view kDocument = R"(<?xml version="1.0"?>
<clientConfig version="1.1"><emailProvider id="example.test">
  <incomingServer type="imap"><hostname>imap.%EMAILDOMAIN%</hostname><port>993</port>
    <socketType>SSL</socketType><username>%EMAILADDRESS%</username>
    <authentication>password-cleartext</authentication></incomingServer>
  <outgoingServer type="smtp"><hostname>smtp.example.test</hostname><port>587</port>
    <socketType>STARTTLS</socketType><username>%EMAILLOCALPART%</username>
    <authentication>password-cleartext</authentication></outgoingServer>
</emailProvider></clientConfig>
)";

// The result of one search together with every progress line it reported.
struct SearchRun {
  Discovery found;
  std::string notes;
};

// Runs discoverServers and appends each reported line to notes with a newline, so tests can search
// the notes for a message.
SearchRun search(std::string_view address, const DiscoveryOptions& options) {
  SearchRun run;
  run.found = discoverServers(address, options, [&](std::string_view line) { run.notes += std::string(line) + '\n'; });
  return run;
}

// One line per server with kind, host, port, TLS mode and user, plus unverified when
// certificateVerified is false.
std::string serverLines(const Discovery& d) {
  std::string out;
  for (const auto& s : d.servers)
    out += std::string(kindName(s.kind)) + ' ' + s.host + ' ' + std::to_string(s.port) + ' ' +
           std::string(tlsModeName(s.tls)) + ' ' + s.user + (s.certificateVerified ? "" : " unverified") + '\n';
  return out;
}

// Each place of the document, served by a local HTTPS (or HTTP) server the lookups are sent to.
TEST(ServerDiscovery, DocumentFoundWhereverItIsServed) {
  const std::string found = "IMAP imap.example.test 993 SSL jean@example.test\nSMTP smtp.example.test 587 STARTTLS jean\n";
  const struct {
    std::string file;     // where the server holds the document
    bool tls;
    std::string lookup;   // the host:port redirected to the server
    std::string mx;       // the MX host of example.test, if any
    std::string source;
  } cases[] = {
      {"mail/config-v1.1.xml", true, "autoconfig.example.test:443", "",
       "https://autoconfig.example.test/mail/config-v1.1.xml?emailaddress=jean%40example.test"},
      {".well-known/autoconfig/mail/config-v1.1.xml", true, "example.test:443", "",
       "https://example.test/.well-known/autoconfig/mail/config-v1.1.xml"},
      // Over plain HTTP the address is not sent.
      {"mail/config-v1.1.xml", false, "autoconfig.example.test:80", "",
       "http://autoconfig.example.test/mail/config-v1.1.xml"},
      {"mail/config-v1.1.xml", true, "autoconfig.hoster.co.uk:443", "mx2.eu.hoster.co.uk",
       "https://autoconfig.hoster.co.uk/mail/config-v1.1.xml?emailaddress=jean%40example.test"},
  };
  // The cases cover the autoconfig host over HTTPS with the address as a query, the well-known
  // path on the domain, the autoconfig host over plain HTTP without the address, and the
  // autoconfig host of the domain taken from the MX host.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    TempDir dir;
    testing::writeBytes(dir.file(c.file), kDocument);
    ListServer server(dir.path(), c.tls);
    DiscoveryOptions options;
    options.redirects[c.lookup] = (c.tls ? "localhost:" : "127.0.0.1:") + std::to_string(server.port());
    // mx2.eu.hoster.co.uk reduces to hoster.co.uk, whose autoconfig host is then looked up.
    if (!c.mx.empty()) options.mx["example.test"] = c.mx;
    // The test server's certificate file is the authority the search trusts.
    options.caFile = server.certFile();
    const SearchRun run = search("jean@Example.test", options);
    EXPECT_EQ(serverLines(run.found), found);
    EXPECT_EQ(run.found.source, c.source);
    EXPECT_NE(run.notes.find(std::string(texts::kFoundAt) + c.source), std::string::npos) << run.notes;
    // The no-encryption note appears exactly when the document came over HTTP.
    EXPECT_EQ(run.notes.find(texts::kUnencrypted) != std::string::npos, !c.tls) << run.notes;
  }
}

// A document that is refused, or a server whose certificate does not verify, is passed over;
// with nothing else to try nothing is found.
TEST(ServerDiscovery, RefusedDocumentsAndCertificatesPassedOver) {
  const struct {
    std::string document;
    std::string target;  // where autoconfig.example.test:443 goes
    std::string_view why;
  } cases[] = {
      {std::string(kDocument), "127.0.0.1", net::texts::kCertificateRefused},  // the name is not the certificate's
      {"<clientConfig>" + std::string(kMaxAutoconfigBytes, ' ') + "</clientConfig>", "localhost",
       net::texts::kDownloadTooLarge},
      {"<!DOCTYPE x [<!ENTITY a \"b\">]><clientConfig/>", "localhost", texts::kDoctypeRefused},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    TempDir dir;
    testing::writeBytes(dir.file("mail/config-v1.1.xml"), c.document);
    ListServer server(dir.path(), true);
    DiscoveryOptions options;
    options.redirects["autoconfig.example.test:443"] = c.target + ":" + std::to_string(server.port());
    options.caFile = server.certFile();
    const SearchRun run = search("jean@example.test", options);
    EXPECT_TRUE(run.found.servers.empty());
    EXPECT_NE(run.notes.find(c.why), std::string::npos) << run.notes;
    // With no MX host set for example.test, the notes must also report that none was found.
    EXPECT_NE(run.notes.find(std::string(texts::kNoMx) + "example.test"), std::string::npos) << run.notes;
  }
}

TEST(ServerDiscovery, AddressThatIsNotOneRefused) {
  // An address with no @ makes the search throw.
  EXPECT_THROW(search("jean.example.test", DiscoveryOptions{}), DiscoveryError);
}

TEST(ServerDiscovery, CancelledSearchEnds) {
  DiscoveryOptions options;
  // The token is cancelled before the search starts, so the search must throw with exactly the
  // cancelled text.
  options.redirects["autoconfig.example.test:443"] = "localhost:1";
  options.cancel->cancel();
  try {
    search("jean@example.test", options);
    ADD_FAILURE() << "not stopped";
  } catch (const DiscoveryError& e) {
    EXPECT_EQ(std::string(e.what()), net::texts::kCancelled);
  }
}

// The probe stops before any login: the transcripts hold no USER, PASS, LOGIN or AUTH.
TEST(ServerProbe, NoLoginSentAndOfferedLoginTold) {
  // Each script plays a server: greeting, the capability request the probe must send, an answer
  // offering logins, then the goodbye. Commands are expected in this order, so any other command
  // sent would fail the script.
  const struct {
    ServerKind kind;
    std::vector<FakeServer::Step> script;
    std::vector<std::string> transcript;
    std::string login;
  } cases[] = {
      {ServerKind::Pop3,
       {FakeServer::send("+OK ready\r\n"), FakeServer::expect("CAPA"), FakeServer::send("+OK\r\nSASL XOAUTH2\r\n.\r\n"),
        FakeServer::expect("QUIT"), FakeServer::send("+OK bye\r\n")},
       {"CAPA", "QUIT"},
       "OAuth2"},
      {ServerKind::Imap,
       {FakeServer::send("* OK ready\r\n"), FakeServer::expect("A1 CAPABILITY"),
        FakeServer::send("* CAPABILITY IMAP4rev1 AUTH=PLAIN\r\nA1 OK done\r\n"), FakeServer::expect("A2 LOGOUT"),
        FakeServer::send("* BYE\r\nA2 OK\r\n")},
       {"A1 CAPABILITY", "A2 LOGOUT"},
       "password-cleartext"},
      {ServerKind::Smtp,
       {FakeServer::send("220 ready\r\n"), FakeServer::expect("EHLO *"), FakeServer::send("250-hello\r\n250 SIZE 1000\r\n"),
        FakeServer::expect("QUIT"), FakeServer::send("221 bye\r\n")},
       {"EHLO", "QUIT"},
       "none"},
  };
  // The probe reports OAuth2 for SASL XOAUTH2, password-cleartext for AUTH=PLAIN, and none when
  // the EHLO reply lists no AUTH.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(kindName(c.kind)));
    FakeServer server(c.script);
    net::ConnectionOptions connection;
    connection.readTimeoutMs = 5000;
    // The expected TlsMode::None shows this probe connects without TLS.
    const auto found = probeServer(c.kind, "127.0.0.1", server.port(), false, connection);
    // finish() ends the script before its failure text and the received lines are read.
    server.finish();
    EXPECT_EQ(server.failure(), "");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->tls, TlsMode::None);
    EXPECT_FALSE(found->secure());
    EXPECT_EQ(found->login, c.login);
    std::vector<std::string> words;
    // Keeps each command up to the first space from the fourth character on. "A1 CAPABILITY" has
    // its only space at index 2, so it stays whole, while "EHLO host" is cut at index 4 to "EHLO".
    for (const auto& line : server.received()) words.push_back(line.substr(0, line.find(' ', 3)));
    EXPECT_EQ(words, c.transcript);
  }
}

TEST(MxLookup, RegisteredDomainOfHosts) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"aspmx.l.example.com", "example.com"},   {"mx1.mail.example.co.uk", "example.co.uk"},
      {"mx.example.fr", "example.fr"},          {"example.org", "example.org"},
      {"in1.smtp.hoster.com.au", "hoster.com.au"}, {"mx.dept.example.de", "example.de"},
  };
  // Each host reduces to its registered domain: two labels under com, fr, org and de, and three
  // under co.uk and com.au.
  for (const auto& [host, domain] : cases) EXPECT_EQ(registeredDomain(host), domain) << host;
}

}  // namespace
}  // namespace plumeroc::discovery
