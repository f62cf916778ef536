#pragma once
// The setup from an address, as peer clients do it: the provider's autoconfig document (at the
// domain's autoconfig host, then its well-known path, then the autoconfig host over plain HTTP
// without the address), the same document under the domain of the MX host, and last the usual
// host names and ports probed without a password.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "discovery/found_server.h"
#include "net/cancel_signal.h"

namespace plumeroc::discovery {

struct DiscoveryOptions {
  // Tests only: "host:port" -> "host:port" the lookups go to instead. When it is not empty no
  // other host is reached (an unlisted one is not found) and the MX hosts come from `mx` alone.
  std::map<std::string, std::string> redirects;
  std::map<std::string, std::string> mx;  // domain -> MX host
  // Authorities that verify the certificates; empty: the system's.
  std::string caFile;
  int connectTimeoutMs = 5000;
  int readTimeoutMs = 15000;
  // Ends the search at once from another thread (it then throws DiscoveryError).
  std::shared_ptr<net::CancelSignal> cancel = std::make_shared<net::CancelSignal>();
};

// The test settings of the environment, which only whoever starts the program sets:
// PLUMEROC_DISCOVERY_HOSTS="host:port=host:port ..." (redirects), PLUMEROC_DISCOVERY_MX=
// "domain=host ..." and PLUMEROC_DISCOVERY_CA=FILE. Unset: the real network and authorities.
DiscoveryOptions discoveryOptionsFromEnvironment();

struct Discovery {
  std::vector<FoundServer> servers;  // empty: nothing found
  std::string source;                // the document's address, or what was probed
};

// Runs the whole search on the calling thread, telling each step to `note` (cp1252 lines).
// Throws DiscoveryError for an address that is not one, or when stopped.
Discovery discoverServers(std::string_view address, const DiscoveryOptions& options,
                          const std::function<void(std::string_view)>& note);

}  // namespace plumeroc::discovery
