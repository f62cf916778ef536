#pragma once
// The fake authorization server of the sign-in tests (tests/oauth/fake_authorization_server.py)
// over HTTPS on loopback, and the test as the user's browser.
#include <string>

#include "net/connection.h"
#include "oauth/providers.h"
#include "support/loopback_process.h"
#include "support/temp_dir.h"

namespace plumeroc::testing {

class FakeAuthorization {
 public:
  // Access tokens that live `expiresIn` seconds. Every token issued is registered at the token
  // service of `tokenService` (its base address), by default $PLUMEROC_TOKEN_SERVICE when set.
  explicit FakeAuthorization(int expiresIn = 3600, std::string tokenService = {});

  // "https://localhost:PORT"
  std::string base() const;
  const std::string& certFile() const { return certFile_; }
  // The provider "Essai" at this server; client id "plumeroc-test", IMAP, POP3 and SMTP servers
  // on 127.0.0.1.
  oauth::Provider provider() const;
  // The same as the data folder's oauth2.ini holds it.
  std::string providersFile() const;
  // Connection options that trust this server's certificate.
  net::ConnectionOptions connection() const;
  // As the browser: opens the address (deny: the user refuses) and follows the redirect to the
  // program's listener; the page the program answered.
  std::string browse(const std::string& url, bool deny = false) const;
  // The access tokens issued, "token user" a line.
  std::string issued() const;
  void revoke(const std::string& refreshToken) const;

 private:
  TempDir keys_;
  std::string certFile_;
  LoopbackProcess process_;
};

}  // namespace plumeroc::testing
