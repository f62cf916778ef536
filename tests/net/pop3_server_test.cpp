// The POP3 client against the test Dovecot: TLS in its three forms, certificates, passwords,
// and the retrieval of real mail with and without pipelining.
#include <gtest/gtest.h>

#include <chrono>

#include "net/net_error.h"
#include "net/pop3_client.h"
#include "net/server_test_support.h"
#include "text/lines.h"

namespace plumeroc::net {
namespace {

// The sample messages are LF text. Splitting them into lines gives what the client returns, so the
// two can be compared.
std::vector<std::string> linesOf(const std::string& lfText) { return text::splitLines(lfText); }
std::vector<std::string> strings(const MessageLines& lines) { return {lines.begin(), lines.end()}; }

TEST(Pop3Server, PlainPortUsesStlsAndRetrievesWhatWasDelivered) {
  const auto user = servers().addUser("pop");
  servers().seed(user, {sampleMessage(1), sampleMessage(2)});
  Pop3Options options;
  options.connection = trustingAuthority();
  Pop3Client client(options);
  client.connect(account(user, "localhost", servers().pop3));
  EXPECT_TRUE(client.isTls());  // offered, so used before the password
  EXPECT_TRUE(client.pipelining());
  const auto stat = client.stat();
  EXPECT_EQ(stat.count, 2u);
  std::uint64_t progress = 0;
  EXPECT_EQ(client.retrieve(2, [&](std::uint64_t n) { progress = n; }), linesOf(sampleMessage(2)));
  EXPECT_GT(progress, 0u);
  // The header is the lines up to and including the empty line after the headers, which is why
  // back() is "".
  const auto header = client.header(1);
  EXPECT_EQ(header.front(), "From: expediteur1@example.org");
  EXPECT_EQ(header.back(), "");
  // The two message sizes add up to the STAT total, so message 1's size is the total minus message
  // 2's.
  EXPECT_EQ(client.messageSize(1), stat.size - client.messageSize(2));
  EXPECT_EQ(client.uidl().size(), 2u);
  client.quit();
}

TEST(Pop3Server, PipelinedAndOneByOneRetrievalGiveTheSameMessagesAndDeletionsHold) {
  const auto user = servers().addUser("popmany");
  std::vector<std::string> seeded;
  // 40 messages whose sizes differ by i * 7. Pipelined and one-by-one retrieval must both give
  // back each one in order.
  for (int i = 0; i < 40; ++i) seeded.push_back(sampleMessage(i, static_cast<std::size_t>(i * 7)));
  servers().seed(user, seeded);
  std::vector<std::uint32_t> all;
  for (std::uint32_t n = 1; n <= 40; ++n) all.push_back(n);

  for (bool pipelining : {true, false}) {
    Pop3Options options;
    options.connection = trustingAuthority();
    options.pipelining = pipelining;
    Pop3Client client(options);
    client.connect(account(user, "localhost", servers().pop3));
    EXPECT_EQ(client.pipelining(), pipelining);
    std::vector<std::vector<std::string>> got;
    client.retrieveMany(all, [&](Pop3Message& m) {
      EXPECT_TRUE(m.ok);
      got.push_back(strings(m.lines));
    });
    ASSERT_EQ(got.size(), 40u);
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], linesOf(seeded[i])) << i;
    client.quit();
  }

  Pop3Options options;
  options.connection = trustingAuthority();
  Pop3Client client(options);
  client.connect(account(user, "localhost", servers().pop3));
  // removeMany returns one entry per number in the order asked: "" when the deletion was accepted,
  // the server's text otherwise.
  const auto errors = client.removeMany({1, 2, 3, 41});
  EXPECT_EQ(errors[0], "");
  EXPECT_NE(errors[3], "");  // no message 41
  client.quit();
  client.connect(account(user, "localhost", servers().pop3));
  // quit() ends the session normally, so the three accepted deletions hold: 40 - 3 = 37.
  EXPECT_EQ(client.stat().count, 37u);
  client.disconnect();
}

