#pragma once
// Conversion between the single-byte Windows-1252 text the program keeps everywhere and Unicode.
// The five bytes Windows-1252 leaves unassigned (0x81 0x8D 0x8F 0x90 0x9D) map to the C1 control
// code points of the same value, as Windows does, so every byte string survives a round trip.
#include <string>
#include <string_view>

namespace plumeroc::text {

// Unicode code point of one cp1252 byte.
char32_t cp1252ToCodePoint(unsigned char byte);
// cp1252 byte for a code point; '?' when it has none.
char cp1252FromCodePoint(char32_t codePoint);
// True when the code point has a cp1252 form.
bool hasCp1252Form(char32_t codePoint);

std::string cp1252ToUtf8(std::string_view cp1252);
// The same into a buffer the caller keeps (for lookups that run many times over).
void cp1252ToUtf8(std::string_view cp1252, std::string& out);
// Invalid UTF-8 sequences and characters without a cp1252 form become '?'.
std::string utf8ToCp1252(std::string_view utf8);
// The same into a buffer the caller keeps.
void utf8ToCp1252(std::string_view utf8, std::string& out);

std::u16string cp1252ToUtf16(std::string_view cp1252);
// Characters without a cp1252 form (and lone surrogates) become '?'.
std::string utf16ToCp1252(std::u16string_view utf16);

// True when the bytes are well-formed UTF-8 (no overlongs, no surrogates).
bool isValidUtf8(std::string_view bytes);

}  // namespace plumeroc::text
