/*
 * Scrambles secrets by adding key bytes modulo 256, then packs the result into a form its file can
 * hold. storedForm writes the scrambled bytes as they are when the place keeps them unchanged and
 * they do not already look escaped; otherwise it writes the mark, the marker byte and upper-case
 * hex. fromStoredForm tries the escaped shape first, falls back to the plain form, then
 * unscrambles. ScrambleKeys gathers the key of each file, and a keys.ini may replace the built-in
 * ones.
 */
#include "config/scramble.h"

#include <optional>

#include "platform/ini_file.h"

namespace plumeroc::config {
namespace {

// Adds (sign 1) or subtracts (sign -1) key[i mod key length] from each byte, wrapping through
// unsigned char. Example: text byte 0xF0 with key byte 0x20 scrambles to 0x110 mod 256 = 0x10, and
// 0x10 - 0x20 wraps back to 0xF0.
std::string apply(std::string_view text, std::string_view key, int sign) {
  std::string out(text);
  if (key.empty()) return out;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const auto k = static_cast<unsigned char>(key[i % key.size()]);
    out[i] = static_cast<char>(static_cast<unsigned char>(static_cast<unsigned char>(out[i]) + sign * k));
  }
  return out;
}

constexpr char kEscapeMark = '#';
constexpr std::string_view kHexDigits = "0123456789ABCDEF";

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The stored byte that stands for a text byte 0 at position 1.
char zeroAtSecond(std::string_view key) { return key.empty() ? '\0' : key[1 % key.size()]; }

// The scrambled bytes of an escaped value, or nothing when the value is not one.
std::optional<std::string> unescaped(std::string_view stored, std::string_view key) {
  // An escaped value is the mark, the marker byte and at least one hex pair, so its length is even
  // and at least 4; for example '#', the marker and "4A" decode to the single byte 0x4A.
  if (stored.size() < 4 || stored.size() % 2 != 0 || stored[0] != kEscapeMark || stored[1] != zeroAtSecond(key))
    return std::nullopt;
  std::string bytes;
  bytes.reserve(stored.size() / 2 - 1);
  // i stays even and the size is even, so stored[i + 1] is always in range; one non-hex digit
  // rejects the whole value, which is then read as plain scrambled bytes.
  for (std::size_t i = 2; i < stored.size(); i += 2) {
    const int high = hexValue(stored[i]), low = hexValue(stored[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes += static_cast<char>(high * 16 + low);
  }
  return bytes;
}

bool holdsAsItIs(std::string_view scrambled, StoredIn where) {
  // A line only has to avoid CR and LF; an INI value must also not start or end with a byte up to
  // 0x20, since those would be lost, so such a value is escaped.
  if (scrambled.find_first_of("\r\n") != std::string_view::npos) return false;
  if (where == StoredIn::Line || scrambled.empty()) return true;
  const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
  return !blank(scrambled.front()) && !blank(scrambled.back());
}

}  // namespace

std::string storedForm(std::string_view text, std::string_view key, StoredIn where) {
  std::string scrambled = scramble(text, key);
  // The second test keeps round-trips exact: scrambled bytes that happen to have the escaped shape
  // would be decoded as hex on load, so they are escaped as well.
  if (holdsAsItIs(scrambled, where) && !unescaped(scrambled, key)) return scrambled;
  std::string out{kEscapeMark, zeroAtSecond(key)};
  for (const char c : scrambled) {
    out += kHexDigits[static_cast<unsigned char>(c) >> 4];
    out += kHexDigits[static_cast<unsigned char>(c) & 0xF];
  }
  return out;
}

std::string fromStoredForm(std::string_view stored, std::string_view key) {
  // Decoding the hex comes before unscrambling because the hex holds the scrambled bytes, not the
  // text.
  if (auto bytes = unescaped(stored, key)) return unscramble(*bytes, key);
  return unscramble(stored, key);
}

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
  // programDir is joined to the file name with no separator added, so it must already end with
  // one.
  const auto ini = platform::IniFile::load(std::string(programDir) + "keys.ini");
  const auto take = [&](std::string_view name, std::string& field) {
    // A missing or empty value leaves the default in place, so keys.ini cannot set a key to empty.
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
