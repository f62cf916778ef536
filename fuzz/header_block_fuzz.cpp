// Any bytes as a header file: the parser reads or refuses without crashing, and a block generated
// from what it read parses back to the same subject and priority.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "store/header_block.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace plumeroc::store;
  const auto header = parseHeaderBlock(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!header) return 0;
  HeaderBlock block;
  block.from = header->from;
  block.subject = header->subject;
  block.to = header->to;
  block.date = header->date.value_or(0);
  block.priority = header->priority;
  const auto again = parseHeaderBlock(generateHeaderBlock(block, 1796821509));
  if (!again || again->subject != header->subject || again->priority != header->priority) __builtin_trap();
  return 0;
}
