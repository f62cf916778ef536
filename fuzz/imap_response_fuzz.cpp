// Any bytes as an IMAP server's responses: the reader stays within its limits, never crashes, and
// how the bytes are split on the wire never changes what is read.
#include <cstddef>
#include <cstdint>
#include <string>

#include "net/channel.h"
#include "net/imap_reader.h"
#include "net/net_error.h"

namespace {

using namespace plumeroc::net;

// Flattens a value into the transcript, recursing into lists; strings carry their length, so an
// atom "x" gives "a:x " and a list of two nils gives "( nil nil ) ".
void describe(const ImapValue& v, std::string& out) {
  switch (v.type) {
    case ImapValue::Type::Atom: out += "a:" + v.text + " "; break;
    case ImapValue::Type::String: out += "s" + std::to_string(v.text.size()) + ":" + v.text + " "; break;
    case ImapValue::Type::Nil: out += "nil "; break;
    case ImapValue::Type::List:
      out += "( ";
      for (const auto& item : v.items) describe(item, out);
      out += ") ";
      break;
  }
}

// The same limits apply to both readings, so the two transcripts can only differ through the
// split.
std::string readAll(const std::string& input, std::size_t chunk) {
  ImapLimits limits;
  limits.maxLineLength = 2000;
  limits.maxLiteral = 5000;
  limits.maxResponseBytes = 20000;
  limits.maxItems = 500;
  limits.maxDepth = 8;
  MemoryChannel channel(input, chunk);
  ImapReader reader(channel, limits);
  std::string seen;
  try {
    // The loop ends only by a NetError; any other exception leaves this function.
    for (;;) {
      const ImapResponse r = reader.read();
      // An absent number is written as "-", so a missing number and any present one give different
      // text.
      seen += std::to_string(static_cast<int>(r.kind)) + " " + r.tag + " " +
              (r.number ? std::to_string(*r.number) : "-") + " " + r.keyword + " [" + r.code + "] " + r.text + " ";
      for (const auto& v : r.values) describe(v, seen);
      seen += "\n";
    }
  } catch (const NetError& e) {
    // The error kind is recorded, so both splits must fail at the same point and in the same way.
    seen += "error " + std::to_string(static_cast<int>(e.kind()));
  }
  return seen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
  // The first byte picks a read size from 1 to 7 (data[0] = 10 gives 1 + 10 % 7 = 4 bytes per
  // read), and the result is compared with reads of 65536 bytes.
  if (readAll(input, 1 + data[0] % 7) != readAll(input, 65536)) __builtin_trap();
  return 0;
}
