/*
 * Sends the two OAuth2 grant requests to a provider's token endpoint. exchangeCode and
 * refreshAccessToken only build the grant's form fields. post adds the client credentials, sends
 * the form with a 64 KiB cap on the answer, parses the body with parseTokenAnswer and turns every
 * unusable or refused answer into a net::NetError.
 */
#include "oauth/token_endpoint.h"

#include <utility>
#include <vector>

#include "net/http_client.h"
#include "net/net_error.h"
#include "oauth/oauth_texts.h"
#include "text/case.h"

namespace plumeroc::oauth {
namespace {

// A token answer is a few kilobytes; anything larger is not one.
constexpr std::size_t kMaxAnswerBytes = 64 * 1024;

using Fields = std::vector<std::pair<std::string, std::string>>;

TokenAnswer post(const Provider& provider, Fields fields, const net::ConnectionOptions& connection) {
  // Checked before any network traffic, so no request goes to a non-https endpoint or without a
  // client id.
  checkUsable(provider);
  fields.emplace_back("client_id", provider.clientId);
  // An empty secret sends no client_secret field at all.
  if (!provider.clientSecret.empty()) fields.emplace_back("client_secret", provider.clientSecret);
  net::HttpOptions options;
  options.connection = connection;
  options.maxBytes = kMaxAnswerBytes;
  net::HttpClient client(options);
  const net::HttpResponse response = client.postForm(provider.tokenEndpoint, net::formEncode(fields));
  const auto answer = parseTokenAnswer(response.body);
  // Throws a Protocol error when the body is not a JSON object, when a 200 has no access token, or
  // when another status has no error code; the status ends the message, e.g. a 502 with an HTML
  // page.
  if (!answer || (response.status == 200 && answer->accessToken.empty()) ||
      (response.status != 200 && answer->error.empty()))
    throw net::NetError(net::NetErrorKind::Protocol,
                        std::string(texts::kBadTokenAnswer) + std::to_string(response.status) + ")");
  // An error code means refusal even with status 200; e.g. a 400 with {"error":"invalid_grant"}
  // throws Authentication with the kInvalidGrant text.
  if (!answer->error.empty()) throw net::NetError(net::NetErrorKind::Authentication, tokenErrorText(*answer));
  return *answer;
}

}  // namespace

void checkUsable(const Provider& provider) {
  if (provider.clientId.empty())
    throw net::NetError(net::NetErrorKind::Authentication, std::string(texts::kNoClientId) + provider.name);
  for (const std::string* endpoint : {&provider.authorizationEndpoint, &provider.tokenEndpoint})
    if (!text::startsWithIgnoreCase(*endpoint, "https://"))
      throw net::NetError(net::NetErrorKind::Authentication, std::string(texts::kInsecureEndpoint) + *endpoint);
}

TokenAnswer exchangeCode(const Provider& provider, const std::string& code, const std::string& redirectUri,
                         const std::string& verifier, const net::ConnectionOptions& connection) {
  return post(provider,
              {{"grant_type", "authorization_code"}, {"code", code}, {"redirect_uri", redirectUri},
               {"code_verifier", verifier}},
              connection);
}

TokenAnswer refreshAccessToken(const Provider& provider, const std::string& refreshToken,
                               const net::ConnectionOptions& connection) {
  return post(provider, {{"grant_type", "refresh_token"}, {"refresh_token", refreshToken}}, connection);
}

}  // namespace plumeroc::oauth
