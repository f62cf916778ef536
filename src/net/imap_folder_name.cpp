/*
 * Converts folder names between IMAP modified UTF-7 and cp1252 text. Decoding reads printable
 * ASCII as itself, "&-" as "&", and each "&...-" as base64 of UTF-16 units, and rejects any form
 * that encodeModifiedUtf7 would not write back byte for byte. folderNameText joins surrogate pairs
 * and maps each code point to cp1252, and folderNameShown falls back to the raw name.
 */
#include "net/imap_folder_name.h"

#include <cstdint>

#include "text/cp1252.h"

namespace plumeroc::net {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+,";

// Printable ASCII travels as itself ("&" escaped as "&-"); every other unit goes inside a base64
// sequence.
bool direct(char16_t unit) { return unit >= 0x20 && unit <= 0x7E; }

// The base64 alphabet uses ',' in place of '/'; -1 marks any character outside it.
int sextet(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == ',') return 63;
  return -1;
}

bool isHigh(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLow(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

}  // namespace

std::optional<std::u16string> decodeModifiedUtf7(std::string_view name) {
  std::u16string out;
  bool afterBase64 = false;  // the last thing read closed a base64 sequence
  for (std::size_t i = 0; i < name.size();) {
    const char c = name[i];
    if (c != '&') {
      if (!direct(static_cast<unsigned char>(c))) return std::nullopt;
      out += static_cast<char16_t>(c);
      afterBase64 = false;
      ++i;
      continue;
    }
    // "&-" stands for a literal ampersand.
    if (i + 1 < name.size() && name[i + 1] == '-') {
      out += u'&';
      afterBase64 = false;
      i += 2;
      continue;
    }
    // The encoder writes one sequence for a run of characters: two in a row are not its form.
    if (afterBase64) return std::nullopt;
    std::uint32_t bits = 0;
    int count = 0;
    const std::size_t start = out.size();
    // Each character adds six bits, and every 16 bits make one unit. For "&AOk-": A, O, k give 0,
    // 14, 36; after 18 bits the unit is 932 >> 2 = 0xE9, leaving 2 zero bits.
    for (++i;; ++i) {
      if (i >= name.size()) return std::nullopt;
      if (name[i] == '-') break;
      const int v = sextet(name[i]);
      if (v < 0) return std::nullopt;
      bits = (bits << 6) | static_cast<std::uint32_t>(v);
      count += 6;
      if (count >= 16) {
        count -= 16;
        out += static_cast<char16_t>((bits >> count) & 0xFFFF);
        bits &= (1u << count) - 1;
      }
    }
    ++i;  // the '-'
    // A canonical sequence is not empty and leaves fewer than six padding bits, all zero.
    if (out.size() == start || count >= 6 || bits != 0) return std::nullopt;
    // A unit that could be sent directly must not appear inside base64, and every surrogate must
    // be paired within the same sequence.
    for (std::size_t k = start; k < out.size(); ++k) {
      const char16_t u = out[k];
      if (direct(u)) return std::nullopt;
      if (isHigh(u) && (k + 1 >= out.size() || !isLow(out[k + 1]))) return std::nullopt;
      if (isLow(u) && (k == start || !isHigh(out[k - 1]))) return std::nullopt;
    }
    afterBase64 = true;
  }
  return out;
}

std::string encodeModifiedUtf7(std::u16string_view units) {
  std::string out;
  std::uint32_t bits = 0;
  int count = 0;
  bool shifted = false;
  // Pads any leftover bits with zeros into one last character, then writes '-'. For example, é
  // (0xE9) leaves 4 bits after two characters, giving "&AOk-".
  const auto close = [&] {
    if (count > 0) out += kAlphabet[(bits << (6 - count)) & 63];
    out += '-';
    shifted = false;
    bits = 0;
    count = 0;
  };
  for (const char16_t u : units) {
    if (direct(u)) {
      if (shifted) close();
      out += u == u'&' ? std::string("&-") : std::string(1, static_cast<char>(u));
      continue;
    }
    if (!shifted) {
      out += '&';
      shifted = true;
    }
    bits = (bits << 16) | u;
    count += 16;
    while (count >= 6) {
      count -= 6;
      out += kAlphabet[(bits >> count) & 63];
    }
    // Keeps only the count pending bits, so the next shift by 16 cannot overflow 32 bits.
    bits &= (1u << count) - 1;
  }
  if (shifted) close();
  return out;
}

std::optional<std::string> folderNameText(std::string_view serverName) {
  const auto units = decodeModifiedUtf7(serverName);
  if (!units) return std::nullopt;
  std::string out;
  out.reserve(units->size());
  for (std::size_t i = 0; i < units->size(); ++i) {
    char32_t code = (*units)[i];
    if (isHigh((*units)[i])) {  // paired: the decoder checked it
      // For example, 0xD83D 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      code = 0x10000 + ((code - 0xD800) << 10) + ((*units)[i + 1] - 0xDC00);
      ++i;
    }
    // One character without a cp1252 form makes the whole name nullopt.
    if (!text::hasCp1252Form(code)) return std::nullopt;
    out += text::cp1252FromCodePoint(code);
  }
  return out;
}

std::string folderNameShown(std::string_view serverName) {
  auto shown = folderNameText(serverName);
  return shown ? std::move(*shown) : std::string(serverName);
}

std::string folderNameOnServer(std::string_view text) { return encodeModifiedUtf7(text::cp1252ToUtf16(text)); }

// Cuts after the last delimiter: "INBOX/Work/2" with "/" gives "2", and a name without the
// delimiter is returned whole.
std::string_view folderLeaf(std::string_view serverName, std::string_view delimiter) {
  if (delimiter.empty()) return serverName;
  const auto at = serverName.rfind(delimiter);
  return at == std::string_view::npos ? serverName : serverName.substr(at + delimiter.size());
}

}  // namespace plumeroc::net
