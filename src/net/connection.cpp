/*
 * Opens a TCP connection by trying each resolved address within one shared connect deadline, then
 * moves bytes through receiveSome and sendAll, either straight on the non-blocking socket or
 * through an OpenSSL session once startTls has run. Every blocking point goes through wait, which
 * polls the socket together with the cancel signal's descriptor and charges the time spent against
 * both the silence limit and the running command's allowance. sendAll resets the per-command
 * counters that receiveSome and wait then build on, so each answer's deadline starts at its write.
 * startTls shakes hands without built-in verification, and verifyCertificate then decides using
 * the verify result, the trusted list and askTrust.
 */
#include "net/connection.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <limits>

#include "net/net_error.h"
#include "net/net_texts.h"

namespace plumeroc::net {
namespace {

using Clock = std::chrono::steady_clock;

// Used wherever a cancel is noticed, so every cancelled operation surfaces as the same Cancelled
// error kind and text.
[[noreturn]] void throwCancelled() { throw NetError(NetErrorKind::Cancelled, std::string(texts::kCancelled)); }

// Maps the errno values a connect attempt commonly ends with to the program's own texts; any other
// value falls back to the C library's description of it.
std::string systemMessage(int error) {
  switch (error) {
    case ECONNREFUSED: return std::string(texts::kConnectRefused);
    case ETIMEDOUT: return std::string(texts::kConnectTimedOut);
    case EHOSTUNREACH:
    case ENETUNREACH:
    case EADDRNOTAVAIL: return std::string(texts::kUnreachable);
    default: return std::strerror(error);
  }
}

// True when host is a literal IPv4 or IPv6 address; the buffer is sized for the larger binary form
// and its contents are discarded.
bool isIpAddress(const std::string& host) {
  unsigned char buffer[sizeof(in6_addr)];
  return inet_pton(AF_INET, host.c_str(), buffer) == 1 || inet_pton(AF_INET6, host.c_str(), buffer) == 1;
}

// Takes the most recent OpenSSL error and empties the thread's error queue so a later check does
// not see stale entries; an empty queue (code 0) is reported with the closed-by-server text.
std::string lastTlsError() {
  const unsigned long code = ERR_peek_last_error();
  ERR_clear_error();
  if (code == 0) return std::string(texts::kClosedByServer);
  char text[256];
  ERR_error_string_n(code, text, sizeof text);
  // "error:0A00010B:SSL routines::wrong version number": keep the reason.
  const char* reason = std::strrchr(text, ':');
  // When nothing follows the last colon, or there is no colon, the whole formatted text is
  // returned instead.
  return reason && reason[1] ? reason + 1 : text;
}

// Deleter so a context is released with SSL_CTX_free when the owning unique_ptr goes away.
struct ContextFree {
  void operator()(SSL_CTX* context) const { SSL_CTX_free(context); }
};
using ContextPtr = std::unique_ptr<SSL_CTX, ContextFree>;

// Builds a client context that verifies against caFile, or against the system's default paths when
// caFile is empty; any failure throws a Tls error carrying the OpenSSL reason.
ContextPtr makeContext(const std::string& caFile) {
  ContextPtr context(SSL_CTX_new(TLS_client_method()));
  if (!context) throw NetError(NetErrorKind::Tls, std::string(texts::kTlsFailed) + lastTlsError());
  const int loaded = caFile.empty() ? SSL_CTX_set_default_verify_paths(context.get())
                                    : SSL_CTX_load_verify_locations(context.get(), caFile.c_str(), nullptr);
  if (loaded != 1) throw NetError(NetErrorKind::Tls, std::string(texts::kTlsFailed) + lastTlsError());
  // Mail protocols end their own answers; a server that drops the connection without the TLS
  // closing message is common and shows as a plain end of stream.
  SSL_CTX_set_options(context.get(), SSL_OP_IGNORE_UNEXPECTED_EOF);
  // Partial writes let SSL_write_ex report fewer bytes than asked, which sendAll handles by
  // advancing its pointer and looping.
  SSL_CTX_set_mode(context.get(), SSL_MODE_ENABLE_PARTIAL_WRITE);
  return context;
}

// The system store is loaded once for the whole process.
SSL_CTX* systemContext() {
  // Function-local static: built on first use with thread-safe initialisation; if makeContext
  // throws, nothing is stored and the next call tries again.
  static ContextPtr context = makeContext({});
  return context.get();
}

// Turns the most common verification failures into the program's own wording, grouping related
// codes; every other code uses OpenSSL's text for it.
std::string verifyReason(long result) {
  switch (result) {
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN: return std::string(texts::kSelfSigned);
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE: return std::string(texts::kUnknownAuthority);
    case X509_V_ERR_HOSTNAME_MISMATCH:
    case X509_V_ERR_IP_ADDRESS_MISMATCH: return std::string(texts::kNameMismatch);
    case X509_V_ERR_CERT_HAS_EXPIRED: return std::string(texts::kExpired);
    case X509_V_ERR_CERT_NOT_YET_VALID: return std::string(texts::kNotYetValid);
    default: return X509_verify_cert_error_string(result);
  }
}

// SHA-256 of the certificate as upper-case hex pairs joined by colons, e.g. digest bytes 0x0A 0xFF
// give "0A:FF"; an empty string when digesting fails.
std::string fingerprintOf(X509* certificate) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (X509_digest(certificate, EVP_sha256(), digest, &length) != 1) return {};
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned int i = 0; i < length; ++i) {
    if (i > 0) out += ':';
    out += kHex[digest[i] >> 4];
    out += kHex[digest[i] & 15];
  }
  return out;
}

}  // namespace

