/*
 * Parses http and https addresses, sends one request per connection with Connection: close, and
 * reads the reply through the shared head and body readers. get loops over 3xx answers, resolving
 * each Location against the current URL up to maxRedirects, and returns only a 200 body; postForm
 * sends once and returns whatever status came back. Events are fired around connecting,
 * transferring and, through a scope guard, disconnecting, and the client's cancel signal is the
 * one every connection it opens polls.
 */
#include "net/http_client.h"

#include <charconv>

#include "net/net_error.h"
#include "net/net_texts.h"
#include "text/case.h"

namespace plumeroc::net {
namespace {

// The target of a redirect: an absolute address, or a path on the same server.
std::optional<Url> resolve(const Url& base, std::string_view location) {
  // Anything with a scheme separator is parsed as a full address, so parseUrl refuses one whose
  // scheme is not http or https.
  if (location.find("://") != std::string_view::npos) return parseUrl(location);
  if (location.empty()) return std::nullopt;
  Url next = base;
  // An absolute path replaces the whole target, keeping scheme, host and port.
  if (location.front() == '/') {
    next.target = std::string(location);
  } else {
    // A relative reference replaces the last path segment, e.g. base /a/b?x with c gives /a/c.
    const std::string path = base.target.substr(0, base.target.find('?'));
    next.target = path.substr(0, path.rfind('/') + 1) + std::string(location);
  }
  return next;
}

// Rejects spaces, control bytes and DEL, so neither host nor target can carry them into the
// request line or headers.
bool printable(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) <= 32 || c == 127) return false;
  return true;
}

}  // namespace

std::optional<Url> parseUrl(std::string_view text) {
  Url url;
  // The scheme is matched without regard to case; https also moves the default port to 443.
  if (text::startsWithIgnoreCase(text, "http://")) {
    text.remove_prefix(7);
  } else if (text::startsWithIgnoreCase(text, "https://")) {
    text.remove_prefix(8);
    url.https = true;
    url.port = 443;
  } else {
    return std::nullopt;
  }
  const std::size_t slash = text.find_first_of("/?");
  std::string_view authority = text.substr(0, slash);
  // The target starts at the first / or ?; with neither it is /, and a bare query gets a leading
  // slash, e.g. host?q gives /?q.
  url.target = slash == std::string_view::npos ? "/" : std::string(text.substr(slash));
  if (url.target.front() == '?') url.target.insert(0, "/");
  // User info in the authority makes the whole address invalid.
  if (authority.find('@') != std::string_view::npos) return std::nullopt;
  std::string_view port;
  // Bracketed IPv6 host: the brackets are stripped and only :port may follow them.
  if (!authority.empty() && authority.front() == '[') {
    const std::size_t close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    url.host = std::string(authority.substr(1, close - 1));
    std::string_view rest = authority.substr(close + 1);
    if (!rest.empty()) {
      if (rest.front() != ':') return std::nullopt;
      port = rest.substr(1);
    }
  } else {
    // Otherwise the host is everything before the first colon.
    const std::size_t colon = authority.find(':');
    url.host = std::string(authority.substr(0, colon));
    if (colon != std::string_view::npos) port = authority.substr(colon + 1);
  }
  if (!port.empty()) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
    // The port must be all digits from 1 to 65535; an empty port after the colon keeps the
    // default.
    if (error != std::errc() || end != port.data() + port.size() || value == 0 || value > 65535) return std::nullopt;
    url.port = static_cast<std::uint16_t>(value);
  }
  if (url.host.empty() || !printable(url.host) || !printable(url.target)) return std::nullopt;
  return url;
}

HttpClient::HttpClient(HttpOptions options) : options_(std::move(options)) {
  // The client and all its connections share one cancel signal, the caller's or a new one, so
  // cancel() reaches every connection opened later.
  cancel_ = options_.connection.cancel ? options_.connection.cancel : std::make_shared<CancelSignal>();
  options_.connection.cancel = cancel_;
}

