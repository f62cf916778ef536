/*
 * Converts between cp1252 bytes and Unicode, as UTF-8 or UTF-16. Bytes 0x80..0x9F go through
 * kHighTable and all other bytes equal their code point. The reverse direction searches the same
 * table. Characters with no cp1252 form, and malformed UTF-8 or UTF-16, come out as '?'.
 */
#include "text/cp1252.h"

#include <array>

namespace plumeroc::text {
namespace {

// 0x80..0x9F; the others are identical to Latin-1.
constexpr std::array<char16_t, 32> kHighTable = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The table also holds the C1 values for the five unassigned bytes, so those values map back to
// themselves. Other code points from 0x80 to 0x9F have no form; U+0080, for instance, finds
// nothing.
bool findCp1252(char32_t cp, unsigned char& out) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
    out = static_cast<unsigned char>(cp);
    return true;
  }
  for (std::size_t i = 0; i < kHighTable.size(); ++i) {
    if (kHighTable[i] == cp) {
      out = static_cast<unsigned char>(0x80 + i);
      return true;
    }
  }
  return false;
}

// Writes at most three bytes, which is enough here because every code point taken from the table
// is below 0x10000.
void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Decodes one UTF-8 sequence at pos; returns false (and advances by one byte) when malformed.
bool decodeUtf8(std::string_view s, std::size_t& pos, char32_t& cp) {
  // On any failure only the lead byte is consumed, so the next call restarts at the following
  // byte.
  const auto b0 = static_cast<unsigned char>(s[pos]);
  std::size_t len = 0;
  char32_t min = 0;
  if (b0 < 0x80) {
    cp = b0;
    ++pos;
    return true;
  } else if ((b0 & 0xE0) == 0xC0) {
    len = 2, cp = b0 & 0x1Fu, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, cp = b0 & 0x0Fu, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, cp = b0 & 0x07u, min = 0x10000;
  } else {
    ++pos;
    return false;
  }
  if (pos + len > s.size()) {
    ++pos;
    return false;
  }
  for (std::size_t i = 1; i < len; ++i) {
    const auto b = static_cast<unsigned char>(s[pos + i]);
    if ((b & 0xC0) != 0x80) {
      ++pos;
      return false;
    }
    // For example, C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
    cp = (cp << 6) | (b & 0x3Fu);
  }
  // The min check rejects overlong forms, such as C0 80 for NUL. Surrogates and values above
  // U+10FFFF are also refused.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++pos;
    return false;
  }
  pos += len;
  return true;
}

}  // namespace

char32_t cp1252ToCodePoint(unsigned char byte) {
  if (byte >= 0x80 && byte < 0xA0) return kHighTable[byte - 0x80];
  return byte;
}

bool hasCp1252Form(char32_t codePoint) {
  unsigned char b = 0;
  return findCp1252(codePoint, b);
}

char cp1252FromCodePoint(char32_t codePoint) {
  // findCp1252 writes b only on success, so the '?' preset is the result for a code point with no
  // form.
  unsigned char b = '?';
  findCp1252(codePoint, b);
  return static_cast<char>(b);
}

std::string cp1252ToUtf8(std::string_view cp1252) {
  std::string out;
  out.reserve(cp1252.size() + cp1252.size() / 4);
  cp1252ToUtf8(cp1252, out);
  return out;
}

// Bytes below 0x80 are copied unchanged. Byte 0x80, for instance, becomes U+20AC and so the three
// bytes E2 82 AC.
void cp1252ToUtf8(std::string_view cp1252, std::string& out) {
  out.clear();
  for (char c : cp1252) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80)
      out += c;
    else
      appendUtf8(out, cp1252ToCodePoint(byte));
  }
}

std::string utf8ToCp1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  utf8ToCp1252(utf8, out);
  return out;
}

void utf8ToCp1252(std::string_view utf8, std::string& out) {
  out.clear();
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    char32_t cp = 0;
    // Each malformed byte yields its own '?', because decodeUtf8 advances one byte on failure.
    out += decodeUtf8(utf8, pos, cp) ? cp1252FromCodePoint(cp) : '?';
  }
}

std::u16string cp1252ToUtf16(std::string_view cp1252) {
  std::u16string out;
  out.reserve(cp1252.size());
  // Every cp1252 code point fits in one UTF-16 unit.
  for (char c : cp1252) out += static_cast<char16_t>(cp1252ToCodePoint(static_cast<unsigned char>(c)));
  return out;
}

std::string utf16ToCp1252(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    const char16_t u = utf16[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
        utf16[i + 1] <= 0xDFFF) {
      // Both units of the pair are consumed and give a single '?'.
      ++i;  // a character outside the BMP never has a cp1252 form
      out += '?';
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      out += '?';
    } else {
      out += cp1252FromCodePoint(u);
    }
  }
  return out;
}

// Empty input counts as valid.
bool isValidUtf8(std::string_view bytes) {
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    char32_t cp = 0;
    if (!decodeUtf8(bytes, pos, cp)) return false;
  }
  return true;
}

}  // namespace plumeroc::text
