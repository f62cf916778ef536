/*
 * Hands out access tokens per provider and user. Each token stays in memory until shortly before
 * its lifetime ends; after that a new one is fetched with the refresh token from the TokenStore.
 * accessToken, keep and signedIn each take mutex_, which guards both the cache and the lazily
 * opened store. signIn waits for the browser's code outside the lock and then calls keep.
 * forDataFolder gives every caller for one data folder the same instance.
 */
#include "oauth/token_service.h"

#include "net/net_error.h"
#include "oauth/oauth_texts.h"
#include "oauth/token_endpoint.h"

namespace plumeroc::oauth {
namespace {

// An access token is renewed this long before the end the provider gave it, so that it does not
// expire between the question and the login. One that lives shorter is renewed at every use.
constexpr std::chrono::seconds kMargin{60};
// When the provider does not say how long a token lives.
constexpr std::chrono::seconds kDefaultLifetime{3600};

// The tab separates provider from user, so the keys of different pairs do not run together.
std::string keyOf(const std::string& provider, const std::string& user) { return provider + '\t' + user; }

}  // namespace

TokenService::TokenService(std::string dataDir, std::unique_ptr<TokenStore> store, net::ConnectionOptions connection)
    : dataDir_(std::move(dataDir)),
      store_(std::move(store)),
      connection_(std::move(connection)),
      clock_([] { return std::chrono::steady_clock::now(); }) {}

std::shared_ptr<TokenService> TokenService::forDataFolder(const std::string& dataDir) {
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<TokenService>> services;
  std::lock_guard lock(mutex);
  auto& service = services[dataDir];
  // Services made here start with no store and default connection options; the store is opened on
  // first use.
  if (!service) service = std::make_shared<TokenService>(dataDir, nullptr);
  return service;
}

void TokenService::cache(const std::string& key, const TokenAnswer& answer) {
  const auto lifetime = answer.expiresIn ? std::chrono::seconds(*answer.expiresIn) : kDefaultLifetime;
  // With expires_in 3600 the token is reused for 3540 seconds; with expires_in 30 its end lies 30
  // seconds in the past, so the next call renews it.
  cached_[key] = {answer.accessToken, clock_() + lifetime - kMargin};
}

std::string TokenService::accessToken(const std::string& providerName, const std::string& user, bool renew) {
  // The lock is held across the network refresh, so concurrent callers wait instead of refreshing
  // the same token twice.
  std::lock_guard lock(mutex_);
  const std::string key = keyOf(providerName, user);
  if (const auto it = cached_.find(key); !renew && it != cached_.end() && clock_() < it->second.expires)
    return it->second.token;
  // Providers are read only on a cache miss or a renewal, so a changed providers file affects a
  // cached token only once that token is renewed.
  const ProviderList all = loadProviders(dataDir_);
  const Provider* provider = findProvider(all, providerName);
  if (!provider)
    throw net::NetError(net::NetErrorKind::Authentication, std::string(texts::kUnknownProvider) + providerName);
  const auto refreshToken = store().load(provider->name, user);
  if (!refreshToken) throw net::NetError(net::NetErrorKind::Authentication, std::string(texts::kNotSignedIn) + user);
  const TokenAnswer answer = refreshAccessToken(*provider, *refreshToken, connection_);
  // A provider that rotates its refresh tokens sends the next one with the access token.
  if (!answer.refreshToken.empty() && answer.refreshToken != *refreshToken)
    store().save(provider->name, user, answer.refreshToken);
  cache(key, answer);
  return answer.accessToken;
}

void TokenService::signIn(const Provider& provider, const std::string& user, AuthorizationRequest& request,
                          std::chrono::milliseconds timeout) {
  const std::string code = request.waitForCode(timeout);
  keep(provider.name, user, exchangeCode(provider, code, request.redirectUri(), request.codeVerifier(), connection_));
}

void TokenService::keep(const std::string& provider, const std::string& user, const TokenAnswer& answer) {
  // Checked before the lock and the store, so an answer without a refresh token leaves the stored
  // token and the cache as they were.
  if (answer.refreshToken.empty())
    throw net::NetError(net::NetErrorKind::Authentication, std::string(texts::kNoRefreshToken));
  std::lock_guard lock(mutex_);
  store().save(provider, user, answer.refreshToken);
  cache(keyOf(provider, user), answer);
}

bool TokenService::signedIn(const std::string& provider, const std::string& user) {
  std::lock_guard lock(mutex_);
  // Consults only the store, not the memory cache.
  return store().load(provider, user).has_value();
}

TokenStore& TokenService::store() {
  // Every caller holds mutex_, so the lazy open runs only once.
  if (!store_) store_ = openTokenStore(dataDir_);
  return *store_;
}

}  // namespace plumeroc::oauth
