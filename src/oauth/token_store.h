#pragma once
// Where the refresh tokens are kept: the desktop's secret store (Secret Service, through
// libsecret) when one is running, else a file of the data folder readable by the user alone.
// Tokens are never logged, never written into the settings files, never shown.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace plumeroc::oauth {

inline constexpr std::string_view kTokenFile = "oauth2-jetons.dat";

class TokenStore {
 public:
  virtual ~TokenStore() = default;
  virtual std::optional<std::string> load(const std::string& provider, const std::string& user) = 0;
  // Throws std::runtime_error when the token cannot be kept anywhere.
  virtual void save(const std::string& provider, const std::string& user, const std::string& refreshToken) = 0;
  virtual void erase(const std::string& provider, const std::string& user) = 0;
};

// The file "oauth2-jetons.dat" of the data folder (dataDir ends with '/'): one line a token,
// provider TAB user TAB token; written whole, created with mode 0600.
std::unique_ptr<TokenStore> fileTokenStore(std::string dataDir);
// The Secret Service of the session bus, or nothing when none is running.
std::unique_ptr<TokenStore> secretServiceTokenStore();
// The secret store when one runs (the file still read for tokens kept before it ran, and written
// when the secret store refuses a token), else the file.
std::unique_ptr<TokenStore> openTokenStore(std::string dataDir);

}  // namespace plumeroc::oauth
