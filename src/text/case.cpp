#include "text/case.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace plumeroc::text {
namespace {

constexpr std::array<unsigned char, 256> makeUpper() {
  std::array<unsigned char, 256> t{};
  for (unsigned i = 0; i < 256; ++i) t[i] = static_cast<unsigned char>(i);
  for (unsigned i = 'a'; i <= 'z'; ++i) t[i] = static_cast<unsigned char>(i - 32);
  for (unsigned i = 0xE0; i <= 0xFE; ++i)
    if (i != 0xF7) t[i] = static_cast<unsigned char>(i - 32);  // ÷ has no case
  t[0x9A] = 0x8A;  // š Š
  t[0x9C] = 0x8C;  // œ Œ
  t[0x9E] = 0x8E;  // ž Ž
  t[0xFF] = 0x9F;  // ÿ Ÿ
  return t;
}
constexpr std::array<unsigned char, 256> makeLower() {
  std::array<unsigned char, 256> t{};
  for (unsigned i = 0; i < 256; ++i) t[i] = static_cast<unsigned char>(i);
  for (unsigned i = 'A'; i <= 'Z'; ++i) t[i] = static_cast<unsigned char>(i + 32);
  for (unsigned i = 0xC0; i <= 0xDE; ++i)
    if (i != 0xD7) t[i] = static_cast<unsigned char>(i + 32);  // × has no case
  t[0x8A] = 0x9A;
  t[0x8C] = 0x9C;
  t[0x8E] = 0x9E;
  t[0x9F] = 0xFF;
  return t;
}
constexpr auto kUpper = makeUpper();
constexpr auto kLower = makeLower();

unsigned char up(char c) { return kUpper[static_cast<unsigned char>(c)]; }

}  // namespace

unsigned char upperCp1252(unsigned char byte) { return kUpper[byte]; }
unsigned char lowerCp1252(unsigned char byte) { return kLower[byte]; }

std::string toUpperCp1252(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(up(c));
  return out;
}

std::string toLowerCp1252(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(kLower[static_cast<unsigned char>(c)]);
  return out;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (up(a[i]) != up(b[i])) return false;
  return true;
}

int compareIgnoreCase(std::string_view a, std::string_view b) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    const int d = int{up(a[i])} - int{up(b[i])};
    if (d != 0) return d;
  }
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

std::size_t findIgnoreCase(std::string_view haystack, std::string_view needle, std::size_t from) {
  if (needle.size() > haystack.size()) return std::string_view::npos;
  for (std::size_t i = from; i + needle.size() <= haystack.size(); ++i)
    if (equalsIgnoreCase(haystack.substr(i, needle.size()), needle)) return i;
  return std::string_view::npos;
}

bool startsWithIgnoreCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && equalsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

bool endsWithIgnoreCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && equalsIgnoreCase(text.substr(text.size() - suffix.size()), suffix);
}

namespace {

// Eight bytes upper-cased: ASCII letters all at once, a word with other bytes through the table.
std::uint64_t upperWord(const char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, sizeof w);
  constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
  if ((w & kHigh) == 0) {
    const std::uint64_t fromA = w + kOnes * (0x80 - 'a');      // high bit: byte >= 'a'
    const std::uint64_t pastZ = w + kOnes * (0x80 - 'z' - 1);  // high bit: byte > 'z'
    return w - (((fromA & ~pastZ) & kHigh) >> 2);
  }
  std::uint64_t out = 0;
  for (unsigned i = 0; i < 8; ++i) out |= std::uint64_t{up(p[i])} << (8 * i);
  return out;
}

std::uint64_t mixWord(std::uint64_t h, std::uint64_t w) {
  h = (h ^ w) * 0x9E3779B97F4A7C15ull;
  return h ^ (h >> 32);
}

}  // namespace

std::size_t CaseInsensitiveHash::operator()(std::string_view s) const noexcept {
  // Eight bytes a step (a path of 100 bytes is hashed at every look-up of a stored message); the
  // bytes' order within a word is the machine's, which only this process sees.
  std::uint64_t h = 0x243F6A8885A308D3ull ^ s.size();
  std::size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) h = mixWord(h, upperWord(s.data() + i));
  if (i < s.size()) {
    char last[8] = {};
    std::memcpy(last, s.data() + i, s.size() - i);
    h = mixWord(h, upperWord(last));
  }
  // The high bits, which pick a table's cell, depend on every byte.
  h *= 0xBF58476D1CE4E5B9ull;
  return static_cast<std::size_t>(h ^ (h >> 31));
}

std::string_view trim(std::string_view text) {
  std::size_t b = 0, e = text.size();
  while (b < e && static_cast<unsigned char>(text[b]) <= 0x20) ++b;
  while (e > b && static_cast<unsigned char>(text[e - 1]) <= 0x20) --e;
  return text.substr(b, e - b);
}

}  // namespace plumeroc::text
