/*
 * Pure conversions between message text and its transfer encodings, and from text to HTML. The
 * encoders write quoted-printable and base64 in CR LF lines. The decoders read quoted-printable,
 * which quotedPrintablePrepass is meant to precede, and base64 and uuencode one line per call.
 * hexValue and the compile-time kBase64 table serve the decoders. appendEscapedHtml is shared by
 * escapeHtml and plainTextToHtml, so both escape the same three characters.
 */
#include "mail/text_codecs.h"

#include <algorithm>
#include <array>

namespace plumeroc::mail {
namespace {

// -1 for anything but a hex digit; callers test for >= 0 before using the value.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Every byte outside the 64-character alphabet, "=" included, maps to -1. appendBase64Line uses
// that to find where the plain groups end. The table is built at compile time.
constexpr std::array<signed char, 256> makeBase64Table() {
  std::array<signed char, 256> t{};
  for (auto& v : t) v = -1;
  constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(alphabet[i])] = static_cast<signed char>(i);
  return t;
}
constexpr auto kBase64 = makeBase64Table();

bool isUrlChar(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '`') return true;
  constexpr std::string_view extra = "$-_.+!*'(),{}|\\^~[]#%;/?:@&=";
  return extra.find(static_cast<char>(c)) != std::string_view::npos;
}

// The characters a ".ATT" percent code may stand for (its code is its cp1252 byte).
bool isFormCode(unsigned char code) {
  // A linear scan of a fixed list; a code that is not listed gives no character in decodeFormText.
  constexpr unsigned char codes[] = {0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2B, 0x2C, 0x2F,
                                     0x3A, 0x3B, 0x3D, 0x3F, 0x5B, 0x5C, 0x5D, 0x5E, 0x60, 0x7B, 0x7C, 0x7D,
                                     0x7E, 0xA3, 0xA7, 0xA8, 0xB0, 0xB5, 0xE0, 0xE2, 0xE3, 0xE7, 0xE8, 0xE9,
                                     0xEA, 0xEE, 0xEF, 0xF0, 0xF1, 0xF4, 0xF6, 0xF9, 0xFB, 0xFC};
  for (unsigned char c : codes)
    if (c == code) return true;
  return false;
}

// Lower-case hex is refused, so "%2b" yields nothing while "%2B" may.
int upperHexValue(char c) { return (c >= 'a' && c <= 'f') ? -1 : hexValue(c); }

// Appends rather than returns, so that callers build one string without copies.
void appendEscapedHtml(std::string_view text, std::string& out) {
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
}

}  // namespace

// line holds the encoded output line being built; flushLine writes it, ending with CR LF for a
// real line end or "=" CR LF for a soft break.
std::string encodeQuotedPrintable(std::string_view text) {
  constexpr char hex[] = "0123456789ABCDEF";
  constexpr std::size_t kWidth = 76;
  std::string out;
  out.reserve(text.size() + text.size() / 8 + 16);
  std::string line;  // the encoded line being built
  const auto flushLine = [&](bool hardBreak) {
    out += line;
    out += hardBreak ? "\r\n" : "=\r\n";
    line.clear();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // A CR LF pair counts as one line end, and so does a lone CR or a lone LF; each is written as
    // CR LF.
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      flushLine(true);
      continue;
    }
    // A blank or tab at the end of a line, or of the text, must be coded, because transports may
    // strip trailing blanks.
    const bool atLineEnd = i + 1 == text.size() || text[i + 1] == '\r' || text[i + 1] == '\n';
    // Printable ASCII passes, except "="; a UTF-8 byte such as 0xC3 becomes "=C3".
    const bool plain = (c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !atLineEnd);
    std::string piece;
    if (plain) {
      piece = static_cast<char>(c);
    } else {
      piece = {'=', hex[c >> 4], hex[c & 15]};
    }
    // Room for the soft break's "=" unless this piece ends the line.
    const std::size_t limit = atLineEnd ? kWidth : kWidth - 1;
    // A piece is never split, so a three-character "=XX" code stays whole on one line.
    if (line.size() + piece.size() > limit) {
      // A blank before a soft break may be stripped on the way: it moves to the next line, coded.
      std::string carried;
      if (!line.empty() && (line.back() == ' ' || line.back() == '\t')) {
        carried = line.back() == ' ' ? "=20" : "=09";
        line.pop_back();
      }
      flushLine(false);
      line = std::move(carried);
    }
    line += piece;
  }
  // No CR LF is added at the end: the output ends with one only if the text ends with a line end.
  if (!line.empty()) out += line;
  return out;
}

