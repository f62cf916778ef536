#include "engine/account_login.h"

#include "net/net_error.h"
#include "net/net_texts.h"
#include "net/sasl.h"

namespace plumeroc::engine {
namespace {

// The source's reason, worded as a refused login so that the jobs report it as one.
std::string tokenFrom(AccessTokens* tokens, const std::string& provider, const std::string& user, bool renew) {
  if (!tokens) throw net::NetError(net::NetErrorKind::Authentication, std::string(net::texts::kNoAccessToken));
  std::string token;
  try {
    token = tokens->accessToken(provider, user, renew);
  } catch (const net::NetError& e) {
    if (e.kind() == net::NetErrorKind::Cancelled) throw;
    throw net::NetError(net::NetErrorKind::Authentication, std::string(net::texts::kTokenUnavailable) + e.what());
  } catch (const std::exception& e) {
    throw net::NetError(net::NetErrorKind::Authentication, std::string(net::texts::kTokenUnavailable) + e.what());
  }
  if (token.empty()) throw net::NetError(net::NetErrorKind::Authentication, std::string(net::texts::kNoAccessToken));
  return token;
}

}  // namespace

void logIn(const std::shared_ptr<AccessTokens>& tokens, const std::string& provider, net::MailServer server,
           const std::function<void(const net::MailServer&)>& connect) {
  if (provider.empty()) {
    connect(server);
    return;
  }
  server.password.clear();
  server.accessToken = tokenFrom(tokens.get(), provider, server.user, false);
  try {
    connect(server);
  } catch (const net::TokenRefusedError&) {
    // Expired or revoked since the source gave it: one renewal, one more login.
    server.accessToken = tokenFrom(tokens.get(), provider, server.user, true);
    connect(server);
  }
}

}  // namespace plumeroc::engine
