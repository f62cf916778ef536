// The SMTP client against the test Postfix, delivering into the test Dovecot.
#include <gtest/gtest.h>

#include "net/net_error.h"
#include "net/server_test_support.h"
#include "net/smtp_client.h"
#include "platform/file_io.h"

namespace plumeroc::net {
namespace {

// The connection trusts the test servers' authority, which is valid for "localhost" only, so every
// test here connects by that name.
SmtpOptions trusting() {
  SmtpOptions options;
  options.connection = trustingAuthority();
  return options;
}

// Returns the text of the first delivered file for the user, or empty when there is none or it
// cannot be read.
std::string deliveredText(const testing::TestServers::User& user) {
  const auto files = servers().messageFiles(user);
  return files.empty() ? std::string() : platform::readFile(files.front()).value_or("");
}

TEST(SmtpServer, SubmissionWithStartTlsAndAuthDelivers) {
  const auto sender = servers().addUser("from");
  const auto to = servers().addUser("to");
  SmtpClient client(trusting());
  client.connect(account(sender, "localhost", servers().submission), true);
  EXPECT_TRUE(client.isTls());
  // The body holds a lone "." line and a line starting with "..". The delivered copy, with LF line
  // ends, must show them exactly as written, so the client's dot-stuffing is undone on the way; a
  // final line end is added after "fin".
  const auto result = client.send(sender.address, {to.address},
                                  "From: " + sender.address + "\nTo: " + to.address +
                                      "\nSubject: Essai\n\nPremiere ligne\n.\n..deux points\nfin");
  EXPECT_TRUE(result.refused.empty());
  client.quit();
  // Delivery happens after the session ends, so the test waits for the Maildir file before reading
  // it.
  ASSERT_TRUE(servers().waitForMessages(to, 1));
  const std::string delivered = deliveredText(to);
  EXPECT_NE(delivered.find("Subject: Essai\n"), std::string::npos);
  EXPECT_NE(delivered.find("\nPremiere ligne\n.\n..deux points\nfin\n"), std::string::npos);
}

// implicitTls speaks TLS from the first byte on the smtps port. With a wrong password, connect
// throws Authentication, and the message carries the server's 535 reply.
TEST(SmtpServer, ImplicitTlsAndWrongPassword) {
  const auto sender = servers().addUser("smtps");
  MailServer server = account(sender, "localhost", servers().smtps);
  server.implicitTls = true;
  server.secure = true;
  {
    SmtpClient client(trusting());
    client.connect(server, true);
    EXPECT_TRUE(client.isTls());
    client.send(sender.address, {sender.address}, "Subject: a soi-meme\n\nx\n");
    client.quit();
    EXPECT_TRUE(servers().waitForMessages(sender, 1));
  }
  server.password = "wrong";
  SmtpClient client(trusting());
  try {
    client.connect(server, true);
    FAIL();
  } catch (const NetError& e) {
    EXPECT_EQ(e.kind(), NetErrorKind::Authentication);
    EXPECT_NE(std::string(e.what()).find("535"), std::string::npos);
  }
}

// Without a login the server relays only to its own users. One refused recipient out of two still
// lets the message reach the other. A message whose only recipient is refused throws Refused with
// the server's text.
TEST(SmtpServer, RefusedRecipientsWithoutAuthentication) {
  const auto to = servers().addUser("noauth");
  SmtpClient client(trusting());
  client.connect(account(to, "localhost", servers().smtp), false);
  EXPECT_FALSE(client.isTls());  // this port offers no TLS
  const auto result = client.send("someone@example.org", {"nobody@ailleurs.test", to.address}, "Subject: x\n\ny\n");
  ASSERT_EQ(result.refused.size(), 1u);
  EXPECT_NE(result.refused[0].reply.find("Relay access denied"), std::string::npos);
  EXPECT_TRUE(servers().waitForMessages(to, 1));

  try {
    client.send("someone@example.org", {"nobody@ailleurs.test"}, "Subject: x\n\ny\n");
    FAIL();
  } catch (const NetError& e) {
    EXPECT_EQ(e.kind(), NetErrorKind::Refused);
    EXPECT_NE(std::string(e.what()).find("Relay access denied"), std::string::npos);
  }
  client.quit();

  // With the secure flag, a server that offers no TLS gets no password.
  MailServer secure = account(to, "localhost", servers().smtp);
  secure.secure = true;
  try {
    client.connect(secure, true);
    FAIL();
  } catch (const NetError& e) {
    EXPECT_EQ(e.kind(), NetErrorKind::Tls);
  }
}

}  // namespace
}  // namespace plumeroc::net
