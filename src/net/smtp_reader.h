#pragma once
// SMTP replies as they come off the wire: "250-first line", ..., "250 last line".
#include <cstddef>
#include <string>
#include <vector>

#include "net/channel.h"

namespace plumeroc::net {

struct SmtpReply {
  int code = 0;
  std::vector<std::string> lines;  // the texts after the code and its separator

  // The code and the lines, for a message: "550 5.1.1 <x@y>: Recipient address rejected".
  std::string text() const;
};

// One whole reply. Protocol error when a line has no three-digit code in 200-599 or the code
// changes within the reply; TooLarge past maxLineLength for a line or maxLines lines.
SmtpReply readSmtpReply(Channel& channel, std::size_t maxLineLength = 64 * 1024, std::size_t maxLines = 1000);

}  // namespace plumeroc::net
