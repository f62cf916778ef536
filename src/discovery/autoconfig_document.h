#pragma once
// The providers' autoconfig document ("clientConfig", version 1.1): the incoming and outgoing
// servers of an address. Read from outside, so bounded in size, depth and element count, and a
// DOCTYPE (with its entities) is refused rather than expanded.
#include <cstddef>
#include <string_view>
#include <vector>

#include "discovery/found_server.h"

namespace plumeroc::discovery {

// Documents are a few KB; a larger one is refused before it is read.
inline constexpr std::size_t kMaxAutoconfigBytes = 64 * 1024;

// The document's servers in its order (IMAP and POP3 incoming, SMTP outgoing), %EMAILADDRESS%,
// %EMAILLOCALPART% and %EMAILDOMAIN% filled from `address`. A server with a host name, port or
// socket type that is not one is left out. Throws DiscoveryError for a document that is not
// well-formed or not a clientConfig.
std::vector<FoundServer> parseAutoconfig(std::string_view document, const MailAddress& address);

}  // namespace plumeroc::discovery