std::unique_ptr<Connection> Connection::open(std::string_view hostView, std::uint16_t port,
                                             ConnectionOptions options) {
  // Made here when absent so that wait and the connect poll always have a cancel descriptor to
  // watch; options is taken by value so it can be filled in and then moved into the Connection.
  if (!options.cancel) options.cancel = std::make_shared<CancelSignal>();
  if (options.cancel->cancelled()) throwCancelled();
  const std::string host(hostView);
  // Only used in the final error message, as host:port.
  const std::string where = hostPortText(host, port);

  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  // AI_NUMERICSERV: the service is the decimal port, so no service-name lookup is done.
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  // An empty host, a resolver failure or an empty result all give the same Resolve error.
  if (host.empty() || getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0 || !found)
    throw NetError(NetErrorKind::Resolve, std::string(texts::kHostNotFound) + host);
  // Owns the address list so it is freed on every exit, including the throws below.
  std::unique_ptr<addrinfo, void (*)(addrinfo*)> addresses(found, freeaddrinfo);

  // One deadline for the whole loop: addresses tried later only get what earlier attempts left.
  const auto deadline = Clock::now() + std::chrono::milliseconds(options.connectTimeoutMs);
  // Starting value; each failed address overwrites it, so the error reported is the last one seen.
  int lastError = ECONNREFUSED;
  for (const addrinfo* a = addresses.get(); a; a = a->ai_next) {
    // Non-blocking so connect returns at once and its wait can be bounded by poll; close-on-exec
    // keeps the socket out of child processes.
    const int fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) {
      lastError = errno;
      continue;
    }
    // Commands are written whole; without this, every small write waits for a delayed ACK.
    const int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    int error = 0;
    if (connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
      error = errno;
      // EINPROGRESS is the normal answer of a non-blocking connect; any other errno is this
      // address's failure.
      if (error == EINPROGRESS) {
        // Milliseconds left until the shared deadline; negative once it has passed.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd waits[2] = {{fd, POLLOUT, 0}, {options.cancel->descriptor(), POLLIN, 0}};
        int ready;
        // A negative remainder becomes 0, so poll returns at once; EINTR restarts the poll with
        // the same timeout.
        do ready = poll(waits, 2, static_cast<int>(std::max<long long>(left, 0)));
        while (ready < 0 && errno == EINTR);
        // A cancel wins even when the socket became writable in the same poll.
        if (waits[1].revents) {
          ::close(fd);
          throwCancelled();
        }
        // Zero ready descriptors means the deadline ran out; otherwise writability only says the
        // attempt finished, and SO_ERROR tells whether it succeeded (0) or why it failed.
        if (ready == 0) {
          error = ETIMEDOUT;
        } else {
          socklen_t size = sizeof error;
          getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size);
        }
      }
    }
    // From here the Connection owns fd and closes it in its destructor.
    if (error == 0) return std::unique_ptr<Connection>(new Connection(fd, host, port, std::move(options)));
    ::close(fd);
    lastError = error;
    // Stops early once the deadline has passed, reporting a time-out rather than the last
    // address's own error.
    if (Clock::now() >= deadline) {
      lastError = ETIMEDOUT;
      break;
    }
  }
  // The message names host:port and, in parentheses, the mapped reason, e.g. the refused text for
  // ECONNREFUSED.
  throw NetError(NetErrorKind::Connect, std::string(texts::kConnectFailed) + where + " (" + systemMessage(lastError) + ")");
}

