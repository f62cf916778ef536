// Any bytes as what a browser sends the web console: a form body, a query string, an
// Authorization value and a Cookie field. Decoding never grows a text beyond two bytes per byte,
// the values taken by position come from the body, and a value encoded for a link decodes back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "webconsole/form_decoder.h"
#include "webconsole/html_text.h"
#include "webconsole/request_headers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace plumeroc::webconsole;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string decoded = decodeForm(text);
  if (decoded.size() > 2 * size) __builtin_trap();
  for (const auto& line : formLines(decoded))
    if (line.find_first_of("\r\n") != std::string::npos) __builtin_trap();

  std::size_t taken = 0;
  for (const auto& value : positionalValues(text, {2, 6, 6})) {
    if (text.find(value) == std::string_view::npos) __builtin_trap();
    taken += value.size();
  }
  if (taken > size) __builtin_trap();

  (void)queryValue(text);
  (void)queryParameter(text, "jeton");
  if (decodeForm(encodeQueryValue(text)) != text) __builtin_trap();
  if (escapeHtml(text).find_first_of("<>\"'") != std::string::npos) __builtin_trap();

  const std::string credentials = basicCredentials(text);
  if (credentials.size() > size) __builtin_trap();
  if (cookieValue(text, "plumeroc_session").size() > size) __builtin_trap();
  return 0;
}
