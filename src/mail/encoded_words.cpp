/*
 * Reads and writes RFC 2047 encoded words in header values. On the way in, parseWord checks a
 * word's shape and decodes its Q or B text to raw bytes. decodeEncodedWords then joins the bytes
 * of adjacent words of one charset and hands them to charsetToCp1252, which calls iconv only for
 * charsets outside UTF-8 and the cp1252 family. On the way out, encodeEncodedWords turns cp1252
 * into Q-encoded UTF-8 words.
 */
#include "mail/encoded_words.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <optional>

#include "text/case.h"
#include "text/cp1252.h"

namespace plumeroc::mail {
namespace {

constexpr std::size_t kMaxWord = 75;
constexpr std::string_view kWordStart = "=?UTF-8?Q?";
constexpr std::string_view kWordEnd = "?=";
constexpr char kHex[] = "0123456789ABCDEF";

// Characters written as themselves in Q text; '=', '?', '_' and the blank are left out because the
// reader gives them other meanings (escape, end of text, blank).
bool isQSafe(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '!' || c == '*' ||
         c == '+' || c == '-' || c == '/';
}

// Plain printable ASCII is written as it is unless it starts or ends with a blank or holds "=?",
// which decodeEncodedWords would try to read as an encoded word; an empty text is never encoded.
bool needsEncoding(std::string_view text) {
  if (text.empty()) return false;
  if (text.front() == ' ' || text.back() == ' ' || text.find("=?") != std::string_view::npos) return true;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c > 0x7E) return true;
  }
  return false;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Q text: '_' is a blank and "=XX" is a byte, so "caf=C3=A9_x" gives the bytes "caf", C3, A9, "
// x"; an '=' without two hex digits after it is kept as it stands.
std::string decodeQ(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '_') {
      out += ' ';
    } else if (text[i] == '=' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Base64 is read four characters at a time into three bytes. An '=' ends the text and anything
// after it is ignored; any other character outside the alphabet refuses the whole word.
std::optional<std::string> decodeB(std::string_view text) {
  std::string out;
  unsigned bits = 0;
  int count = 0;
  for (const char c : text) {
    int v;
    if (c >= 'A' && c <= 'Z') v = c - 'A';
    else if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
    else if (c >= '0' && c <= '9') v = c - '0' + 52;
    else if (c == '+') v = 62;
    else if (c == '/') v = 63;
    else if (c == '=') break;
    else return std::nullopt;
    bits = (bits << 6) | static_cast<unsigned>(v);
    if (++count == 4) {
      out += static_cast<char>((bits >> 16) & 0xFF);
      out += static_cast<char>((bits >> 8) & 0xFF);
      out += static_cast<char>(bits & 0xFF);
      bits = 0;
      count = 0;
    }
  }
  // Leftover characters: one holds only six bits, too few for a byte, so it is refused; two give
  // one byte and three give two, e.g. "QQ" (bits 1040) gives 1040 >> 4 = 65, 'A'.
  if (count == 1) return std::nullopt;
  if (count == 2) out += static_cast<char>((bits >> 4) & 0xFF);
  if (count == 3) {
    out += static_cast<char>((bits >> 10) & 0xFF);
    out += static_cast<char>((bits >> 2) & 0xFF);
  }
  return out;
}

struct EncodedWord {
  std::string_view charset;
  std::string bytes;
  std::size_t end;  // position after "?="
};

// The encoded word starting at pos ("=?"), if there is a well-formed one. Every scan stops at the
// next '?', so that a value full of "=?" is read in linear time.
std::optional<EncodedWord> parseWord(std::string_view value, std::size_t pos) {
  // q1 ends the charset, which must not be empty, and must be followed by the encoding letter and
  // a second '?'.
  const std::size_t q1 = value.find('?', pos + 2);
  if (q1 == std::string_view::npos || q1 == pos + 2 || q1 + 2 >= value.size() || value[q1 + 2] != '?')
    return std::nullopt;
  const std::string_view charset = value.substr(pos + 2, q1 - pos - 2);
  for (const char c : charset)
    if (static_cast<unsigned char>(c) <= 0x20 || c == '=') return std::nullopt;
  const char encoding = value[q1 + 1];
  const std::size_t textStart = q1 + 3;
  std::size_t close = textStart;
  while (close < value.size() && value[close] != '?' && static_cast<unsigned char>(value[close]) > 0x20) ++close;
  if (close + 1 >= value.size() || value[close] != '?' || value[close + 1] != '=') return std::nullopt;
  const std::string_view text = value.substr(textStart, close - textStart);
  EncodedWord word{charset, {}, close + 2};
  if (encoding == 'Q' || encoding == 'q') {
    word.bytes = decodeQ(text);
  } else if (encoding == 'B' || encoding == 'b') {
    auto bytes = decodeB(text);
    if (!bytes) return std::nullopt;
    word.bytes = std::move(*bytes);
  } else {
    return std::nullopt;
  }
  return word;
}

bool isBlank(std::string_view s) {
  for (const char c : s)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
  return true;
}

// Text outside encoded words is read as UTF-8 only when it has non-ASCII bytes and is valid UTF-8,
// so cp1252 bytes that do not form UTF-8 pass unchanged.
std::string plainToCp1252(std::string_view s) {
  bool ascii = true;
  for (const char c : s) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (!ascii && text::isValidUtf8(s)) return text::utf8ToCp1252(s);
  return std::string(s);
}

// Only names made of these characters reach iconv (no suffix like //TRANSLIT, no path).
bool isPlainCharsetName(std::string_view name) {
  if (name.empty() || name.size() > 40) return false;
  for (const char c : name) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '_' || c == '.' || c == ':';
    if (!ok) return false;
  }
  return true;
}

std::optional<std::string> iconvToUtf8(std::string_view bytes, const std::string& charset) {
  iconv_t cd = iconv_open("UTF-8", charset.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out;
  std::array<char, 1024> buffer{};
  char* in = const_cast<char*>(bytes.data());  // iconv's interface is not const-correct
  std::size_t inLeft = bytes.size();
  while (inLeft > 0) {
    char* o = buffer.data();
    std::size_t oLeft = buffer.size();
    const std::size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
    out.append(buffer.data(), buffer.size() - oLeft);
    if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
      // An invalid or cut sequence: one '?' for its first byte, then go on.
      out += '?';
      ++in;
      --inLeft;
    }
  }
  char* o = buffer.data();
  std::size_t oLeft = buffer.size();
  // Called with no input, iconv writes out what a stateful charset still needs to return to its
  // initial state.
  iconv(cd, nullptr, nullptr, &o, &oLeft);
  out.append(buffer.data(), buffer.size() - oLeft);
  iconv_close(cd);
  return out;
}

}  // namespace

