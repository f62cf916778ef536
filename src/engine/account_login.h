#pragma once
// How every transfer job logs in: with the password, or for an account that signs in with OAuth2
// with an access token from the token source, renewed once when the server refuses it.
#include <functional>
#include <memory>
#include <string>

#include "engine/access_tokens.h"
#include "net/mail_server.h"

namespace plumeroc::engine {

// `connect` opens the session and logs in to the server it is given (a client's connect).
// provider empty: the server's password as it stands. Otherwise a token of `tokens` for the
// server's user, never the password; when the server refuses it (net::TokenRefusedError), a
// renewed token and one more connect. No token source, or one that fails: NetError(Authentication)
// with its reason, as a refused login.
void logIn(const std::shared_ptr<AccessTokens>& tokens, const std::string& provider, net::MailServer server,
           const std::function<void(const net::MailServer&)>& connect);

}  // namespace plumeroc::engine
