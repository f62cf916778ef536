// Any bytes as a container: the reader refuses or reads without crashing or allocating more than
// the stream can hold, and what it reads is written and read back the same.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "store/container.h"
#include "store/container_summary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace plumeroc::store;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  summarizeContainer(bytes);
  const auto image = decodeContainer(bytes);
  if (!image) return 0;
  const auto again = decodeContainer(encodeContainer(*image));
  if (!again || again->info != image->info || again->pack != image->pack || again->text != image->text ||
      again->header != image->header)
    __builtin_trap();
  return 0;
}