// The name before any '*' is lowercased, so "UTF-8*fr" gives "utf-8"; an empty name counts as
// cp1252, and a charset iconv cannot open leaves the bytes as they are.
std::string charsetToCp1252(std::string_view bytes, std::string_view charset) {
  // RFC 2231 lets a language follow the charset: "utf-8*fr".
  const std::string name = text::toLowerCp1252(charset.substr(0, charset.find('*')));
  if (name == "utf-8" || name == "utf8") return text::utf8ToCp1252(bytes);
  // Latin-1 is read as cp1252, its superset in every printable position, as mail programs do.
  if (name == "us-ascii" || name == "ascii" || name == "iso-8859-1" || name == "iso8859-1" || name == "latin1" ||
      name == "iso_8859-1" || name == "windows-1252" || name == "cp1252" || name.empty())
    return std::string(bytes);
  if (isPlainCharsetName(name))
    if (auto utf8 = iconvToUtf8(bytes, name)) return text::utf8ToCp1252(*utf8);
  return std::string(bytes);
}

// Decoded bytes wait in pendingBytes until plain text or a word of another charset comes, and
// flush then converts them at once; pendingCharset points into value, which outlives the loop.
std::string decodeEncodedWords(std::string_view value) {
  std::string out;
  std::string pendingBytes;
  std::string_view pendingCharset;
  bool pending = false;
  const auto flush = [&] {
    if (pending) out += charsetToCp1252(pendingBytes, pendingCharset);
    pending = false;
    pendingBytes.clear();
  };
  std::size_t plainStart = 0;
  std::size_t pos = value.find("=?");
  while (pos != std::string_view::npos) {
    auto word = parseWord(value, pos);
    if (!word) {
      // A malformed "=?" is passed over but stays in the plain text, since plainStart does not
      // move.
      pos = value.find("=?", pos + 2);
      continue;
    }
    const std::string_view between = value.substr(plainStart, pos - plainStart);
    // A run of only blanks between two words is dropped; any other text, and the text before the
    // first word, ends the pending run and is added after conversion.
    if (!(pending && isBlank(between))) {
      flush();
      out += plainToCp1252(between);
    }
    // Adjacent words of one charset are joined before conversion: senders split multi-byte
    // characters across words.
    if (pending && !text::equalsIgnoreCase(pendingCharset, word->charset)) flush();
    pendingCharset = word->charset;
    pendingBytes += word->bytes;
    pending = true;
    plainStart = word->end;
    pos = value.find("=?", plainStart);
  }
  flush();
  out += plainToCp1252(value.substr(plainStart));
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  return out;
}

