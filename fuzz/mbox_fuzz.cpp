// Any bytes as an mbox file, read with both quotings and a small message limit: every message is
// given or reported, and the messages together never hold more bytes than the file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "importers/mbox_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace plumeroc::importers;
  const MemorySource file(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const auto quoting : {MboxQuoting::Mboxo, MboxQuoting::Mboxrd}) {
    MboxReader reader(file, quoting, 4096);
    std::size_t total = 0, number = 0;
    while (const auto message = reader.next()) {
      if (message->number != ++number || message->offset >= size) __builtin_trap();
      if (!message->problem.empty() && !message->text.empty()) __builtin_trap();
      if (message->text.size() > 4096) __builtin_trap();
      total += message->text.size();
    }
    if (total > size) __builtin_trap();
  }
  return 0;
}
