#include "config/scramble.h"

#include "platform/ini_file.h"

namespace plumeroc::config {
namespace {

std::string apply(std::string_view text, std::string_view key, int sign) {
  std::string out(text);
  if (key.empty()) return out;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const auto k = static_cast<unsigned char>(key[i % key.size()]);
    out[i] = static_cast<char>(static_cast<unsigned char>(static_cast<unsigned char>(out[i]) + sign * k));
  }
  return out;
}

}  // namespace

std::string scramble(std::string_view text, std::string_view key) { return apply(text, key, 1); }
std::string unscramble(std::string_view scrambled, std::string_view key) { return apply(scrambled, key, -1); }

ScrambleKeys ScrambleKeys::defaults() {
  return ScrambleKeys{
      "903116209381qwzqw",
      "mqtmqtm/q)-\xFB\xEB-)--'\xFB-\xF4\xF4\xFB'4",
      "Trawbelunqexa",
      "Gwarpilutzemo",
      "passfilesealedunderqUiLtOnQuiLTonx",
  };
}

ScrambleKeys ScrambleKeys::forProgramDirectory(std::string_view programDir) {
  ScrambleKeys keys = defaults();
  const auto ini = platform::IniFile::load(std::string(programDir) + "keys.ini");
  const auto take = [&](std::string_view name, std::string& field) {
    if (auto v = ini.value("keys", name); v && !v->empty()) field = std::move(*v);
  };
  take("secure", keys.secure);
  take("dialup", keys.dialUp);
  take("accounts", keys.accounts);
  take("folders", keys.folders);
  take("passwords", keys.passwords);
  return keys;
}

}  // namespace plumeroc::config