Connection::Connection(int fd, std::string host, std::uint16_t port, ConnectionOptions options)
    : fd_(fd), host_(std::move(host)), port_(port), options_(std::move(options)) {}

// The SSL object is freed before the descriptor it is attached to is closed.
Connection::~Connection() {
  if (ssl_) {
    SSL_shutdown(ssl_);  // one attempt at the closing message; the socket is non-blocking
    SSL_free(ssl_);
  }
  ::close(fd_);
}

void Connection::wait(bool forWrite) {
  using std::chrono::milliseconds;
  const auto tooSlow = [] { return NetError(NetErrorKind::Timeout, std::string(texts::kAnswerTooSlow)); };
  // readTimeoutMs bounds each silence; zero or negative means poll waits without limit.
  int timeoutMs = options_.readTimeoutMs > 0 ? options_.readTimeoutMs : -1;  // -1: no bound
  // Records which limit poll's timeout came from, so a time-out can be reported as a slow answer
  // or as a silence.
  bool deadlineFirst = false;
  // The command's allowance is commandTimeoutMs plus one second per minimumBytesPerSecond bytes
  // moved, e.g. 90000 ms with 512 B/s and 5120 bytes moved gives 100000 ms; after 99000 ms already
  // waited, 1000 ms remain and replace a longer silence limit.
  if (options_.commandTimeoutMs > 0) {
    milliseconds allowed(options_.commandTimeoutMs);
    if (options_.minimumBytesPerSecond > 0)
      allowed += milliseconds(commandBytes_ * 1000 / options_.minimumBytesPerSecond);
    const long long left = std::chrono::duration_cast<milliseconds>(allowed - commandWaited_).count();
    // Allowance used up: fails before polling at all.
    if (left <= 0) throw tooSlow();
    if (timeoutMs < 0 || left <= timeoutMs) {
      // Clamped because poll takes an int timeout.
      timeoutMs = static_cast<int>(std::min<long long>(left, std::numeric_limits<int>::max()));
      deadlineFirst = true;
    }
  }
  pollfd waits[2] = {{fd_, static_cast<short>(forWrite ? POLLOUT : POLLIN), 0},
                     {options_.cancel->descriptor(), POLLIN, 0}};
  const auto start = Clock::now();
  int ready;
  do ready = poll(waits, 2, timeoutMs);
  while (ready < 0 && errno == EINTR);
  // Only time spent blocked in poll is charged to the command, not time spent processing received
  // bytes.
  commandWaited_ += Clock::now() - start;
  // Checked before the result so a cancel wins over readiness or a time-out.
  if (waits[1].revents) throwCancelled();
  if (ready == 0) throw deadlineFirst ? tooSlow() : NetError(NetErrorKind::Timeout, std::string(texts::kReadTimedOut));
  // Any poll failure other than EINTR is reported as a network error.
  if (ready < 0) throw NetError(NetErrorKind::Closed, std::string(texts::kNetworkError) + std::strerror(errno));
}

