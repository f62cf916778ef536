// probe: logs in to a server the way the program would, to test an account from a terminal.
#include <iostream>

#include "cli/cli_command.h"
#include "net/imap_client.h"
#include "net/net_error.h"
#include "net/pop3_client.h"
#include "net/smtp_client.h"
#include "net/trusted_certificates.h"
#include "platform/file_io.h"

namespace plumeroc::cli {
namespace {

// Returns the --port value, or fallback when there is none. Only 1 to 5 digits with a value in
// 1..65535 are accepted, and the length bound keeps stoi in range. For example, "0995" gives 995,
// while "70000" and "0" are refused.
std::uint16_t portOf(const Options& opts, std::uint16_t fallback) {
  const std::string* text = opts.value("--port");
  if (!text) return fallback;
  if (text->empty() || text->size() > 5 || text->find_first_not_of("0123456789") != std::string::npos ||
      std::stoi(*text) < 1 || std::stoi(*text) > 65535)
    throw CliError("Port incorrect : " + *text);
  return static_cast<std::uint16_t>(std::stoi(*text));
}

// Joins the words with single spaces; an empty list gives an empty string.
std::string joined(const std::vector<std::string>& words) {
  std::string out;
  for (const auto& w : words) out += (out.empty() ? "" : " ") + w;
  return out;
}

// One attempt: connects, logs in, prints what the server says, logs out.
void probeOnce(CliContext& ctx, const Options& opts, const net::MailServer& server,
               std::shared_ptr<const net::TrustedCertificates> trusted) {
  // Every attempt uses the shared trust list passed in, so a certificate added after a first
  // failure is seen by the retry.
  net::ConnectionOptions connection;
  connection.trusted = std::move(trusted);
  // Reads time out after 30 seconds.
  connection.readTimeoutMs = 30000;
  const auto security = [&](bool tls) {
    printLine(ctx.out, tls ? "Connexion s\xE9""curis\xE9""e (TLS)" : "Connexion non chiffr\xE9""e");
  };
  if (opts.flag("--smtp")) {
    net::SmtpClient client({connection});
    // The second argument is true only when a user was given, and success of the identification is
    // printed under the same condition.
    client.connect(server, !server.user.empty());
    security(client.isTls());
    printLine(ctx.out, "Extensions : " + joined(client.extensions()));
    if (!server.user.empty()) printLine(ctx.out, "Identification r\xE9""ussie");
    client.quit();
  } else if (opts.flag("--imap")) {
    net::ImapClient client({connection, {}});
    client.connect(server);
    security(client.isTls());
    printLine(ctx.out, "Capacit\xE9""s : " + joined(client.capability()));
    // For IMAP, the count printed is the exists value returned by selecting INBOX.
    printLine(ctx.out, "Messages : " + std::to_string(client.select("INBOX").exists));
    client.logout();
  } else {
    net::Pop3Options options;
    options.connection = connection;
    net::Pop3Client client(options);
    client.connect(server);
    security(client.isTls());
    printLine(ctx.out, "Capacit\xE9""s : " + joined(client.capabilities()));
    const auto stat = client.stat();
    printLine(ctx.out, "Messages : " + std::to_string(stat.count) + " (" + std::to_string(stat.size) + " octets)");
    client.quit();
  }
}

// Builds the server from the options and runs one attempt. On a certificate failure with --trust,
// it records the certificate, saves the list and tries exactly once more.
void probe(CliContext& ctx, const Arguments& args) {
  const Options opts(args, {"--server", "--port", "--user", "--password"},
                     {"--imap", "--smtp", "--ssl", "--implicit-tls", "--trust"});
  // Both flags at once are refused, since each one picks a different client.
  if (opts.flag("--imap") && opts.flag("--smtp")) throw UsageError("--imap and --smtp exclude each other");
  const bool smtp = opts.flag("--smtp");
  net::MailServer server;
  server.host = opts.required("--server");
  // The default port follows the protocol: SMTP, then IMAP, otherwise POP3.
  server.port = portOf(opts, smtp ? net::kSmtpPort : opts.flag("--imap") ? net::kImapPort : net::kPop3Port);
  // Only SMTP may run without --user; POP3 and IMAP require it, and once a user is set the
  // password is required too.
  server.user = smtp && !opts.value("--user") ? std::string() : opts.required("--user");
  if (!server.user.empty()) {
    server.password = opts.required("--password");
    // A password of "-" is read from the first line of standard input, and a trailing carriage
    // return is dropped.
    if (server.password == "-") {
      // From standard input, so that the password stays out of the process list.
      std::getline(std::cin, server.password);
      if (!server.password.empty() && server.password.back() == '\r') server.password.pop_back();
    }
  }
  server.secure = opts.flag("--ssl");
  // --implicit-tls only ever sets the field; it never clears it.
  if (opts.flag("--implicit-tls")) server.implicitTls = true;

  const std::string listPath = ctx.files.path(net::kTrustedCertificatesFile);
  // The trust list is loaded once and shared by both attempts.
  auto trusted = std::make_shared<net::TrustedCertificates>(net::TrustedCertificates::load(listPath));
  try {
    try {
      probeOnce(ctx, opts, server, trusted);
    } catch (const net::CertificateError& e) {
      // Without --trust, the certificate error is reported with a hint and nothing is saved.
      if (!opts.flag("--trust"))
        throw CliError(std::string(e.what()) + "\n(--trust l'ajoute aux certificats de confiance)");
      printLine(ctx.out, e.what());
      trusted->add(e.hostPort(), e.fingerprint());
      // The data directory is created before the updated list is saved.
      if (!platform::ensureDirectory(ctx.files.dataDir)) throw CliError("Impossible de cr\xE9""er " + ctx.files.dataDir);
      trusted->save(listPath);
      printLine(ctx.out, "Certificat ajout\xE9"" aux certificats de confiance : " + e.hostPort() + " " + e.fingerprint());
      // The retry is outside the certificate handler, so a second failure ends the command.
      probeOnce(ctx, opts, server, trusted);
    }
  } catch (const net::NetError& e) {
    // A NetError from either attempt becomes a CliError with the same text.
    throw CliError(e.what());
  }
}

}  // namespace

// Table holding the single probe command.
std::vector<Command> probeCommands() {
  return {
      {"probe",
       "--server S [--port P] --user U --password W|- [--imap|--smtp] [--ssl] [--implicit-tls] [--trust]",
       "logs in to a POP3 (default), IMAP or SMTP server and prints its capabilities and message count; "
       "--ssl requires TLS, --implicit-tls speaks TLS from the start on a non-standard port, --trust accepts "
       "the certificate shown when it fails verification",
       probe},
  };
}

}  // namespace plumeroc::cli
