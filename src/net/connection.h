#pragma once
// One TCP connection, plain or TLS (implicit, or started later by STARTTLS): the transport of
// every protocol client. Waits are bounded by the connect and read time-outs and by each command's
// deadline, and end at once when the cancel signal fires.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "net/cancel_signal.h"
#include "net/channel.h"
#include "net/net_error.h"
#include "net/trusted_certificates.h"

typedef struct ssl_st SSL;

namespace plumeroc::net {

struct ConnectionOptions {
  int connectTimeoutMs = 5000;
  // Longest silence of the peer while an answer is awaited (and longest blocked write).
  int readTimeoutMs = 60000;
  // Longest wait for the whole answer to one command (from its write), however the peer spreads
  // its bytes: a server that drips one byte short of each silence ends here. Every byte moved
  // adds 1/minimumBytesPerSecond s, so a large message on a slow line is never cut; only the
  // time spent waiting for the peer counts. 0: no bound but the silences.
  int commandTimeoutMs = 90000;
  std::uint32_t minimumBytesPerSecond = 512;
  // Authorities that verify server certificates: empty means the system store.
  std::string caFile;
  // Certificates the user accepted although they fail verification; may be null.
  std::shared_ptr<const TrustedCertificates> trusted;
  // Asked, on the connecting thread, about a certificate that fails verification and is not in
  // `trusted`: true accepts it for this connection. Without it such a certificate is refused.
  std::function<bool(const CertificateError&)> askTrust;
  // Shared with whoever may stop the operation from another thread; one is made when null.
  std::shared_ptr<CancelSignal> cancel;
};

class Connection final : public Channel {
 public:
  // Resolves the host (IPv4 and IPv6) and connects to the first address that answers, all within
  // the connect time-out. Throws NetError.
  static std::unique_ptr<Connection> open(std::string_view host, std::uint16_t port, ConnectionOptions options);
  ~Connection() override;

  // TLS handshake with SNI, then verification of the chain against the authorities and of the
  // host name; a certificate that fails is refused (CertificateError) unless its fingerprint is
  // trusted for this host:port or askTrust accepts it. For STARTTLS, call it once the server has
  // agreed.
  void startTls();
  bool isTls() const { return ssl_ != nullptr; }
  // The SHA-256 fingerprint of the server's certificate (TLS only).
  const std::string& certificateFingerprint() const { return fingerprint_; }
  // Ends waits at once from any thread; every later wait throws Cancelled.
  void cancel() { options_.cancel->cancel(); }
  void setReadTimeout(int milliseconds) { options_.readTimeoutMs = milliseconds; }
  const std::string& host() const { return host_; }
  std::uint16_t port() const { return port_; }
  // "[a.b.c.d]" or "[IPv6:...]": the local address as an SMTP address literal.
  std::string localAddressLiteral() const;

 protected:
  std::size_t receiveSome(char* buffer, std::size_t n) override;
  void sendAll(std::string_view bytes) override;

 private:
  Connection(int fd, std::string host, std::uint16_t port, ConnectionOptions options);
  // Waits until the socket is readable (or writable); throws on time-out, past the command's
  // deadline, or on cancel.
  void wait(bool forWrite);
  void verifyCertificate();

  int fd_;
  std::string host_;
  std::uint16_t port_;
  ConnectionOptions options_;
  SSL* ssl_ = nullptr;
  std::string fingerprint_;
  // The running command (since the last write began): bytes moved, time spent waiting.
  std::uint64_t commandBytes_ = 0;
  std::chrono::steady_clock::duration commandWaited_{};
};

}  // namespace plumeroc::net
