#pragma once
// What the setup from an address finds: the servers of an e-mail address, each with the way it
// speaks TLS and the login it asks for, in the words of the public autoconfig format.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace plumeroc::discovery {

// A search that cannot go on (an address that is not one, a document refused); the message is
// the program's own (cp1252).
struct DiscoveryError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct MailAddress {
  std::string address;    // as given, the domain in lower case
  std::string localPart;  // before the last '@'
  std::string domain;     // after it, in lower case
};

// local@domain with a host name for the domain; nothing otherwise.
std::optional<MailAddress> parseMailAddress(std::string_view text);

enum class ServerKind { Imap, Pop3, Smtp };
// TLS from the first byte ("SSL"), started by STARTTLS, or none at all ("plain").
enum class TlsMode { Implicit, StartTls, None };

struct FoundServer {
  ServerKind kind = ServerKind::Imap;
  std::string host;
  std::uint16_t port = 0;
  TlsMode tls = TlsMode::None;
  // The document's authentication word: "password-cleartext", "OAuth2", "password-encrypted"...
  // or, for a server found by probing, what it offers: "password-cleartext", "OAuth2", "none".
  std::string login = "password-cleartext";
  std::string user;
  // False: the server answered over TLS with a certificate that failed verification; it is shown
  // as such and never offered as secure.
  bool certificateVerified = true;

  // A password may go to it once its certificate is verified at the login.
  bool secure() const { return tls != TlsMode::None && certificateVerified; }
};

std::string_view kindName(ServerKind kind);  // "IMAP", "POP3", "SMTP"
std::string_view tlsModeName(TlsMode mode);  // "SSL", "STARTTLS", "plain"
// Letters, digits, '-' and '.', at most 253 characters, no empty label.
bool isHostName(std::string_view host);

}  // namespace plumeroc::discovery
