#pragma once
// HTTP GET over a Connection, for the download of the spam lists: http and https, redirects,
// a size limit and the events the download page shows.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "net/connection.h"

namespace plumeroc::net {

struct Url {
  bool https = false;
  std::string host;
  std::uint16_t port = 80;
  std::string target = "/";  // path and query
};

// http://host[:port][/path], https://..., [v6] hosts; nothing when it is not such an address.
std::optional<Url> parseUrl(std::string_view url);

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
  void cancel() { cancel_->cancel(); }

 private:
  HttpOptions options_;
  std::shared_ptr<CancelSignal> cancel_;
  HttpEvents events_;
};

}  // namespace plumeroc::net
