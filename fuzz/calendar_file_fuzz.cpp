// Any bytes as calendar.dat: reading never fails, and what it read writes back and reads the same.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "contacts/agenda.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace plumeroc::contacts;
  const auto notes = parseCalendar(std::string_view(reinterpret_cast<const char*>(data), size));
  if (parseCalendar(serializeCalendar(notes)) != notes) __builtin_trap();
  return 0;
}
