/*
 * Starts the fake authorization server script as a child process serving HTTPS on loopback, with a
 * localhost certificate made in a temporary folder. It wraps the server's browser and admin
 * endpoints for the tests. Every request goes through connection(), which trusts that certificate.
 * The order of the members matters: keys_ is built before certFile_ and process_, so the folder
 * exists when command() writes the certificate into it.
 */
#include "oauth/support/fake_authorization.h"

#include <cstdlib>

#include "net/http_client.h"

namespace plumeroc::testing {
namespace {

std::vector<std::string> command(const std::string& keys, int expiresIn, std::string tokenService) {
  makeLocalhostCertificate(keys);
  // Joining keys + "cert.pem" expects the folder path to end in a separator.
  std::vector<std::string> argv = {"python3", PLUMEROC_FAKE_AUTHORIZATION, keys + "cert.pem", keys + "key.pem",
                                   "--expires-in", std::to_string(expiresIn)};
  // An explicit tokenService wins. Otherwise PLUMEROC_TOKEN_SERVICE is used when set, and with
  // neither the option is left out.
  if (tokenService.empty())
    if (const char* fromEnvironment = std::getenv("PLUMEROC_TOKEN_SERVICE")) tokenService = fromEnvironment;
  if (!tokenService.empty()) {
    argv.push_back("--token-service");
    argv.push_back(tokenService);
  }
  return argv;
}

}  // namespace

FakeAuthorization::FakeAuthorization(int expiresIn, std::string tokenService)
    : certFile_(keys_.path() + "cert.pem"), process_(command(keys_.path(), expiresIn, std::move(tokenService))) {}

std::string FakeAuthorization::base() const { return "https://localhost:" + std::to_string(process_.port()); }

oauth::Provider FakeAuthorization::provider() const {
  // The provider is parsed from providersFile() itself, so it matches the file the tests write to
  // the data folder.
  return oauth::parseProviders(providersFile()).front();
}

std::string FakeAuthorization::providersFile() const {
  return "[Essai]\r\nAuthorizationEndpoint=" + base() + "/authorize\r\nTokenEndpoint=" + base() +
         "/token\r\nScopes=mail offline\r\nClientId=plumeroc-test\r\nIMAP=127.0.0.1:993:SSL\r\n"
         "POP3=127.0.0.1:995:SSL\r\nSMTP=127.0.0.1:587:STARTTLS\r\n";
}

net::ConnectionOptions FakeAuthorization::connection() const {
  net::ConnectionOptions options;
  options.caFile = certFile_;
  return options;
}

std::string FakeAuthorization::browse(const std::string& url, bool deny) const {
  net::HttpOptions options;
  options.connection = connection();
  // deny appends "&deny=1", so url must already hold a query string.
  return net::HttpClient(options).get(deny ? url + "&deny=1" : url);
}

std::string FakeAuthorization::issued() const {
  net::HttpOptions options;
  options.connection = connection();
  // Lists the access tokens issued so far, one "token user" line each.
  return net::HttpClient(options).get(base() + "/admin/issued");
}

void FakeAuthorization::revoke(const std::string& refreshToken) const {
  net::HttpOptions options;
  options.connection = connection();
  // The refresh token is form-encoded, so any characters in it survive.
  net::HttpClient(options).postForm(base() + "/admin/revoke", net::formEncode({{"refresh_token", refreshToken}}));
}

}  // namespace plumeroc::testing
