#pragma once
// Where the transfer threads get the access token of an account that signs in with OAuth2.
#include <string>

namespace plumeroc::engine {

class AccessTokens {
 public:
  virtual ~AccessTokens() = default;
  // A valid access token of the user at the provider (config::Account::oauthProvider). renew: the
  // server refused the last one, get a new one (once per login). Called from transfer threads at
  // once: implementations are thread-safe. Throws net::NetError(Authentication) with the reason in
  // the program's words when there is none (never signed in, the refresh refused).
  virtual std::string accessToken(const std::string& provider, const std::string& user, bool renew) = 0;
};

}  // namespace plumeroc::engine