std::unique_ptr<Connection> HttpClient::send(const Url& url, std::string_view method, std::string_view extraHeaders,
                                             std::string_view body, HttpHead& head) {
  if (events_.status) events_.status(std::string(texts::kStatusResolving) + url.host);
  auto connection = Connection::open(url.host, url.port, options_.connection);
  if (url.https) connection->startTls();
  if (events_.connected) events_.connected();
  // A colon in the host means an IPv6 literal, which the Host header must put back in brackets.
  const bool ipv6 = url.host.find(':') != std::string::npos;
  std::string hostHeader = ipv6 ? "[" + url.host + "]" : url.host;
  // The port appears in Host only when it differs from the scheme's default.
  if (url.port != (url.https ? 443 : 80)) hostHeader += ":" + std::to_string(url.port);
  // Connection: close lets a body without length or chunking run to the end of the stream.
  connection->write(std::string(method) + " " + url.target + " HTTP/1.1\r\nHost: " + hostHeader +
                    "\r\nUser-Agent: Plumeroc\r\nAccept: */*\r\nConnection: close\r\n" + std::string(extraHeaders) +
                    "\r\n" + std::string(body));
  head = readHttpHead(*connection);
  return connection;
}

std::string HttpClient::readBody(Connection& connection, const HttpHead& head) {
  const auto length = head.contentLength();
  // An announced length over maxBytes fails before any body byte is read; other bodies are limited
  // while reading.
  if (length && *length > options_.maxBytes) throw NetError(NetErrorKind::TooLarge, std::string(texts::kDownloadTooLarge));
  if (events_.transferStart) events_.transferStart(length ? static_cast<std::int64_t>(*length) : -1);
  std::string body;
  readHttpBody(connection, head, body, options_.maxBytes, events_.progress);
  if (events_.transferEnd) events_.transferEnd();
  return body;
}

namespace {

// Scope guard that fires the disconnected event on every exit, normal or by exception; declared
// before the connection, it fires after the connection has been destroyed.
struct Disconnected {
  const HttpEvents& events;
  ~Disconnected() {
    if (events.disconnected) events.disconnected();
  }
};

}  // namespace

std::string HttpClient::get(std::string_view address) {
  auto url = parseUrl(address);
  if (!url) throw NetError(NetErrorKind::Protocol, std::string(texts::kBadUrl) + serverText(address));
  // redirects counts the hops followed; with maxRedirects 5, five are followed and a sixth 3xx
  // answer throws.
  for (int redirects = 0;; ++redirects) {
    Disconnected disconnected{events_};
    HttpHead head;
    const auto connection = send(*url, "GET", {}, {}, head);
    // 304 is not treated as a redirect and falls through to the non-200 error.
    if (head.status >= 300 && head.status < 400 && head.status != 304) {
      const std::string* location = head.header("Location");
      if (!location) throw NetError(NetErrorKind::Protocol, std::string(texts::kHttpError) + std::to_string(head.status));
      if (redirects >= options_.maxRedirects)
        throw NetError(NetErrorKind::Protocol, std::string(texts::kTooManyRedirects));
      auto next = resolve(*url, *location);
      if (!next) throw NetError(NetErrorKind::Protocol, std::string(texts::kBadUrl) + serverText(*location));
      // The next iteration opens a fresh connection; this one closes when the iteration's scope
      // ends.
      url = std::move(next);
      continue;
    }
    if (head.status != 200)
      throw NetError(NetErrorKind::Refused,
                     std::string(texts::kHttpError) + std::to_string(head.status) + " " + head.reason);
    return readBody(*connection, head);
  }
}

// One request only: no redirect handling, and the body is read whatever the status.
HttpResponse HttpClient::postForm(std::string_view address, std::string_view form) {
  const auto url = parseUrl(address);
  if (!url) throw NetError(NetErrorKind::Protocol, std::string(texts::kBadUrl) + serverText(address));
  Disconnected disconnected{events_};
  HttpHead head;
  const auto connection = send(*url, "POST",
                               "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                                   std::to_string(form.size()) + "\r\n",
                               form, head);
  HttpResponse response;
  response.status = head.status;
  response.body = readBody(*connection, head);
  return response;
}

// Every byte other than ASCII letters, digits and -._~ becomes %XX in upper-case hex, e.g. a space
// gives %20 and / gives %2F.
std::string percentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                            c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += c;
    } else {
      out += '%';
      out += kHex[b >> 4];
      out += kHex[b & 15];
    }
  }
  return out;
}

// Names and values are both encoded, e.g. a and "b c" give a=b%20c; an empty value still yields
// name=.
std::string formEncode(const std::vector<std::pair<std::string, std::string>>& fields) {
  std::string out;
  for (const auto& [name, value] : fields) {
    if (!out.empty()) out += '&';
    out += percentEncode(name) + '=' + percentEncode(value);
  }
  return out;
}

}  // namespace plumeroc::net