std::string encodeBase64(std::string_view bytes) {
  constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  // 19 groups of four characters make 76 characters, which is 57 input bytes per line.
  constexpr std::size_t kGroupsPerLine = 19;  // 76 characters
  std::string out;
  // Room for four characters per three bytes, two padding characters, and a CR LF per 57 bytes.
  out.reserve((bytes.size() + 2) / 3 * 4 + bytes.size() / 57 * 2 + 2);
  std::size_t groups = 0;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    unsigned v = static_cast<unsigned>(static_cast<unsigned char>(bytes[i])) << 16;
    if (n > 1) v |= static_cast<unsigned>(static_cast<unsigned char>(bytes[i + 1])) << 8;
    if (n > 2) v |= static_cast<unsigned char>(bytes[i + 2]);
    out += alphabet[(v >> 18) & 63];
    out += alphabet[(v >> 12) & 63];
    // A short last group is padded with "=": one byte "M" gives "TQ==", and two bytes give three
    // characters and "=".
    out += n > 1 ? alphabet[(v >> 6) & 63] : '=';
    out += n > 2 ? alphabet[v & 63] : '=';
    if (++groups == kGroupsPerLine) {
      out += "\r\n";
      groups = 0;
    }
  }
  // A short last line also gets its CR LF; an empty input gives an empty string.
  if (groups != 0) out += "\r\n";
  return out;
}

// Examples: "=00" becomes "= 00", which the decoder then leaves as it stands; "=0A" and "=09" are
// kept and still decode; "=0a" (lower case) gets the blank too.
std::string quotedPrintablePrepass(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    out += text[i];
    if (text[i] != '=' || i + 1 >= text.size() || text[i + 1] != '0') continue;
    // Counts the characters after the "0": "=0x" at the end has one, so it stays untouched.
    if (text.size() - (i + 2) < 2) continue;  // too close to the end: left as it stands
    const char next = text[i + 2];
    const bool kept = (next >= '1' && next <= '9') || (next >= 'A' && next <= 'F');
    if (!kept) out += ' ';
  }
  return out;
}

std::string decodeQuotedPrintable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '=') {
      out += c;
      continue;
    }
    // Both hex digits must be present: a "=4" at the very end is not a code.
    if (i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
      i += 2;
      continue;
    }
    // A soft line break: "=" then only blanks up to the end of the line.
    std::size_t j = i + 1;
    while (j < text.size() && (text[j] == ' ' || text[j] == '\t')) ++j;
    if (j == text.size()) break;  // "=" (and blanks) at the very end: a soft break with nothing after
    // A soft break skips the "=", its blanks and the line end; i is set to the last of them, and
    // the loop's ++i moves past it.
    if (text[j] == '\r' || text[j] == '\n') {
      if (text[j] == '\r' && j + 1 < text.size() && text[j + 1] == '\n') ++j;
      i = j;
      continue;
    }
    // Any other "=" stays literal: "=G1" gives "=G1".
    out += c;
  }
  return out;
}

