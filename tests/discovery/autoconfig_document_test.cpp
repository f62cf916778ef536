// The autoconfig document: what a provider's document gives, and what a hostile one gets.
#include "discovery/autoconfig_document.h"

#include <gtest/gtest.h>

#include "discovery/discovery_texts.h"

namespace plumeroc::discovery {
namespace {

// The parts fill the placeholders: %EMAILADDRESS% takes the address, %EMAILLOCALPART% the local
// part and %EMAILDOMAIN% the domain.
const MailAddress kAddress{"jean.dupont@example.test", "jean.dupont", "example.test"};

// Puts the given server elements inside the clientConfig and emailProvider elements that a config
// document needs.
std::string wrapped(const std::string& servers) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<clientConfig version=\"1.1\">\n"
         "  <emailProvider id=\"example.test\">\n    <domain>example.test</domain>\n" +
         servers + "  </emailProvider>\n</clientConfig>\n";
}

// One server as a line of kind, host, port, TLS mode, login method and user, so a whole result
// compares as a list of strings.
std::string line(const FoundServer& s) {
  return std::string(kindName(s.kind)) + ' ' + s.host + ' ' + std::to_string(s.port) + ' ' +
         std::string(tlsModeName(s.tls)) + ' ' + s.login + ' ' + s.user;
}

TEST(AutoconfigDocument, ServersWithPlaceholdersFilled) {
  const std::string document = wrapped(R"(
    <!-- the usual servers -->
    <incomingServer type="imap">
      <hostname>IMAP.%EMAILDOMAIN%</hostname>
      <port>993</port>
      <socketType>SSL</socketType>
      <username>%EMAILADDRESS%</username>
      <authentication>OAuth2</authentication>
      <authentication>password-cleartext</authentication>
    </incomingServer>
    <incomingServer type='pop3'>
      <hostname><![CDATA[pop.example.test]]></hostname>
      <port> 110 </port>
      <socketType>STARTTLS</socketType>
      <username>%EMAILLOCALPART%&#x40;pop</username>
      <authentication>password-encrypted</authentication>
    </incomingServer>
    <incomingServer type="exchange"><hostname>ews.example.test</hostname></incomingServer>
    <outgoingServer type="smtp">
      <hostname>smtp.example.test</hostname>
      <port>465</port>
      <socketType>ssl</socketType>
      <username>%EMAILLOCALPART%</username>
      <authentication>password-cleartext</authentication>
    </outgoingServer>
    <documentation url="http://example.test/help"><descr lang="fr">Aide &amp; r&#233;glages</descr></documentation>
)");
  // In the expected lines, the host is lower-cased after the domain is filled in, and the spaces
  // around the port are trimmed. CDATA and &#x40; are decoded, ssl in lower case counts as SSL,
  // and OAuth2 is the method reported of two. The exchange server does not appear.
  const auto servers = parseAutoconfig(document, kAddress);
  std::vector<std::string> lines;
  for (const auto& s : servers) lines.push_back(line(s));
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "IMAP imap.example.test 993 SSL OAuth2 jean.dupont@example.test",
                       "POP3 pop.example.test 110 STARTTLS password-encrypted jean.dupont@pop",
                       "SMTP smtp.example.test 465 SSL password-cleartext jean.dupont",
                   }));
}

TEST(AutoconfigDocument, ServersWithBadValuesLeftOut) {
  const std::string document = wrapped(R"(
    <incomingServer type="imap"><hostname>evil host;x</hostname><port>993</port><socketType>SSL</socketType></incomingServer>
    <incomingServer type="imap"><hostname>imap.example.test</hostname><port>99999</port><socketType>SSL</socketType></incomingServer>
    <incomingServer type="imap"><hostname>imap.example.test</hostname><port>993x</port><socketType>SSL</socketType></incomingServer>
    <incomingServer type="imap"><hostname>imap.example.test</hostname><port>993</port><socketType>maybe</socketType></incomingServer>
    <incomingServer type="imap"><port>993</port><socketType>SSL</socketType></incomingServer>
    <outgoingServer type="smtp"><hostname>smtp.example.test</hostname><port>587</port><socketType>plain</socketType>
      <username>a&#10;b</username></outgoingServer>
)");
  // Each IMAP server has one bad value: a host with a space and a semicolon, port 99999, a port
  // with trailing text, an unknown socket type, or no host. None of them is kept; only the SMTP
  // server remains.
  const auto servers = parseAutoconfig(document, kAddress);
  ASSERT_EQ(servers.size(), 1u);
  // The newline decoded from &#10; is shown as ?, and with no authentication element the method is
  // password-cleartext.
  EXPECT_EQ(line(servers[0]), "SMTP smtp.example.test 587 plain password-cleartext a?b");
  // A plain socket type makes secure() false.
  EXPECT_FALSE(servers[0].secure());
}

