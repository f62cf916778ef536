#pragma once
// A guessed server tried the way the program connects (the protocol clients of net/), without
// logging in: greeting, TLS (implicit, or STARTTLS whenever offered) with the certificate
// verified, capabilities. Nothing secret is sent.
#include <cstdint>
#include <optional>
#include <string_view>

#include "discovery/found_server.h"
#include "net/connection.h"

namespace plumeroc::discovery {

// How `kind` answers at host:port (TLS from the first byte with `implicitTls`): the TLS it ended
// with and the login it offers ("password-cleartext", "OAuth2", or "none" for an SMTP server
// without AUTH). A certificate that fails verification gives certificateVerified = false. Nothing
// when nothing answers as that protocol. The result's host, port and user are left for the caller.
// Throws net::NetError(Cancelled) when `connection.cancel` fires.
std::optional<FoundServer> probeServer(ServerKind kind, std::string_view host, std::uint16_t port, bool implicitTls,
                                       const net::ConnectionOptions& connection);

}  // namespace plumeroc::discovery
