/*
 * Probes a guessed mail server by connecting with the program's IMAP, POP3 or SMTP client without
 * logging in. It reads the server's capabilities and reduces them to a login word and a TLS mode.
 * The helpers pull SASL mechanism names out of capability lines and choose between password,
 * OAuth2 and none. A certificate failure still yields a result marked unverified, and any other
 * network failure yields nothing. Cancellation always propagates, even from the closing command.
 */
#include "discovery/server_probe.h"

#include <algorithm>
#include <string>
#include <vector>

#include "net/imap_client.h"
#include "net/net_error.h"
#include "net/pop3_client.h"
#include "net/smtp_client.h"
#include "text/case.h"

namespace plumeroc::discovery {
namespace {

bool hasWord(const std::vector<std::string>& words, std::string_view word) {
  return std::any_of(words.begin(), words.end(), [&](const std::string& w) { return text::equalsIgnoreCase(w, word); });
}

// The SASL mechanisms of a capability line such as "SASL PLAIN XOAUTH2" or "AUTH=PLAIN LOGIN".
std::vector<std::string> mechanisms(const std::vector<std::string>& lines, std::string_view keyword) {
  std::vector<std::string> out;
  for (const auto& line : lines) {
    // The keyword must be followed by a space or '=': with "AUTH", "AUTH=PLAIN LOGIN" gives PLAIN
    // and LOGIN, while "AUTHX PLAIN" is skipped.
    if (line.size() <= keyword.size() || !text::startsWithIgnoreCase(line, keyword) ||
        (line[keyword.size()] != ' ' && line[keyword.size()] != '='))
      continue;
    std::string_view rest = std::string_view(line).substr(keyword.size() + 1);
    while (!rest.empty()) {
      const auto blank = rest.find(' ');
      // blank == 0 means a doubled space, which would otherwise add an empty mechanism.
      if (blank != 0) out.emplace_back(rest.substr(0, blank));
      rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
    }
  }
  return out;
}

// A password login unless the server takes only OAuth2 tokens.
std::string loginOf(bool passwordOffered, const std::vector<std::string>& sasl) {
  // A password login wins when both it and OAuth2 are offered.
  if (passwordOffered || hasWord(sasl, "PLAIN") || hasWord(sasl, "LOGIN")) return "password-cleartext";
  if (hasWord(sasl, "OAUTHBEARER") || hasWord(sasl, "XOAUTH2")) return "OAuth2";
  return "none";
}

// The goodbye after the answers were read: its failure does not undo them.
template <class F>
void politely(F f) {
  try {
    f();
  } catch (const net::NetError& e) {
    // Any other failure of the goodbye is dropped, because the answers are already stored in
    // found.
    if (e.kind() == net::NetErrorKind::Cancelled) throw;
  }
}

}  // namespace

std::optional<FoundServer> probeServer(ServerKind kind, std::string_view host, std::uint16_t port, bool implicitTls,
                                       const net::ConnectionOptions& connection) {
  net::MailServer server;
  server.host = std::string(host);
  server.port = port;
  server.implicitTls = implicitTls;
  FoundServer found;
  found.kind = kind;
  bool tls = false;
  try {
    if (kind == ServerKind::Pop3) {
      net::Pop3Options options;
      options.connection = connection;
      net::Pop3Client client(options);
      client.connect(server, false);
      tls = client.isTls();
      const auto& capabilities = client.capabilities();
      // A POP3 server that lists no capabilities is taken to accept USER/PASS.
      found.login = loginOf(capabilities.empty() || hasWord(capabilities, "USER"), mechanisms(capabilities, "SASL"));
      politely([&] { client.quit(); });
    } else if (kind == ServerKind::Imap) {
      net::ImapClient client({connection, {}});
      client.connect(server, false);
      tls = client.isTls();
      std::vector<std::string> sasl;
      for (const auto& c : client.capabilities())
        if (text::startsWithIgnoreCase(c, "AUTH=")) sasl.push_back(c.substr(5));
      // IMAP accepts a password login unless LOGINDISABLED is advertised, whatever AUTH=
      // mechanisms it lists.
      found.login = loginOf(!hasWord(client.capabilities(), "LOGINDISABLED"), sasl);
      politely([&] { client.logout(); });
    } else {
      net::SmtpClient client({connection});
      client.connect(server, false);
      tls = client.isTls();
      // SMTP has no plain password command, so only AUTH mechanisms count, and a server without
      // AUTH gives "none".
      found.login = loginOf(false, mechanisms(client.extensions(), "AUTH"));
      politely([&] { client.quit(); });
    }
  } catch (const net::CertificateError&) {
    // The TLS mode follows from the implicit flag alone, and login stays at its default, since no
    // capabilities were read.
    found.tls = implicitTls ? TlsMode::Implicit : TlsMode::StartTls;
    found.certificateVerified = false;
    return found;
  } catch (const net::NetError& e) {
    if (e.kind() == net::NetErrorKind::Cancelled) throw;
    return std::nullopt;
  }
  // StartTls only when the client ended up on TLS without implicit TLS; otherwise the session
  // stayed plain.
  found.tls = implicitTls ? TlsMode::Implicit : tls ? TlsMode::StartTls : TlsMode::None;
  return found;
}

}  // namespace plumeroc::discovery