// Returns at least one byte, or 0 at end of stream; OpenSSL can ask for writability during a read,
// so both wait directions appear on the TLS path.
std::size_t Connection::receiveSome(char* buffer, std::size_t n) {
  for (;;) {
    if (options_.cancel->cancelled()) throwCancelled();
    if (ssl_) {
      // Clearing first makes SSL_get_error and lastTlsError look only at errors from this call.
      ERR_clear_error();
      std::size_t got = 0;
      const int ok = SSL_read_ex(ssl_, buffer, n, &got);
      if (ok == 1) {
        // Counted so wait extends the command's allowance for data actually moved.
        commandBytes_ += got;
        return got;
      }
      const int error = SSL_get_error(ssl_, ok);
      if (error == SSL_ERROR_WANT_READ) {
        wait(false);
      } else if (error == SSL_ERROR_WANT_WRITE) {
        wait(true);
      } else if (error == SSL_ERROR_ZERO_RETURN || (error == SSL_ERROR_SYSCALL && errno == 0)) {
        return 0;
      } else {
        throw NetError(NetErrorKind::Closed, std::string(texts::kNetworkError) + lastTlsError());
      }
      // After a wait the TLS read is retried.
      continue;
    }
    const ssize_t got = recv(fd_, buffer, n, 0);
    // 0 from recv is the peer's orderly close and is returned as is.
    if (got >= 0) {
      commandBytes_ += static_cast<std::size_t>(got);
      return static_cast<std::size_t>(got);
    }
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      wait(false);
    } else if (errno == ECONNRESET) {
      throw NetError(NetErrorKind::Closed, std::string(texts::kClosedByServer));
    } else if (errno != EINTR) {
      throw NetError(NetErrorKind::Closed, std::string(texts::kNetworkError) + std::strerror(errno));
    }
  }
}

// Writes the whole buffer, looping over partial writes; on return every byte has been handed to
// the socket or the TLS layer.
void Connection::sendAll(std::string_view bytes) {
  // Each write is a command (or a batch of them) whose answer gets a deadline of its own.
  commandBytes_ = 0;
  commandWaited_ = {};
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    if (options_.cancel->cancelled()) throwCancelled();
    if (ssl_) {
      ERR_clear_error();
      std::size_t done = 0;
      const int ok = SSL_write_ex(ssl_, p, left, &done);
      if (ok == 1) {
        p += done;
        left -= done;
        // Bytes written also extend the allowance, so a large upload is not cut by the command
        // time-out.
        commandBytes_ += done;
        continue;
      }
      const int error = SSL_get_error(ssl_, ok);
      if (error == SSL_ERROR_WANT_WRITE) {
        wait(true);
      } else if (error == SSL_ERROR_WANT_READ) {
        wait(false);
      } else {
        throw NetError(NetErrorKind::Closed, std::string(texts::kNetworkError) + lastTlsError());
      }
      continue;
    }
    // MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE; it shows as EPIPE below instead.
    const ssize_t done = send(fd_, p, left, MSG_NOSIGNAL);
    if (done >= 0) {
      p += done;
      left -= static_cast<std::size_t>(done);
      commandBytes_ += static_cast<std::size_t>(done);
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      wait(true);
    } else if (errno == EPIPE || errno == ECONNRESET) {
      throw NetError(NetErrorKind::Closed, std::string(texts::kClosedByServer));
    } else if (errno != EINTR) {
      throw NetError(NetErrorKind::Closed, std::string(texts::kNetworkError) + std::strerror(errno));
    }
  }
}

