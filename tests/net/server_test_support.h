#pragma once
// Shared by the tests against the real servers: a user with mail, and the ways to trust the
// servers' self-signed certificate.
#include <memory>
#include <string>

#include "net/connection.h"
#include "net/mail_server.h"
#include "net/support/test_servers.h"

namespace plumeroc::net {

inline const testing::TestServers& servers() { return testing::TestServers::get(); }

// The certificate is an authority for "localhost" only.
inline ConnectionOptions trustingAuthority() {
  ConnectionOptions options;
  options.caFile = servers().certFile;
  options.readTimeoutMs = 10000;
  return options;
}

inline MailServer account(const testing::TestServers::User& user, const std::string& host, std::uint16_t port) {
  MailServer s;
  s.host = host;
  s.port = port;
  s.user = user.name;
  s.password = user.password;
  return s;
}

// A message as a mail program writes it, with LF line ends in the Maildir.
inline std::string sampleMessage(int i, std::size_t bodyLines = 3) {
  std::string m = "From: expediteur" + std::to_string(i) + "@example.org\nTo: vous@plumeroc.test\nSubject: Message " +
                  std::to_string(i) + "\nDate: Mon, 12 May 2025 10:00:00 +0200\n\n";
  for (std::size_t l = 0; l < bodyLines; ++l) m += "Ligne " + std::to_string(l) + " du message " + std::to_string(i) + "\n";
  m += ".une ligne qui commence par un point\n";
  return m;
}

}  // namespace plumeroc::net
