#pragma once
// The certificates the user trusts although they fail verification (a home server's own, a
// private authority's): the data directory's certificats.txt, which `plumeroc-cli probe --trust`
// fills too, and the question asked when a server shows a certificate that is not there. The
// user is asked once per server, port and certificate: "Oui" adds it to the file, "Non" is
// remembered until the program ends and written to the log. Runs on the main thread.
#include <memory>
#include <string>
#include <vector>

#include "net/net_error.h"
#include "net/trusted_certificates.h"

namespace plumeroc::app {

class Application;

class CertificateTrust {
 public:
  explicit CertificateTrust(Application& app) : app_(app) {}

  // The trusted list as the file holds it now (it may have changed behind the program's back),
  // with what was accepted since the start: what a starting worker connects with.
  std::shared_ptr<const net::TrustedCertificates> current() const;
  // A server's certificate failed verification and is not trusted: whether to accept it.
  bool decide(const net::CertificateError& refusal);

 private:
  std::string listPath() const;

  Application& app_;
  std::vector<std::string> accepted_, refused_, asking_;  // "host:port fingerprint"
};

}  // namespace plumeroc::app
