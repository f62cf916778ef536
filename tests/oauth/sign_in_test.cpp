// The whole sign-in against the fake authorization server, the test playing the browser.
#include <gtest/gtest.h>

#include <future>

#include "net/net_error.h"
#include "oauth/authorization.h"
#include "oauth/oauth_texts.h"
#include "oauth/pkce.h"
#include "oauth/token_endpoint.h"
#include "oauth/token_service.h"
#include "platform/file_io.h"
#include "oauth/support/fake_authorization.h"
#include "support/temp_dir.h"

namespace plumeroc::oauth {
namespace {

using namespace std::chrono_literals;

constexpr const char* kUser = "jeanne@essai.example";

// What the program says when the step throws.
template <typename F>
std::string failure(F&& step, net::NetErrorKind kind = net::NetErrorKind::Authentication) {
  // Returns the message of the NetError the step throws and checks its kind. Other exception types
  // pass through and fail the test. When nothing is thrown, a failure is recorded and the result
  // is empty.
  try {
    step();
  } catch (const net::NetError& e) {
    EXPECT_EQ(e.kind(), kind) << e.what();
    return e.what();
  }
  ADD_FAILURE() << "no error";
  return {};
}

class SignIn : public ::testing::Test {
 protected:
  explicit SignIn(int expiresIn = 3600) : server_(expiresIn) {
    // Writes this server's provider section as the data folder's providers file, so services built
    // on dir_ find the provider "Essai".
    testing::writeBytes(dir_.file(kProvidersFile), server_.providersFile());
  }

  // The browser opens the address while the program waits for the redirect.
  std::string signIn(TokenService& service) {
    const Provider provider = server_.provider();
    AuthorizationRequest request(provider, kUser);
    // The browser runs on its own thread because signIn blocks until the redirect reaches the
    // request. browser.get() returns the page the program answered, or rethrows the error from
    // browse.
    auto browser = std::async(std::launch::async, [&] { return server_.browse(request.authorizationUrl()); });
    service.signIn(provider, kUser, request, 20s);
    return browser.get();
  }

