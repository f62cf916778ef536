// Any bytes as an INI file: reading every section and key, writing and serialising must hold.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto ini = plumeroc::platform::IniFile::parse(bytes);
  for (const auto& section : ini.sectionNames()) {
    for (const auto& key : ini.keyNames(section)) {
      (void)ini.readInteger(section, key, 0);
      (void)ini.readBool(section, key, false);
    }
  }
  ini.writeString("NUMBER", "MAX", "3");
  ini.writeInteger("0", "serveur", 12);
  const auto again = plumeroc::platform::IniFile::parse(ini.serialize());
  if (again.readInteger("NUMBER", "MAX", -5) != 3) __builtin_trap();
  return 0;
}
