// accounts add --oauth2: the sign-in at the provider, then the account on the provider's servers.
#include <chrono>
#include <iostream>

#include "cli/cli_command.h"
#include "config/accounts.h"
#include "config/configuration.h"
#include "net/net_error.h"
#include "oauth/authorization.h"
#include "oauth/oauth_texts.h"
#include "oauth/token_service.h"
#include "platform/file_io.h"

namespace plumeroc::cli {

namespace {
// Time for the user to read the page, sign in and agree.
constexpr std::chrono::minutes kBrowserWait{10};
}  // namespace

// Adds an account that signs in through a provider. The provider and its IMAP or POP3 server come
// from the token service, and the account is checked against a copy of the account list. The user
// then signs in through the browser. Only after that are the account and, with --smtp, the sending
// settings saved.
void accountsAddOAuth2(CliContext& ctx, const Arguments& args) {
  const Options opts(args, {"--oauth2", "--user", "--name"}, {"--pop3", "--smtp"});
  const std::string providerName = opts.required("--oauth2");
  const std::string user = opts.required("--user");
  oauth::TokenService tokens(ctx.files.dataDir, nullptr);
  const oauth::ProviderList providers = tokens.providers();
  const oauth::Provider* provider = oauth::findProvider(providers, providerName);
  if (!provider) throw CliError(std::string(oauth::texts::kUnknownProvider) + providerName);
  // IMAP is the default; --pop3 selects the provider's POP3 server, and either one may be missing.
  const auto& server = opts.flag("--pop3") ? provider->pop3 : provider->imap;
  if (!server) throw CliError("Ce fournisseur n'indique pas de serveur " + std::string(opts.flag("--pop3") ? "POP3" : "IMAP"));

  config::Account account;
  account.server = server->host;
  account.port = std::to_string(server->port);
  account.user = user;
  account.protocol = opts.flag("--pop3") ? config::MailProtocol::Pop3 : config::MailProtocol::Imap;
  // These accounts are always marked secure, and their port comes from the provider's server
  // entry.
  account.secure = true;
  account.oauthProvider = provider->name;
  if (opts.value("--name")) account.name = *opts.value("--name");
  auto configuration = loadEditableConfiguration(ctx);
  // Refused before the user is sent to the browser for nothing.
  if (auto copy = configuration.accounts; const auto refusal = config::addAccount(copy, account))
    throw CliError(std::string(*refusal));

  // A network error during the request or the wait becomes a CliError, and nothing is saved.
  try {
    oauth::AuthorizationRequest request(*provider, user);
    printLine(ctx.out, "Ouvrez cette adresse dans votre navigateur pour autoriser Plumeroc :");
    printLine(ctx.out, request.authorizationUrl());
    // The output is flushed so that the address is visible before signIn blocks for up to
    // kBrowserWait.
    ctx.out.flush();
    tokens.signIn(*provider, user, request, kBrowserWait);
  } catch (const net::NetError& e) {
    throw CliError(e.what());
  }
  (void)config::addAccount(configuration.accounts, std::move(account));
  // --smtp is silently ignored when the provider gives no SMTP server.
  if (opts.flag("--smtp") && provider->smtp) {
    auto& s = configuration.settings;
    s.smtpServer = provider->smtp->host;
    s.smtpPort = provider->smtp->port;
    s.smtpSsl = true;
    s.smtpAuthentication = true;
    s.smtpUsername = user;
    // The stored SMTP password is cleared; the provider name is set for sending instead.
    s.smtpPassword.clear();
    s.smtpOAuthProvider = provider->name;
    if (!platform::ensureDirectory(ctx.files.dataDir)) throw CliError("Impossible de cr\xE9""er " + ctx.files.dataDir);
    // The settings are saved before the account list, after the data directory has been created.
    config::saveSettingsFile(ctx.files, s);
  }
  saveAccountList(ctx, configuration);
  printLine(ctx.out, "Compte ajout\xE9 : " + user + " (" + provider->name + ")");
}

}  // namespace plumeroc::cli
