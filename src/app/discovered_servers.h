#pragma once
// The servers found from an address as the account dialog and the configuration wizard take
// them: which incoming and outgoing server to offer, and the account fields they fill.
#include <optional>
#include <string_view>
#include <vector>

#include "config/accounts.h"
#include "discovery/found_server.h"

namespace plumeroc::app {

struct DiscoveredChoice {
  std::optional<discovery::FoundServer> incoming;  // IMAP or POP3
  std::optional<discovery::FoundServer> outgoing;  // SMTP
};

// Per direction the first secure server (certificate verified), else the first; incoming of the
// kind `imapFirst` asks for before the other.
DiscoveredChoice chooseDiscovered(const std::vector<discovery::FoundServer>& servers, bool imapFirst);

// Server, port, protocol, secure flag and user of `account` from an incoming server. The OAuth2
// provider is left as it is: the providers are named by the user.
void fillAccount(config::Account& account, const discovery::FoundServer& incoming);

// What the user should know before using the server: its OAuth2 login, or a certificate that did
// not verify; empty when nothing.
std::string_view discoveredNote(const discovery::FoundServer& server);

}  // namespace plumeroc::app