TEST(Pop3Server, SelfSignedCertificateIsRefusedUntilItsFingerprintIsTrusted) {
  const auto user = servers().addUser("popcert");
  MailServer server = account(user, "127.0.0.1", servers().pop3s);
  server.secure = true;
  server.implicitTls = true;
  std::string fingerprint;
  {
    // Without trusted certificates the connect fails with a CertificateError. That error carries
    // the fingerprint and the host:port, and its message includes the fingerprint.
    Pop3Client client;  // the system authorities only
    try {
      client.connect(server);
      FAIL() << "accepted an unknown certificate";
    } catch (const CertificateError& e) {
      fingerprint = e.fingerprint();
      EXPECT_EQ(e.hostPort(), "127.0.0.1:" + std::to_string(servers().pop3s));
      EXPECT_NE(std::string(e.what()).find(fingerprint), std::string::npos);
    }
  }
  auto trusted = std::make_shared<TrustedCertificates>();
  trusted->add("127.0.0.1:" + std::to_string(servers().pop3s), fingerprint);
  Pop3Options options;
  options.connection.trusted = trusted;
  Pop3Client client(options);
  client.connect(server);
  EXPECT_TRUE(client.isTls());
  EXPECT_EQ(client.stat().count, 0u);
  client.quit();

  // Trusted for that server and port only.
  server.port = servers().pop3;
  server.implicitTls.reset();
  // On the plain port with STLS the key differs, so the stored fingerprint does not apply and the
  // certificate is refused again.
  EXPECT_THROW(client.connect(server), CertificateError);
}

TEST(Pop3Server, CertificateForAnotherNameIsRefusedEvenFromAKnownAuthority) {
  const auto user = servers().addUser("popname");
  Pop3Options options;
  options.connection = trustingAuthority();
  Pop3Client client(options);
  try {
    // The authority is trusted, but the name asked for does not match the certificate. The error
    // message must mention the server's name.
    client.connect(account(user, "127.0.0.1", servers().pop3));  // the certificate says "localhost"
    FAIL();
  } catch (const CertificateError& e) {
    EXPECT_NE(std::string(e.what()).find("nom du serveur"), std::string::npos);
  }
}

TEST(Pop3Server, WrongPasswordIsRefusedAndDoesNotDelayTheNextLogin) {
  const auto user = servers().addUser("popbad");
  Pop3Options options;
  options.connection = trustingAuthority();
  Pop3Client client(options);
  MailServer wrong = account(user, "localhost", servers().pop3);
  wrong.password = "not-the-password";
  try {
    client.connect(wrong);
    FAIL();
  } catch (const NetError& e) {
    EXPECT_EQ(e.kind(), NetErrorKind::Authentication);
  }
  const auto start = std::chrono::steady_clock::now();
  client.connect(account(user, "localhost", servers().pop3));
  // The right password then logs in within 2 seconds, so the earlier refusal does not slow the
  // next connection.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  client.quit();
}

TEST(Pop3Server, Ipv6Loopback) {
  if (!servers().ipv6) GTEST_SKIP() << "no ::1 on this machine";
  const auto user = servers().addUser("pop6");
  servers().seed(user, {sampleMessage(1)});
  auto trusted = std::make_shared<TrustedCertificates>();
  std::string fingerprint;
  Pop3Client probe;
  try {
    // The probe's refusal gives the fingerprint, with an IPv6 host:port written in brackets. The
    // trusted key uses that same form.
    probe.connect(account(user, "::1", servers().pop3));
  } catch (const CertificateError& e) {
    fingerprint = e.fingerprint();
    EXPECT_EQ(e.hostPort(), "[::1]:" + std::to_string(servers().pop3));
  }
  trusted->add("[::1]:" + std::to_string(servers().pop3), fingerprint);
  Pop3Options options;
  options.connection.trusted = trusted;
  Pop3Client client(options);
  client.connect(account(user, "::1", servers().pop3));
  EXPECT_EQ(client.stat().count, 1u);
  client.quit();
}

}  // namespace
}  // namespace plumeroc::net
