#pragma once
// HTTP/1.1 responses as they come off the wire: the status line and headers, then the body by
// Content-Length, chunks, or up to the end of the connection.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "net/channel.h"

namespace plumeroc::net {

struct HttpHead {
  int status = 0;
  std::string reason;
  std::vector<std::pair<std::string, std::string>> headers;

  // The first header of that name (letter case ignored).
  const std::string* header(std::string_view name) const;
  // The body length announced, when Content-Length says it and no chunking overrides it.
  std::optional<std::size_t> contentLength() const;
  bool chunked() const;
};

// Protocol error for a malformed status line or header, TooLarge past 100 headers or 8 KB a line.
HttpHead readHttpHead(Channel& channel);
// The body appended to out; TooLarge past maxBytes, Protocol error for broken chunking.
void readHttpBody(Channel& channel, const HttpHead& head, std::string& out, std::size_t maxBytes,
                  const Progress& progress = {});

}  // namespace plumeroc::net
