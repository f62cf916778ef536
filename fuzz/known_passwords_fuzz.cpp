// Any bytes as password.kif, with a key taken from the input.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "config/known_passwords.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace plumeroc::config;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // Split lies between 0 and size; with data[0] = 5 and size 3 it is 5 % 4 = 1, so one byte
  // extends the key.
  const std::size_t split = size > 0 ? data[0] % (size + 1) : 0;
  const std::string key = "passfilesealedunderqUiLtOnQuiLTonx" + std::string(bytes.substr(0, split));
  const auto passwords = parseKnownPasswords(bytes.substr(split), key);
  (void)serializeKnownPasswords(passwords, key);
  return 0;
}
