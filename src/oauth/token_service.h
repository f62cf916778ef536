#pragma once
// The access tokens of the OAuth2 accounts: what the transfer threads ask (engine::AccessTokens),
// kept in memory until shortly before they expire and renewed with the stored refresh token; and
// the sign-in that gets the first tokens.
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "engine/access_tokens.h"
#include "net/connection.h"
#include "oauth/authorization.h"
#include "oauth/providers.h"
#include "oauth/token_answer.h"
#include "oauth/token_store.h"

namespace plumeroc::oauth {

class TokenService final : public engine::AccessTokens {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  // dataDir (ending with '/') holds the providers file, read at each use so that a client id
  // filled in meanwhile counts, and the token file; a null `store` is opened there at first use
  // (openTokenStore). `connection`: the authorities of the token endpoints.
  TokenService(std::string dataDir, std::unique_ptr<TokenStore> store, net::ConnectionOptions connection = {});
  // The one service of that data folder in this process (system authorities), made at first use:
  // the transfer threads and the sign-ins share its tokens.
  static std::shared_ptr<TokenService> forDataFolder(const std::string& dataDir);

  std::string accessToken(const std::string& provider, const std::string& user, bool renew) override;

  // The browser's code awaited, exchanged for tokens, the tokens kept. Throws net::NetError.
  void signIn(const Provider& provider, const std::string& user, AuthorizationRequest& request,
              std::chrono::milliseconds timeout);
  // The tokens of an answer kept: the refresh token in the store, the access token in memory.
  void keep(const std::string& provider, const std::string& user, const TokenAnswer& answer);
  bool signedIn(const std::string& provider, const std::string& user);
  ProviderList providers() const { return loadProviders(dataDir_); }
  const std::string& dataDir() const { return dataDir_; }
  void setClock(Clock clock) { clock_ = std::move(clock); }

 private:
  struct Cached {
    std::string token;
    std::chrono::steady_clock::time_point expires;
  };
  void cache(const std::string& key, const TokenAnswer& answer);
  TokenStore& store();

  std::string dataDir_;
  std::unique_ptr<TokenStore> store_;
  net::ConnectionOptions connection_;
  Clock clock_;
  std::mutex mutex_;
  std::map<std::string, Cached> cached_;
};

}  // namespace plumeroc::oauth