// Runs the handshake on this connection's socket; afterwards receiveSome and sendAll go through
// ssl_.
void Connection::startTls() {
  // Bytes that arrived before the handshake were sent in clear by someone who may not be the
  // server; accepting them would let them pass for protected answers.
  if (buffered() > 0)
    throw NetError(NetErrorKind::Protocol, std::string(texts::kTlsFailed) + "donn\xE9""es re\xE7""ues avant la n\xE9""gociation");
  ContextPtr own;
  SSL_CTX* context = nullptr;
  // Without a CA file the shared process-wide context is used; with one, a context is built for
  // this call only and released at scope exit.
  if (options_.caFile.empty()) {
    context = systemContext();
  } else {
    own = makeContext(options_.caFile);
    context = own.get();
  }
  SSL* ssl = SSL_new(context);  // holds its own reference to the context
  if (!ssl) throw NetError(NetErrorKind::Tls, std::string(texts::kTlsFailed) + lastTlsError());
  // Stored before the handshake so the destructor frees it if the loop below throws through wait
  // or a cancel.
  ssl_ = ssl;
  SSL_set_fd(ssl_, fd_);
  // An IP literal is checked against the certificate's IP entries and sent without SNI; a name is
  // sent as SNI and checked as a host name.
  if (isIpAddress(host_)) {
    X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl_), host_.c_str());
  } else {
    SSL_ctrl(ssl_, SSL_CTRL_SET_TLSEXT_HOSTNAME, TLSEXT_NAMETYPE_host_name, const_cast<char*>(host_.c_str()));  // SNI
    SSL_set1_host(ssl_, host_.c_str());
  }
  // The chain and the name are checked after the handshake, so that a refused certificate can be
  // reported with its fingerprint (and accepted when the user trusts it).
  SSL_set_verify(ssl_, SSL_VERIFY_NONE, nullptr);
  // Each want-read or want-write waits on the socket, bounded like any read, then the handshake
  // step is retried.
  for (;;) {
    if (options_.cancel->cancelled()) throwCancelled();
    ERR_clear_error();
    const int ok = SSL_connect(ssl_);
    if (ok == 1) break;
    const int error = SSL_get_error(ssl_, ok);
    if (error == SSL_ERROR_WANT_READ) {
      wait(false);
    } else if (error == SSL_ERROR_WANT_WRITE) {
      wait(true);
    } else {
      // The reason is taken before freeing; ssl_ is cleared so isTls is false and the destructor
      // skips it.
      const std::string reason = lastTlsError();
      SSL_free(ssl_);
      ssl_ = nullptr;
      throw NetError(NetErrorKind::Tls, std::string(texts::kTlsFailed) + reason);
    }
  }
  verifyCertificate();
}

// The fingerprint is stored before any decision, so certificateFingerprint is set whether the
// certificate ends up accepted or refused.
void Connection::verifyCertificate() {
  X509* certificate = SSL_get1_peer_certificate(ssl_);
  if (!certificate) throw NetError(NetErrorKind::Tls, std::string(texts::kTlsFailed) + std::string(texts::kNoCertificate));
  fingerprint_ = fingerprintOf(certificate);
  X509_free(certificate);
  // The handshake records this result even with SSL_VERIFY_NONE, and it covers the host or IP
  // check set in startTls.
  const long result = SSL_get_verify_result(ssl_);
  if (result == X509_V_OK) return;
  const std::string where = hostPortText(host_, port_);
  // A fingerprint the user accepted for this exact host:port is taken without asking.
  if (options_.trusted && options_.trusted->trusts(where, fingerprint_)) return;
  const std::string reason = verifyReason(result);
  CertificateError refusal(std::string(texts::kCertificateRefused) + where + " (" + reason + "). " +
                               std::string(texts::kFingerprint) + fingerprint_,
                           where, fingerprint_, reason);
  // askTrust gets the very error that would be thrown; true accepts the certificate for this
  // connection only.
  if (options_.askTrust && options_.askTrust(refusal)) return;
  throw refusal;
}

// If getsockname fails, the IPv4 loopback literal is returned.
std::string Connection::localAddressLiteral() const {
  sockaddr_storage address{};
  socklen_t size = sizeof address;
  char text[INET6_ADDRSTRLEN] = {};
  if (getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0) return "[127.0.0.1]";
  if (address.ss_family == AF_INET6) {
    inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6*>(&address)->sin6_addr, text, sizeof text);
    return std::string("[IPv6:") + text + "]";
  }
  inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(&address)->sin_addr, text, sizeof text);
  return std::string("[") + text + "]";
}

}  // namespace plumeroc::net
