// Any bytes as a token endpoint's answer: the JSON reader stays within the input and its depth
// bound, and what it reads is the same when read again from its own output.
#include <cstddef>
#include <cstdint>
#include <string>

#include "oauth/token_answer.h"

namespace {

std::string quoted(const std::string& s) {
  std::string out = "\"";
  for (const char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    if (static_cast<unsigned char>(c) < 0x20) {
      out += "\\u00";
      out += "0123456789abcdef"[(c >> 4) & 15];
      out += "0123456789abcdef"[c & 15];
      continue;
    }
    out += c;
  }
  return out + "\"";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using plumeroc::oauth::parseTokenAnswer;
  const auto answer = parseTokenAnswer(std::string(reinterpret_cast<const char*>(data), size));
  if (!answer) return 0;
  (void)plumeroc::oauth::tokenErrorText(*answer);
  const std::string again = "{\"access_token\":" + quoted(answer->accessToken) + ",\"refresh_token\":" +
                            quoted(answer->refreshToken) + ",\"error\":" + quoted(answer->error) + "}";
  const auto reread = parseTokenAnswer(again);
  if (!reread || reread->accessToken != answer->accessToken || reread->refreshToken != answer->refreshToken ||
      reread->error != answer->error)
    __builtin_trap();
  return 0;
}
