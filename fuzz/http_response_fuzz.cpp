// Any bytes as an HTTP server's response: head and body (by length, chunks or to the end) are
// read within their limits, and how the bytes are split on the wire never changes the result.
#include <cstddef>
#include <cstdint>
#include <string>

#include "net/channel.h"
#include "net/http_client.h"
#include "net/http_reader.h"
#include "net/net_error.h"

namespace {

constexpr std::size_t kMaxBody = 10000;

std::string readAll(const std::string& input, std::size_t chunk) {
  using namespace plumeroc::net;
  MemoryChannel channel(input, chunk);
  std::string seen;
  try {
    const HttpHead head = readHttpHead(channel);
    seen += std::to_string(head.status) + " " + std::to_string(head.headers.size()) + "\n";
    std::string body;
    readHttpBody(channel, head, body, kMaxBody);
    if (body.size() > kMaxBody) __builtin_trap();
    seen += body;
    // The Location of a redirect goes through the address parser.
    if (const std::string* location = head.header("Location")) seen += parseUrl(*location) ? " url" : " no url";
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
