#pragma once
// The token endpoint's answer (RFC 6749, 5.1 and 5.2): a JSON object, read bounded.
#include <optional>
#include <string>
#include <string_view>

namespace plumeroc::oauth {

struct TokenAnswer {
  std::string accessToken;
  std::string refreshToken;  // empty when the endpoint gave none (a refresh may keep the old one)
  std::string tokenType;
  std::optional<long long> expiresIn;  // seconds
  std::string error;                   // set: the request was refused
  std::string errorDescription;
};

// Nothing when the body is not a JSON object (or nests deeper than 32 levels). Strings are taken
// as UTF-8 and kept so; members other than the known ones are skipped.
std::optional<TokenAnswer> parseTokenAnswer(std::string_view body);

// What a refused request means, in the program's words (cp1252): the error code's explanation.
std::string tokenErrorText(const TokenAnswer& answer);

}  // namespace plumeroc::oauth
