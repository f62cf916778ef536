#pragma once
// The provider's token endpoint: a sign-in's code exchanged for tokens, a refresh token for a new
// access token. HTTPS only, the certificate verified as for the mail servers.
#include <string>

#include "net/connection.h"
#include "oauth/providers.h"
#include "oauth/token_answer.h"

namespace plumeroc::oauth {

// authorization_code grant with the PKCE verifier. Throws net::NetError: Authentication with
// the endpoint's refusal in the program's words, or the transport's error.
TokenAnswer exchangeCode(const Provider& provider, const std::string& code, const std::string& redirectUri,
                         const std::string& verifier, const net::ConnectionOptions& connection);
// refresh_token grant; the same errors (invalid_grant: the user must sign in again).
TokenAnswer refreshAccessToken(const Provider& provider, const std::string& refreshToken,
                               const net::ConnectionOptions& connection);
// Throws net::NetError(Authentication) when the provider cannot be used (no client id, an
// endpoint that is not https).
void checkUsable(const Provider& provider);

}  // namespace plumeroc::oauth
