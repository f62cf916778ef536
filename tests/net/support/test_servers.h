#pragma once
// The real Dovecot and Postfix that tests/servers/servers.sh started for this test run (the
// CTest fixture passes its servers.env in PLUMEROC_SERVERS_ENV). Any user name logs in there with
// the password "pw-" + name: each test takes names of its own, so that tests running side by
// side never see each other's mail. With OAuth2 they log in with a token registered at the
// servers' token service.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plumeroc::testing {

struct TestServers {
  std::uint16_t pop3 = 0, pop3s = 0, imap = 0, imaps = 0, submission = 0, smtps = 0, smtp = 0;
  std::uint16_t tokenService = 0;  // where Dovecot checks access tokens
  std::string certFile;  // the servers' self-signed certificate (for the name "localhost")
  std::string mailDir;
  std::string domain;
  bool ipv6 = false;

  // Throws when the servers were not started.
  static const TestServers& get();

  struct User {
    std::string name;
    std::string password;
    std::string address;  // name@domain
  };
  // A fresh user name with an empty mailbox.
  User addUser(std::string_view prefix) const;
  // Writes the messages (LF line ends) straight into the user's Maildir/new, as delivered mail.
  void seed(const User& user, const std::vector<std::string>& messages) const;
  // Files in Maildir/new and Maildir/cur.
  std::vector<std::string> messageFiles(const User& user) const;
  // Makes token a live access token of the user for the next `seconds`; a fresh unique token when
  // none is given. Returns the token.
  std::string registerToken(const User& user, std::string token = {}, int seconds = 3600) const;
  // From now on the server refuses the token as expired.
  void expireToken(const std::string& token) const;
  // Waits (a few seconds at most) until the mailbox holds count messages; false when it does not.
  bool waitForMessages(const User& user, std::size_t count) const;
};

}  // namespace plumeroc::testing
