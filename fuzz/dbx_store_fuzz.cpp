// Any bytes as a message store file, read both as the folder list and as a folder's message file,
// every message's chain followed: never a read outside the bytes, never more message bytes than
// the file holds, at most a hundred problems listed.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "importers/dbx_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace plumeroc::importers;
  const MemorySource file(std::string_view(reinterpret_cast<const char*>(data), size));
  const auto folders = listDbxFolders(file);
  const auto messages = listDbxMessages(file);
  if (folders.problems.size() > 101 || messages.problems.size() > 101) __builtin_trap();
  std::uint64_t budget = file.size(), total = 0;
  for (const auto& message : messages.records) {
    const auto text = readDbxMessage(file, message.firstBlock, budget);
    if (!text.problem.empty() && !text.bytes.empty()) __builtin_trap();
    total += text.bytes.size();
  }
  if (total > size) __builtin_trap();
  return 0;
}
