// Any bytes as an SMTP server's replies: codes stay in 200-599, replies within their limits, and
// how the bytes are split on the wire never changes what is read.
#include <cstddef>
#include <cstdint>
#include <string>

#include "net/channel.h"
#include "net/net_error.h"
#include "net/smtp_reader.h"

namespace {

std::string readAll(const std::string& input, std::size_t chunk) {
  using namespace plumeroc::net;
  MemoryChannel channel(input, chunk);
  std::string seen;
  try {
    for (;;) {
      const SmtpReply reply = readSmtpReply(channel, 1000, 50);
      if (reply.code < 200 || reply.code > 599 || reply.lines.empty() || reply.lines.size() > 50) __builtin_trap();
      seen += reply.text() + "\n";
    }
  } catch (const NetError& e) {
    seen += "error " + std::to_string(static_cast<int>(e.kind()));
  }
  return seen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (readAll(input, 1 + data[0] % 7) != readAll(input, 65536)) __builtin_trap();
  return 0;
}
