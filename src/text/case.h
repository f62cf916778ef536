#pragma once
// Letter case of cp1252 text, as the program compares names, keys and list entries:
// ASCII letters, the accented Latin-1 letters and the four cp1252 extras (Š Œ Ž Ÿ).
#include <string>
#include <string_view>

namespace plumeroc::text {

unsigned char upperCp1252(unsigned char byte);
unsigned char lowerCp1252(unsigned char byte);
std::string toUpperCp1252(std::string_view text);
std::string toLowerCp1252(std::string_view text);

bool equalsIgnoreCase(std::string_view a, std::string_view b);
// Byte order of the upper-cased texts: <0, 0, >0.
int compareIgnoreCase(std::string_view a, std::string_view b);
// Position of needle in haystack without regard to case, or npos.
std::size_t findIgnoreCase(std::string_view haystack, std::string_view needle, std::size_t from = 0);
bool startsWithIgnoreCase(std::string_view text, std::string_view prefix);
bool endsWithIgnoreCase(std::string_view text, std::string_view suffix);

// Hash and equality for unordered containers keyed case-insensitively.
struct CaseInsensitiveHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept;
};
struct CaseInsensitiveEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const noexcept { return equalsIgnoreCase(a, b); }
};

// Blanks and control characters (bytes <= 0x20) removed at both ends, as the program trims.
std::string_view trim(std::string_view text);

}  // namespace plumeroc::text
