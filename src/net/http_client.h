#pragma once
// HTTP over a Connection: GET for the download of the spam lists (http and https, redirects, a
// size limit and the events the download page shows) and the POST of a form (OAuth2 tokens).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "net/connection.h"
#include "net/http_reader.h"

namespace plumeroc::net {

struct Url {
  bool https = false;
  std::string host;
  std::uint16_t port = 80;
  std::string target = "/";  // path and query
};

// http://host[:port][/path], https://..., [v6] hosts; nothing when it is not such an address.
std::optional<Url> parseUrl(std::string_view url);

// application/x-www-form-urlencoded: name=value pairs joined by '&', every byte but the
// unreserved ones percent-encoded (so the text also serves as a URL's query).
std::string formEncode(const std::vector<std::pair<std::string, std::string>>& fields);
std::string percentEncode(std::string_view text);

struct HttpResponse {
  int status = 0;
  std::string body;
};

struct HttpOptions {
  ConnectionOptions connection;
  std::size_t maxBytes = std::size_t{32} << 20;
  int maxRedirects = 5;
};

struct HttpEvents {
  std::function<void()> connected;
  std::function<void(std::string_view)> status;
  std::function<void(std::int64_t total)> transferStart;  // -1 when the size is not announced
  std::function<void(std::uint64_t received)> progress;
  std::function<void()> transferEnd;
  std::function<void()> disconnected;
};

class HttpClient {
 public:
  explicit HttpClient(HttpOptions options = {});
  void setEvents(HttpEvents events) { events_ = std::move(events); }
  // The body of a 200 answer, after following redirects; throws NetError otherwise.
  std::string get(std::string_view url);
  // POSTs the form (see formEncode) and returns the answer whatever its status; redirects are not
  // followed (a form with secrets goes where it was addressed or nowhere). Throws NetError when
  // there is no readable answer.
  HttpResponse postForm(std::string_view url, std::string_view form);
  void cancel() { cancel_->cancel(); }

 private:
  // Connects (TLS for https), sends the request for that target and reads the answer's head.
  std::unique_ptr<Connection> send(const Url& url, std::string_view method, std::string_view extraHeaders,
                                   std::string_view body, HttpHead& head);
  std::string readBody(Connection& connection, const HttpHead& head);

  HttpOptions options_;
  std::shared_ptr<CancelSignal> cancel_;
  HttpEvents events_;
};

}  // namespace plumeroc::net