TEST(AutoconfigDocument, HostileOrBrokenDocumentsRefused) {
  // A hundred nested elements, to exceed the depth limit.
  std::string deep = "<clientConfig>";
  for (int i = 0; i < 100; ++i) deep += "<a>";
  for (int i = 0; i < 100; ++i) deep += "</a>";
  deep += "</clientConfig>";
  // Five thousand empty elements, to exceed the element count limit.
  std::string many = "<clientConfig><emailProvider>";
  for (int i = 0; i < 5000; ++i) many += "<x/>";
  many += "</emailProvider></clientConfig>";
  // kMaxAutoconfigBytes spaces plus the wrapper go over the size limit.
  const std::string huge = wrapped(std::string(kMaxAutoconfigBytes, ' '));
  // The cases cover entity definitions in a DOCTYPE, the depth, count and size limits, unclosed
  // and mismatched tags, &nbsp;, the character &#0;, an unquoted attribute, a second root, a root
  // other than clientConfig, and empty input.
  const struct {
    std::string document;
    std::string_view message;
  } cases[] = {
      {"<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\"><!ENTITY lol2 \"&lol;&lol;&lol;\">]>"
       "<clientConfig><emailProvider>&lol2;</emailProvider></clientConfig>",
       texts::kDoctypeRefused},
      {deep, texts::kTooDeep},
      {many, texts::kTooManyElements},
      {huge, texts::kDocumentTooLarge},
      {"<clientConfig><emailProvider>", texts::kUnclosedElement},
      {"<clientConfig><emailProvider></clientConfig>", texts::kMismatchedElement},
      {"<clientConfig><emailProvider>&nbsp;</emailProvider></clientConfig>", texts::kBadEntity},
      {"<clientConfig><emailProvider>&#0;</emailProvider></clientConfig>", texts::kBadEntity},
      {"<clientConfig a=1></clientConfig>", texts::kBadSyntax},
      {"<clientConfig></clientConfig><extra/>", texts::kBadSyntax},
      {"<html><body>Not found</body></html>", texts::kDocumentNotConfig},
      {"", texts::kBadSyntax},
  };
  // Each document must throw a DiscoveryError whose message contains the expected text; returning
  // normally is a failure.
  for (const auto& c : cases) {
    try {
      parseAutoconfig(c.document, kAddress);
      ADD_FAILURE() << "accepted: " << c.document.substr(0, 80);
    } catch (const DiscoveryError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST(MailAddress, AcceptedAndRefusedAddresses) {
  const auto a = parseMailAddress("Jean@Mail.Example.TEST");
  ASSERT_TRUE(a);
  // The domain is lower-cased while the local part keeps its case.
  EXPECT_EQ(a->address, "Jean@mail.example.test");
  EXPECT_EQ(a->localPart, "Jean");
  EXPECT_EQ(a->domain, "mail.example.test");
  // Refused are: empty input, no @, an empty local part or domain, a domain without a dot, spaces,
  // an empty label, a slash, and a lone hyphen.
  for (const char* bad : {"", "jean", "@example.test", "jean@", "jean@localhost", "jean@exa mple.test",
                          "je an@example.test", "jean@example..test", "jean@example.test/x", "jean@-"})
    EXPECT_FALSE(parseMailAddress(bad)) << bad;
}

}  // namespace
}  // namespace plumeroc::discovery
