// Any bytes as a provider's autoconfig document: a document is read within its bounds or refused
// in the program's words, and every server it gives has a host name, a port and a TLS mode.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "discovery/autoconfig_document.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace plumeroc::discovery;
  const MailAddress address{"jean@example.test", "jean", "example.test"};
  try {
    for (const auto& server : parseAutoconfig(std::string_view(reinterpret_cast<const char*>(data), size), address)) {
      if (!isHostName(server.host) || server.port == 0 || server.user.size() > 256) __builtin_trap();
    }
  } catch (const DiscoveryError&) {
  }
  return 0;
}
