// accounts discover: the servers of an e-mail address, found the way the windows offer them.
#include <iostream>

#include "cli/cli_command.h"
#include "discovery/discovery_texts.h"
#include "discovery/server_discovery.h"

namespace plumeroc::cli {
namespace {

void accountsDiscover(CliContext& ctx, const Arguments& args) {
  if (args.size() != 1) throw UsageError("accounts discover takes ADDRESS");
  discovery::Discovery found;
  try {
    // Progress lines of the search go to stderr through the callback, which leaves stdout for the
    // servers found.
    found = discovery::discoverServers(args[0], discovery::discoveryOptionsFromEnvironment(),
                                       [](std::string_view line) { printLine(std::cerr, line); });
  } catch (const discovery::DiscoveryError& e) {
    // A discovery failure is rethrown as CliError, so it ends with exit status 1 like any refused
    // command.
    throw CliError(e.what());
  }
  // An empty result is an error too, with the address appended to the message.
  if (found.servers.empty()) throw CliError(std::string(discovery::texts::kNothingFound) + args[0]);
  printLine(std::cerr, "Source : " + found.source);
  for (const auto& s : found.servers) {
    // One tab-separated line per server: kind, host, port, TLS mode and login. A sixth column is
    // added only for a server whose certificate was not verified.
    std::string line = std::string(discovery::kindName(s.kind)) + '\t' + s.host + '\t' + std::to_string(s.port) + '\t' +
                       std::string(discovery::tlsModeName(s.tls)) + '\t' + s.login;
    if (!s.certificateVerified) line += '\t' + std::string(discovery::texts::kUnverifiedCertificate);
    printLine(ctx.out, line);
  }
}

}  // namespace

std::vector<Command> discoverCommands() {
  return {
      {"accounts discover", "ADDRESS",
       "finds the servers of an e-mail address (autoconfig document, MX, usual names probed without a password) and "
       "prints one per line: kind, host, port, TLS mode, login, and a sixth column when its certificate failed "
       "verification; the steps go to stderr, exit status 1 when nothing is found",
       accountsDiscover},
  };
}

}  // namespace plumeroc::cli
