// Any bytes through every text codec of incoming mail: none may crash, hang or grow without bound;
// and the encoders of outgoing mail give the bytes back (line ends as CR LF for quoted-printable).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "mail/encoded_words.h"
#include "mail/rfc822_date.h"
#include "mail/text_codecs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace plumeroc::mail;
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  const std::string prepared = quotedPrintablePrepass(in);
  if (decodeQuotedPrintable(prepared).size() > prepared.size()) __builtin_trap();
  if (decodeBase64Line(in).size() > size) __builtin_trap();
  if (uudecodeLine(in).size() > 64) __builtin_trap();
  // Plain text never reaches a page as markup.
  for (const std::string& html : {escapeHtml(in), plainTextToHtml(in)}) {
    std::string_view rest = html;
    for (std::size_t at = rest.find('<'); at != std::string_view::npos; at = rest.find('<')) {
      rest.remove_prefix(at);
      if (rest.substr(0, 9) != "<a href=\"" && rest.substr(0, 4) != "</a>") __builtin_trap();
      rest.remove_prefix(1);
    }
  }
  if (decodeFormText(in).size() > 4 * size) __builtin_trap();
  if (decodeEncodedWords(in).size() > 4 * size + 16) __builtin_trap();
  (void)parseRfc822Date(in);

  std::string lines;
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (in[i] == '\r' || in[i] == '\n') {
      if (in[i] == '\r' && i + 1 < in.size() && in[i + 1] == '\n') ++i;
      lines += "\r\n";
    } else {
      lines += in[i];
    }
  }
  if (decodeQuotedPrintable(encodeQuotedPrintable(in)) != lines) __builtin_trap();
  const std::string base64 = encodeBase64(in);
  std::string back;
  for (std::size_t start = 0, end; (end = base64.find("\r\n", start)) != std::string::npos; start = end + 2) {
    if (end - start > 76) __builtin_trap();
    appendBase64Line(std::string_view(base64).substr(start, end - start), back);
  }
  if (back != in) __builtin_trap();
  return 0;
}
