// Any bytes through every text codec of incoming mail: none may crash, hang or grow without bound.
#include <cstddef>
#include <cstdint>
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
  (void)linkWebAddresses(in);
  if (decodeFormText(in).size() > 4 * size) __builtin_trap();
  if (decodeEncodedWords(in).size() > 4 * size + 16) __builtin_trap();
  (void)parseRfc822Date(in);
  return 0;
}