  testing::TempDir dir_;
  testing::FakeAuthorization server_;
};

TEST_F(SignIn, TheCodeIsExchangedWithItsVerifierAndTheTokensKept) {
  TokenService tokens(dir_.path(), fileTokenStore(dir_.path()), server_.connection());
  EXPECT_NE(signIn(tokens).find("Vous pouvez fermer cette page"), std::string::npos);
  const std::string issued = server_.issued();
  // The issued list must start "token kUser" with kUser right after the first space, so one token
  // was issued to this user.
  ASSERT_EQ(issued.find(std::string(" ") + kUser + "\n"), issued.find(' ')) << issued;
  const std::string first = issued.substr(0, issued.find(' '));
  // The access token is served from memory; a renewal gets a new one with the refresh token.
  EXPECT_EQ(tokens.accessToken("Essai", kUser, false), first);
  const std::string renewed = tokens.accessToken("Essai", kUser, true);
  EXPECT_NE(renewed, first);
  EXPECT_NE(server_.issued().find(renewed + " " + kUser), std::string::npos);
  // The refresh token lives in the data folder's token file, for the user alone.
  EXPECT_EQ(testing::fileMode(dir_.file(kTokenFile)), 0600u);
  EXPECT_TRUE(tokens.signedIn("Essai", kUser));
  // A service started later refreshes from the stored token.
  TokenService later(dir_.path(), fileTokenStore(dir_.path()), server_.connection());
  // The lower-case provider name still resolves. With nothing in memory, this service gets its
  // token by refreshing from the stored refresh token.
  EXPECT_EQ(later.accessToken("essai", kUser, false).substr(0, 3), "at-");
}

TEST_F(SignIn, ARedirectOfAnotherRequestOrARefusalSignsNothingIn) {
  TokenService tokens(dir_.path(), fileTokenStore(dir_.path()), server_.connection());
  const Provider provider = server_.provider();
  {
    AuthorizationRequest request(provider, kUser);
    const std::string url = request.authorizationUrl();
    // One character inserted after "state=" changes the state that comes back in the redirect, so
    // it matches no pending request.
    const std::size_t state = url.find("state=") + 6;
    const std::string forged = url.substr(0, state) + "X" + url.substr(state);
    auto browser = std::async(std::launch::async, [&] { return server_.browse(forged); });
    EXPECT_EQ(failure([&] { tokens.signIn(provider, kUser, request, 20s); }), texts::kStateMismatch);
    // The browser is shown the program's failure page.
    EXPECT_NE(browser.get().find("La connexion a &eacute;chou&eacute;"), std::string::npos);
  }
  {
    AuthorizationRequest request(provider, kUser);
    // deny=true makes the fake server redirect with a refusal instead of a code.
    auto browser = std::async(std::launch::async, [&] { return server_.browse(request.authorizationUrl(), true); });
    EXPECT_EQ(failure([&] { tokens.signIn(provider, kUser, request, 20s); }),
              std::string(texts::kAuthorizationRefused) + std::string(texts::kAccessDenied) + " (the user said no)");
    browser.get();
  }
  // After both failures no user is signed in, no token file exists and nothing was issued.
  EXPECT_FALSE(tokens.signedIn("Essai", kUser));
  EXPECT_FALSE(platform::fileExists(dir_.file(kTokenFile)));
  EXPECT_EQ(server_.issued(), "");
}

TEST_F(SignIn, TheServerRefusesACodeWithoutItsVerifier) {
  const Provider provider = server_.provider();
  AuthorizationRequest request(provider, kUser);
  auto browser = std::async(std::launch::async, [&] { return server_.browse(request.authorizationUrl()); });
  // The code is taken straight from the request, bypassing TokenService, so the exchange can be
  // tried with an unrelated fresh verifier.
  const std::string code = request.waitForCode(20s);
  browser.get();
  EXPECT_EQ(failure([&] {
              exchangeCode(provider, code, request.redirectUri(), newCodeVerifier(), server_.connection());
            }),
            texts::kInvalidGrant);
  // The code was spent on the refused attempt.
  EXPECT_EQ(failure([&] {
              // Even the right verifier now fails, because the first attempt spent the code.
              exchangeCode(provider, code, request.redirectUri(), request.codeVerifier(), server_.connection());
            }),
            texts::kInvalidGrant);
}

TEST_F(SignIn, WhatCannotBeginOrEndIsToldPlainly) {
  TokenService tokens(dir_.path(), fileTokenStore(dir_.path()), server_.connection());
  EXPECT_EQ(failure([&] { tokens.accessToken("Essai", kUser, false); }), std::string(texts::kNotSignedIn) + kUser);
  EXPECT_EQ(failure([&] { tokens.accessToken("Inconnu", kUser, false); }),
            std::string(texts::kUnknownProvider) + "Inconnu");
  Provider provider = server_.provider();
  {
    AuthorizationRequest request(provider, kUser);
    // With no browser, a 50 ms wait times out.
    EXPECT_EQ(failure([&] { request.waitForCode(50ms); }, net::NetErrorKind::Timeout), texts::kTimedOut);
    // cancel() on this thread ends the wait on the other thread with a Cancelled error.
    auto wait = std::async(std::launch::async, [&] { return failure([&] { request.waitForCode(20s); },
                                                                    net::NetErrorKind::Cancelled); });
    request.cancel();
    EXPECT_EQ(wait.get(), texts::kCancelled);
  }
  // Google's and Microsoft's presets until a client id is filled in.
  EXPECT_EQ(failure([&] { AuthorizationRequest(*findProvider(loadProviders(dir_.path()), "Google"), kUser); }),
            std::string(texts::kNoClientId) + "Google");
  // A token endpoint over plain http is refused by the AuthorizationRequest constructor.
  provider.tokenEndpoint = "http://localhost/token";
  EXPECT_EQ(failure([&] { AuthorizationRequest(provider, kUser); }),
            std::string(texts::kInsecureEndpoint) + provider.tokenEndpoint);
}

TEST_F(SignIn, TheTokenEndpointMustShowACertificateTheSystemTrusts) {
  // The test's authority is not the system's: nothing is sent past the handshake.
  failure([&] { refreshAccessToken(server_.provider(), "rt-x", net::ConnectionOptions{}); },
          net::NetErrorKind::Certificate);
}

class ShortTokens : public SignIn {
 protected:
  // Access tokens that live one second.
  ShortTokens() : SignIn(1) {}
};

TEST_F(ShortTokens, AnAccessTokenNearItsEndIsRefreshedAndARevokedSignInMustBeRedone) {
  TokenService tokens(dir_.path(), fileTokenStore(dir_.path()), server_.connection());
  signIn(tokens);
  const std::string a = tokens.accessToken("Essai", kUser, false);
  // The first token is already near its end, so this call refreshes it and gets a different token.
  const std::string b = tokens.accessToken("Essai", kUser, false);
  EXPECT_NE(a, b);
  // A second file store over the same folder reads the refresh token the sign-in saved.
  const std::string stored = *fileTokenStore(dir_.path())->load("Essai", kUser);
  server_.revoke(stored);
  // Once its refresh token is revoked, the next refresh is refused with invalid_grant.
  EXPECT_EQ(failure([&] { tokens.accessToken("Essai", kUser, false); }), texts::kInvalidGrant);
}

}  // namespace
}  // namespace plumeroc::oauth
