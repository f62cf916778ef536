/*
 * Implements the address parsing, the display names of the enums and the host-name check;
 * parseMailAddress relies on isHostName to accept the domain.
 */
#include "discovery/found_server.h"

#include <algorithm>

#include "text/case.h"

namespace plumeroc::discovery {

std::optional<MailAddress> parseMailAddress(std::string_view text) {
  // The last '@' splits the text, so a local part may itself contain '@'; at == 0 rejects an empty
  // local part.
  const auto at = text.rfind('@');
  if (at == std::string_view::npos || at == 0 || text.size() > 254) return std::nullopt;
  const std::string_view local = text.substr(0, at);
  if (std::any_of(local.begin(), local.end(), [](char c) {
        return static_cast<unsigned char>(c) <= ' ' || c == '\x7F' || c == '"' || c == '<' || c == '>';
      }))
    return std::nullopt;
  const std::string domain = text::toLowerCp1252(text.substr(at + 1));
  // A dotless domain such as "localhost" is refused even though it is a valid host name.
  if (!isHostName(domain) || domain.find('.') == std::string::npos) return std::nullopt;
  return MailAddress{std::string(local) + '@' + domain, std::string(local), domain};
}

std::string_view kindName(ServerKind kind) {
  switch (kind) {
    case ServerKind::Imap: return "IMAP";
    case ServerKind::Pop3: return "POP3";
    case ServerKind::Smtp: return "SMTP";
  }
  // Reached only for a value outside the enumerators.
  return "";
}

std::string_view tlsModeName(TlsMode mode) {
  switch (mode) {
    case TlsMode::Implicit: return "SSL";
    case TlsMode::StartTls: return "STARTTLS";
    case TlsMode::None: return "plain";
  }
  return "";
}

bool isHostName(std::string_view host) {
  if (host.empty() || host.size() > 253) return false;
  std::size_t label = 0;
  for (const char c : host) {
    if (c == '.') {
      if (label == 0) return false;
      label = 0;
    } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-') {
      if (++label > 63) return false;
    } else {
      return false;
    }
  }
  // Rejects an empty last label, so a trailing dot fails: "example.com." is not a host name.
  return label > 0;
}

}  // namespace plumeroc::discovery
