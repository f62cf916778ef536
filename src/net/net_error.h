#pragma once
// Failures of the network layer. The message is the program's own French text (cp1252), ready for
// a status column or the log; the kind lets the callers decide without reading the text.
#include <stdexcept>
#include <string>

namespace plumeroc::net {

enum class NetErrorKind {
  Resolve,         // host name not found
  Connect,         // refused, unreachable, connect time-out
  Timeout,         // no data within the read time-out
  Closed,          // the peer closed the connection in the middle of an exchange
  Cancelled,       // cancel() was called
  Tls,             // handshake failed
  Certificate,     // the certificate failed verification and is not trusted
  Protocol,        // an answer the client cannot understand, or too large
  Authentication,  // user name or password refused
  Refused,         // a command refused by the server (-ERR, 5xx, NO/BAD)
  TooLarge,        // a line, a reply or a body past its limit
};

class NetError : public std::runtime_error {
 public:
  NetError(NetErrorKind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
  NetErrorKind kind() const { return kind_; }

 private:
  NetErrorKind kind_;
};

// A certificate that failed verification: what the windows need to offer to trust it.
class CertificateError : public NetError {
 public:
  CertificateError(const std::string& message, std::string hostPort, std::string fingerprint, std::string reason)
      : NetError(NetErrorKind::Certificate, message),
        hostPort_(std::move(hostPort)),
        fingerprint_(std::move(fingerprint)),
        reason_(std::move(reason)) {}
  const std::string& hostPort() const { return hostPort_; }
  // SHA-256 of the certificate, upper-case hexadecimal pairs separated by ':'.
  const std::string& fingerprint() const { return fingerprint_; }
  const std::string& reason() const { return reason_; }

 private:
  std::string hostPort_;
  std::string fingerprint_;
  std::string reason_;
};

// Text that came from a server, made safe for a log line: control characters become '?', and it
// is cut to a reasonable length.
std::string serverText(std::string_view text);

}  // namespace plumeroc::net