// The output is first grown to the most this line can give, and then cut to what was written. The
// fast loop takes whole groups of four while all four are in the alphabet. At the first group that
// is not, the slow loop resumes from that group's start, with bits and count still at zero.
void appendBase64Line(std::string_view line, std::string& out) {
  const std::size_t start = out.size();
  out.resize(start + line.size() * 3 / 4 + 3);
  char* dst = out.data() + start;
  unsigned bits = 0;
  int count = 0;
  // Whole groups of four alphabet characters, the common case, without a test per character.
  const auto* p = reinterpret_cast<const unsigned char*>(line.data());
  std::size_t i = 0;
  for (; i + 4 <= line.size(); i += 4) {
    const int a = kBase64[p[i]], b = kBase64[p[i + 1]], c2 = kBase64[p[i + 2]], d = kBase64[p[i + 3]];
    // The OR of the four values is negative if any of them is -1.
    if ((a | b | c2 | d) < 0) break;
    const unsigned v = (static_cast<unsigned>(a) << 18) | (static_cast<unsigned>(b) << 12) |
                       (static_cast<unsigned>(c2) << 6) | static_cast<unsigned>(d);
    *dst++ = static_cast<char>((v >> 16) & 0xFF);
    *dst++ = static_cast<char>((v >> 8) & 0xFF);
    *dst++ = static_cast<char>(v & 0xFF);
  }
  for (char c : line.substr(i)) {
    const int v = kBase64[static_cast<unsigned char>(c)];
    if (v < 0) {
      // "=" ends the data; blanks, CR and any other non-alphabet characters are passed over.
      if (c == '=') break;
      continue;
    }
    bits = (bits << 6) | static_cast<unsigned>(v);
    if (++count == 4) {
      *dst++ = static_cast<char>((bits >> 16) & 0xFF);
      *dst++ = static_cast<char>((bits >> 8) & 0xFF);
      *dst++ = static_cast<char>(bits & 0xFF);
      bits = 0;
      count = 0;
    }
  }
  // Leftover characters: two hold 12 bits and give one byte, and three hold 18 bits and give two.
  // Example "TQ": bits = 19*64+16 = 1232, and 1232>>4 = 77, which is "M". A single leftover
  // character gives nothing.
  if (count == 2) {
    *dst++ = static_cast<char>((bits >> 4) & 0xFF);
  } else if (count == 3) {
    *dst++ = static_cast<char>((bits >> 10) & 0xFF);
    *dst++ = static_cast<char>((bits >> 2) & 0xFF);
  }
  // Shrinks out to the bytes actually written.
  out.resize(static_cast<std::size_t>(dst - out.data()));
}

std::string decodeBase64Line(std::string_view line) {
  std::string out;
  appendBase64Line(line, out);
  return out;
}

// Each character counts as its code minus 0x20, modulo 64, so "`" and a blank both mean 0. The
// first character gives at most 63 bytes: "M" gives 45. Each group of four characters gives three
// bytes until that count is reached. Characters missing past the end of the line count as 0.
std::string uudecodeLine(std::string_view line) {
  std::string out;
  if (line.empty()) return out;
  const auto sixBits = [](char c) { return static_cast<unsigned>((static_cast<unsigned char>(c) - 0x20u) & 0x3Fu); };
  const std::size_t length = sixBits(line[0]);
  out.reserve(length);
  for (std::size_t i = 1; out.size() < length && i < line.size(); i += 4) {
    unsigned group = 0;
    for (std::size_t k = 0; k < 4; ++k) group = (group << 6) | (i + k < line.size() ? sixBits(line[i + k]) : 0);
    for (int shift = 16; shift >= 0 && out.size() < length; shift -= 8)
      out += static_cast<char>((group >> shift) & 0xFF);
  }
  return out;
}

std::string escapeHtml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  appendEscapedHtml(text, out);
  return out;
}

std::string plainTextToHtml(std::string_view text) {
  constexpr std::string_view scheme = "http://";
  constexpr std::string_view source = "src=\"";
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = text.find(scheme, pos);
    if (start == std::string_view::npos) break;
    std::size_t end = start;
    while (end < text.size() && isUrlChar(static_cast<unsigned char>(text[end]))) ++end;
    // An address holds no "<" or ">", but may hold "&": escaped, the browser reads it back.
    const std::string address = escapeHtml(text.substr(start, end - start));
    appendEscapedHtml(text.substr(pos, start - pos), out);
    // Inside src="..." the address stays as it is, because a link there would break the tag.
    const bool inSource = start >= source.size() && text.substr(start - source.size(), source.size()) == source;
    if (inSource) {
      out.append(address);
    } else {
      out.append("<a href=\"").append(address).append("\">").append(address).append("</a>");
    }
    pos = end;
  }
  appendEscapedHtml(text.substr(pos), out);
  return out;
}

// Each character is handled on its own; a "%" code is read from the two characters that follow it.
std::string decodeFormText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '&') {
      out += "<br>";
    } else if (c == '+') {
      out += ' ';
    } else if (c == '%') {
      const int hi = i + 1 < text.size() ? upperHexValue(text[i + 1]) : -1;
      const int lo = i + 2 < text.size() ? upperHexValue(text[i + 2]) : -1;
      if (hi >= 0 && lo >= 0 && isFormCode(static_cast<unsigned char>(hi * 16 + lo)))
        out += static_cast<char>(hi * 16 + lo);
      // Near the end of the text this moves i past the end, and the loop simply stops.
      i += 2;  // the code's characters are used up either way
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace plumeroc::mail
