/*
 * Builds the helper server's command line and base address; with TLS, a fresh certificate and key
 * are written into a private folder before the process starts.
 */
#include "support/list_server.h"

namespace plumeroc::testing {
namespace {

std::vector<std::string> command(const std::string& dir, const std::string& keys, bool tls) {
  std::vector<std::string> argv = {"python3", PLUMEROC_LIST_SERVER, dir};
  if (tls) {
    makeLocalhostCertificate(keys);
    argv.push_back(keys + "cert.pem");
    argv.push_back(keys + "key.pem");
  }
  return argv;
}

}  // namespace

// keys_ is declared before certFile_ and process_, so its folder already exists when both read its
// path.
ListServer::ListServer(std::string dir, bool tls)
    : certFile_(tls ? keys_.path() + "cert.pem" : std::string()), tls_(tls), process_(command(dir, keys_.path(), tls)) {}

std::string ListServer::base() const {
  return (tls_ ? "https://localhost:" : "http://127.0.0.1:") + std::to_string(port()) + "/";
}

}  // namespace plumeroc::testing