// Repeats parseWord's shape checks, without its check on the charset's characters, then asks
// parseWord itself; so a charset holding a blank or '=' also makes this true.
bool hasUndecodableWord(std::string_view value) {
  for (std::size_t pos = value.find("=?"); pos != std::string_view::npos; pos = value.find("=?", pos + 2)) {
    // Shaped like a word ("=?charset?X?text?=") but refused by the reader: an unknown encoding
    // letter or a B text that is not base64.
    const std::size_t q1 = value.find('?', pos + 2);
    if (q1 == std::string_view::npos || q1 == pos + 2 || q1 + 2 >= value.size() || value[q1 + 2] != '?') continue;
    std::size_t close = q1 + 3;
    while (close < value.size() && value[close] != '?' && static_cast<unsigned char>(value[close]) > 0x20) ++close;
    if (close + 1 >= value.size() || value[close] != '?' || value[close + 1] != '=') continue;
    if (!parseWord(value, pos)) return true;
  }
  return false;
}

// Each cp1252 character goes to UTF-8 and each of its bytes to Q form. Words are filled up to room
// and joined by one blank, which decodeEncodedWords drops again.
std::string encodeEncodedWords(std::string_view cp1252) {
  if (!needsEncoding(cp1252)) return std::string(cp1252);
  // 75 - 10 - 2 = 63 characters of Q text per word.
  const std::size_t room = kMaxWord - kWordStart.size() - kWordEnd.size();
  std::string out;
  std::string word;
  for (const char ch : cp1252) {
    std::string piece;
    for (const char u : text::cp1252ToUtf8(std::string_view(&ch, 1))) {
      const auto c = static_cast<unsigned char>(u);
      if (c == ' ') {
        piece += '_';
      } else if (isQSafe(c)) {
        piece += u;
      } else {
        piece += '=';
        piece += kHex[c >> 4];
        piece += kHex[c & 0x0F];
      }
    }
    // A character never straddles two words.
    if (word.size() + piece.size() > room) {
      if (!out.empty()) out += ' ';
      out += std::string(kWordStart) + word + std::string(kWordEnd);
      word.clear();
    }
    word += piece;
  }
  if (!out.empty()) out += ' ';
  out += std::string(kWordStart) + word + std::string(kWordEnd);
  return out;
}

}  // namespace plumeroc::mail
