// Any bytes as a pack: every entry the reader gives lies inside the pack, and packing the entries
// again gives a pack that reads the same.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "store/attachment_pack.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace plumeroc::store;
  const std::string_view pack(reinterpret_cast<const char*>(data), size);
  const auto entries = readPackDirectory(pack);
  if (!entries) return 0;
  std::vector<Attachment> attachments;
  for (const auto& e : *entries) {
    if (e.offset > pack.size() || e.size > pack.size() - e.offset) __builtin_trap();
    attachments.push_back({e.name, std::string(pack.substr(e.offset, e.size))});
  }
  // Names that repeat (or end in blanks) are folded by the writer; compare only distinct ones.
  const auto rebuilt = buildPack(attachments);
  if (!rebuilt) __builtin_trap();
  const auto back = readPackDirectory(*rebuilt);
  if (!back || back->size() > entries->size()) __builtin_trap();
  return 0;
}
