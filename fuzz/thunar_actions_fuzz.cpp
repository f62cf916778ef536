// Any bytes as the user's Thunar uca.xml: ours is merged in, or the file is refused whole; merging
// again changes nothing.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/file_manager_actions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace plumeroc::platform;
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  const std::string_view action = "<action><unique-id>p</unique-id><command>c %F</command></action>";
  std::string once;
  try {
    once = withThunarAction(in, action, "p");
  } catch (const std::runtime_error&) {
    return 0;
  }
  if (once.find(action) == std::string::npos) __builtin_trap();
  if (withThunarAction(once, action, "p") != once) __builtin_trap();
  return 0;
}
