/*
 * Converts text in a named charset to cp1252. ASCII, cp1252, UTF-8 and Latin-1 are handled
 * directly. Any other name goes through iconv to UTF-32LE, and each four-byte unit is then mapped
 * to cp1252.
 */
#include "mail/charset.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

#include "text/case.h"
#include "text/cp1252.h"

namespace plumeroc::mail {
namespace {

bool isAny(std::string_view charset, std::initializer_list<std::string_view> names) {
  for (auto n : names)
    if (text::equalsIgnoreCase(charset, n)) return true;
  return false;
}

}  // namespace

std::optional<std::string> toCp1252(std::string_view bytes, std::string_view charset) {
  // The common cases without iconv.
  if (isAny(charset, {"us-ascii", "ascii", "windows-1252", "cp1252"})) return std::string(bytes);
  if (isAny(charset, {"utf-8", "utf8"})) return text::utf8ToCp1252(bytes);
  if (isAny(charset, {"iso-8859-1", "latin1", "iso8859-1"})) {
    std::string out(bytes);
    // Latin-1 has control characters where cp1252 has its extra letters.
    for (char& c : out)
      if (static_cast<unsigned char>(c) >= 0x80 && static_cast<unsigned char>(c) < 0xA0) c = '?';
    return out;
  }

  const std::string name(charset);
  iconv_t cd = ::iconv_open("UTF-32LE", name.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out;
  out.reserve(bytes.size());
  std::vector<char> in(bytes.begin(), bytes.end());
  char* inPtr = in.data();
  std::size_t inLeft = in.size();
  char buffer[4096];
  while (inLeft > 0) {
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t r = ::iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    // errno is taken at once, before the conversion of the decoded units below can change it; the
    // units written before a failure are kept either way.
    const int err = r == static_cast<std::size_t>(-1) ? errno : 0;
    for (char* p = buffer; p + 4 <= outPtr; p += 4) {
      const auto* u = reinterpret_cast<const unsigned char*>(p);
      const char32_t cp = char32_t{u[0]} | (char32_t{u[1]} << 8) | (char32_t{u[2]} << 16) | (char32_t{u[3]} << 24);
      out += text::cp1252FromCodePoint(cp);
    }
    // An invalid sequence (EILSEQ) or one cut off at the end (EINVAL) costs one '?' and one input
    // byte, so the loop always moves on; E2BIG only means the buffer was full, and the next turn
    // empties it.
    if (err == EILSEQ || err == EINVAL) {
      out += '?';  // skip the byte that cannot be read and go on
      ++inPtr;
      --inLeft;
    } else if (err != 0 && err != E2BIG) {
      break;
    }
  }
  ::iconv_close(cd);
  return out;
}

}  // namespace plumeroc::mail
