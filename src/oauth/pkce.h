#pragma once
// Proof Key for Code Exchange (RFC 7636, S256) and the state of an authorization request.
#include <string>
#include <string_view>

namespace plumeroc::oauth {

// base64url without padding.
std::string base64Url(std::string_view bytes);
// 43 characters from 32 random bytes: the code verifier, kept by the program.
std::string newCodeVerifier();
// BASE64URL(SHA256(verifier)): the code challenge, sent with the authorization request.
std::string codeChallenge(std::string_view verifier);
// 22 characters from 16 random bytes: ties the browser's redirect to this request.
std::string newState();

}  // namespace plumeroc::oauth
