/*
 * Makes server text loggable: bytes below 32 and byte 127 become '?', and text past 400 characters
 * ends with "...".
 */
#include "net/net_error.h"

namespace plumeroc::net {

std::string serverText(std::string_view text) {
  constexpr std::size_t kMax = 400;
  std::string out;
  for (char c : text.substr(0, kMax)) out += (static_cast<unsigned char>(c) < 32 || c == 127) ? '?' : c;
  if (text.size() > kMax) out += "...";
  return out;
}

}  // namespace plumeroc::net
