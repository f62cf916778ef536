#pragma once
// The POP3 answers as they come off the wire: status lines and dot-terminated multi-line bodies.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "net/channel.h"
#include "net/sasl.h"

namespace plumeroc::net {

struct Pop3Reply {
  bool ok = false;
  std::string text;  // after "+OK " or "-ERR "
};

// A status line; anything but +OK / -ERR is a Protocol error.
Pop3Reply readPop3Reply(Channel& channel, std::size_t maxLineLength);

// An answer within AUTH: +OK (accepted), -ERR (refused) or "+ " and a challenge (RFC 5034).
SaslReply readPop3SaslReply(Channel& channel, std::size_t maxLineLength);

// The lines of a multi-line answer up to CR LF "." CR LF, each without its line end (CR LF, or a
// lone LF inside the text) and with the leading dot of a stuffed line removed. TooLarge past
// maxLineLength for one line or maxBytes for the whole answer; progress gets the bytes read so far.
void readPop3MultiLine(Channel& channel, std::size_t maxLineLength, std::size_t maxBytes,
                       const std::function<void(std::string_view line)>& onLine, const Progress& progress = {});

}  // namespace plumeroc::net
