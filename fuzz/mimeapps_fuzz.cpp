// Any bytes as the user's mimeapps.list: the default mail client is set in it, once, and setting
// it again changes nothing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/default_mail_client.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace plumeroc::platform;
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  const std::string once = withDefaultApplication(in, kMailtoMimeType, kDesktopEntryName);
  const std::string line = std::string(kMailtoMimeType) + "=" + std::string(kDesktopEntryName) + "\n";
  if (once.find(line) == std::string::npos) __builtin_trap();
  if (withDefaultApplication(once, kMailtoMimeType, kDesktopEntryName) != once) __builtin_trap();
  return 0;
}
