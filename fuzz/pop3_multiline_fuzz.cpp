// Any bytes as a POP3 server's answers: status lines and multi-line bodies are read within their
// limits, and how the bytes are split on the wire never changes what is read.
#include <cstddef>
#include <cstdint>
#include <string>

#include "net/channel.h"
#include "net/net_error.h"
#include "net/pop3_reader.h"

namespace {

constexpr std::size_t kMaxLine = 1000;

std::string readAll(const std::string& input, std::size_t chunk) {
  using namespace plumeroc::net;
  MemoryChannel channel(input, chunk);
  std::string seen;
  try {
    for (;;) {
      const Pop3Reply reply = readPop3Reply(channel, kMaxLine);
      seen += reply.ok ? "+" : "-";
      seen += reply.text + "\n";
      if (!reply.ok) continue;
      readPop3MultiLine(channel, kMaxLine, 20000, [&](std::string_view line) {
        if (line.size() > kMaxLine || line.find('\n') != std::string_view::npos) __builtin_trap();
        seen += "|";
        seen += line;
        seen += "\n";
      });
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
