// Any bytes as carnadr.dat: reading never fails, every value fits its field, and what it read
// writes back as whole records and reads the same.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "contacts/contact_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace plumeroc::contacts;
  const auto contacts = parseContactFile(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const auto& c : contacts)
    for (std::size_t column = 0; column < kColumnCount; ++column)
      if (columnText(c, column).size() > kFieldMaxLength) __builtin_trap();
  const std::string saved = serializeContactFile(contacts);
  if (saved.size() != contacts.size() * kRecordSize || parseContactFile(saved) != contacts) __builtin_trap();
  return 0;
}
