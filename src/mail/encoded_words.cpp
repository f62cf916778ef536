#include "mail/encoded_words.h"

#include "mail/charset.h"
#include "mail/text_codecs.h"
#include "text/cp1252.h"

namespace plumeroc::mail {
namespace {

struct EncodedWord {
  std::size_t begin = 0, end = 0;  // [begin, end) in the header
  std::string_view charset;
  char encoding = 0;
  std::string_view payload;
};

// The next encoded word at or after pos, if any.
std::optional<EncodedWord> findWord(std::string_view h, std::size_t pos) {
  for (std::size_t start = h.find("=?", pos); start != std::string_view::npos; start = h.find("=?", start + 2)) {
    const std::size_t q1 = h.find('?', start + 2);
    if (q1 == std::string_view::npos || q1 + 2 >= h.size() || h[q1 + 2] != '?') continue;
    const std::size_t close = h.find("?=", q1 + 3);
    if (close == std::string_view::npos) return std::nullopt;
    EncodedWord w;
    w.begin = start;
    w.end = close + 2;
    w.charset = h.substr(start + 2, q1 - start - 2);
    if (const auto star = w.charset.find('*'); star != std::string_view::npos) w.charset = w.charset.substr(0, star);
    w.encoding = h[q1 + 1];
    w.payload = h.substr(q1 + 3, close - q1 - 3);
    if (w.charset.empty() || w.charset.find_first_of(" \t") != std::string_view::npos) continue;
    return w;
  }
  return std::nullopt;
}

std::optional<std::string> decodePayload(const EncodedWord& w) {
  switch (w.encoding) {
    case 'Q':
    case 'q': {
      std::string s(w.payload);
      for (char& c : s)
        if (c == '_') c = ' ';
      return decodeQuotedPrintable(s);
    }
    case 'B':
    case 'b':
      if (w.payload.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=") !=
          std::string_view::npos)
        return std::nullopt;
      return decodeBase64Line(w.payload);
    default:
      return std::nullopt;
  }
}

std::string plainText(std::string_view raw) {
  for (char c : raw)
    if (static_cast<unsigned char>(c) >= 0x80) return text::isValidUtf8(raw) ? text::utf8ToCp1252(raw) : std::string(raw);
  return std::string(raw);
}

}  // namespace

std::optional<std::string> decodeEncodedWords(std::string_view header) {
  std::string out;
  std::size_t pos = 0;
  bool previousWasEncoded = false;
  while (const auto word = findWord(header, pos)) {
    const std::string_view between = header.substr(pos, word->begin - pos);
    const bool onlyBlanks = between.find_first_not_of(" \t\r\n") == std::string_view::npos;
    if (!(previousWasEncoded && onlyBlanks)) out += plainText(between);
    const auto bytes = decodePayload(*word);
    if (!bytes) return std::nullopt;
    if (const auto converted = toCp1252(*bytes, word->charset)) {
      out += *converted;
      previousWasEncoded = true;
    } else {
      out.append(header.substr(word->begin, word->end - word->begin));  // unknown charset: as it is
      previousWasEncoded = false;
    }
    pos = word->end;
  }
  out += plainText(header.substr(pos));
  return out;
}

}  // namespace plumeroc::mail
