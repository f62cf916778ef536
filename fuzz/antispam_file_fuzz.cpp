// Any bytes as antispam.dat: reading never fails, and what it read writes back and reads the same.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "filtering/antispam_lists.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace plumeroc::filtering;
  const auto lists = parseAntispamFile(std::string_view(reinterpret_cast<const char*>(data), size));
  const auto again = parseAntispamFile(serializeAntispamFile(lists.senders, lists.titles));
  if (again.senders != lists.senders || again.titles != lists.titles) __builtin_trap();
  return 0;
}
