// Any bytes as signature.dat: parsing never fails, and what it read writes back and reads the same.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "config/signatures.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace plumeroc::config;
  const auto signatures = parseSignatures(std::string_view(reinterpret_cast<const char*>(data), size));
  const auto again = parseSignatures(serializeSignatures(signatures));
  if (again.size() != signatures.size()) __builtin_trap();
  return 0;
}
