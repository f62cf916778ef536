/*
 * Checks the provider list: the shipped presets and how the data folder's providers file overrides
 * them key by key or adds new ones. Also checks the PKCE helpers that make code verifiers and
 * their challenges.
 */
#include "oauth/providers.h"

#include <gtest/gtest.h>

#include "oauth/pkce.h"
#include "support/temp_dir.h"

namespace plumeroc::oauth {
namespace {

TEST(Providers, TheShippedFileHasGoogleAndMicrosoftWithoutAClientId) {
  const ProviderList providers = parseProviders(shippedProviders());
  // The lower-case name still finds its preset, so findProvider ignores case.
  for (const char* name : {"Google", "microsoft"}) {
    const Provider* p = findProvider(providers, name);
    ASSERT_TRUE(p) << name;
    EXPECT_TRUE(p->authorizationEndpoint.starts_with("https://")) << name;
    EXPECT_TRUE(p->tokenEndpoint.starts_with("https://")) << name;
    EXPECT_FALSE(p->scopes.empty()) << name;
    EXPECT_TRUE(p->clientId.empty()) << name;
    EXPECT_TRUE(p->imap && p->pop3 && p->smtp) << name;
  }
  // Hosts also match whatever their case, and a host of no provider gives a null pointer.
  EXPECT_EQ(providerOfHost(providers, "IMAP.gmail.com")->name, "Google");
  EXPECT_EQ(providerOfHost(providers, "smtp.office365.com")->name, "Microsoft");
  EXPECT_FALSE(providerOfHost(providers, "pop.free.fr"));
}

TEST(Providers, TheDataFoldersFileOverridesKeyByKeyAndAddsProviders) {
  testing::TempDir dir;
  // The section [google] merges into the shipped preset despite its case, while [Maison] adds a
  // provider. POP3 lacks the security part and SMTP has the port "x", so both are invalid.
  testing::writeBytes(dir.file(kProvidersFile),
                      "[google]\r\nClientId=123.apps\r\nClientSecret=s\r\n"
                      "[Maison]\r\nAuthorizationEndpoint=https://a/\r\nTokenEndpoint=https://t/\r\n"
                      "IMAP=imap.maison:143:STARTTLS\r\nPOP3=pop.maison:995\r\nSMTP=smtp.maison:x:SSL\r\n");
  const ProviderList providers = loadProviders(dir.path());
  const Provider* google = findProvider(providers, "Google");
  ASSERT_TRUE(google);
  EXPECT_EQ(google->clientId, "123.apps");
  EXPECT_EQ(google->clientSecret, "s");
  // Scopes are not in the file, so the preset's value stays.
  EXPECT_EQ(google->scopes, "https://mail.google.com/");
  const Provider* home = findProvider(providers, "Maison");
  ASSERT_TRUE(home);
  ASSERT_TRUE(home->imap);
  EXPECT_EQ(home->imap->host, "imap.maison");
  EXPECT_EQ(home->imap->port, 143);
  // STARTTLS means the connection starts in plain text, so implicitTls is false.
  EXPECT_FALSE(home->imap->implicitTls);
  // Servers that do not read as host:port:SSL|STARTTLS are left out.
  EXPECT_FALSE(home->pop3);
  EXPECT_FALSE(home->smtp);
}

TEST(Pkce, TheChallengeIsTheVerifiersSha256InBase64Url) {
  // RFC 7636, appendix B.
  EXPECT_EQ(codeChallenge("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"), "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
  const std::string verifier = newCodeVerifier();
  // A verifier is 43 characters of the unpadded base64url alphabet, and two calls give different
  // verifiers.
  EXPECT_EQ(verifier.size(), 43u);
  EXPECT_EQ(verifier.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
            std::string::npos);
  EXPECT_NE(newCodeVerifier(), verifier);
  // Plain base64 of these bytes is "+/8=". Base64url swaps in '-' and '_' and drops the padding.
  EXPECT_EQ(base64Url("\xFB\xFF"), "-_8");
}

}  // namespace
}  // namespace plumeroc::oauth
