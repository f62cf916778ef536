#pragma once
// The OAuth2 providers: where an account signs in, with what rights, and the servers the provider
// covers. Read from the providers file compiled into the program, overridden key by key by
// "oauth2.ini" in the data folder (a client id the program has no value for is filled there).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plumeroc::oauth {

inline constexpr std::string_view kProvidersFile = "oauth2.ini";

struct ProviderServer {
  std::string host;
  int port = 0;
  bool implicitTls = true;  // false: STARTTLS on the plain port
};

struct Provider {
  std::string name;  // the section's name: what config::Account::oauthProvider holds
  std::string authorizationEndpoint;
  std::string tokenEndpoint;
  std::string scopes;                   // separated by blanks
  std::string authorizationParameters;  // more of the authorization address's query, as written
  std::string clientId;
  std::string clientSecret;
  std::optional<ProviderServer> imap, pop3, smtp;
};

using ProviderList = std::vector<Provider>;

// The providers of a providers file's text (cp1252); host:port:SSL|STARTTLS that do not read are
// left out.
ProviderList parseProviders(std::string_view shipped, std::string_view user = {});
// The shipped providers with the data folder's oauth2.ini over them (dataDir ends with '/').
ProviderList loadProviders(std::string_view dataDir);
// The provider of that name (letter case ignored).
const Provider* findProvider(const ProviderList& providers, std::string_view name);
// The provider whose servers include that host, for a server typed in the account dialog.
const Provider* providerOfHost(const ProviderList& providers, std::string_view host);
// The providers file as shipped.
std::string_view shippedProviders();

}  // namespace plumeroc::oauth
