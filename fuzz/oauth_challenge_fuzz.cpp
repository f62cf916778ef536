// Any bytes as a server's OAuth2 error challenge, both as the base64 line and as the JSON inside
// it: base64 that decodes is the one canonical text of its bytes, and what the user reads of a
// refusal holds no control character, whatever the server sent.
#include <cstddef>
#include <cstdint>
#include <string>

#include "net/sasl.h"

namespace {

void checkShown(const std::optional<plumeroc::net::OAuthRefusal>& refusal) {
  if (!refusal) return;
  for (const char c : plumeroc::net::oauthRefusalText(*refusal))
    if (static_cast<unsigned char>(c) < 0x20) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace plumeroc::net;
  const std::string input(reinterpret_cast<const char*>(data), size);
  if (const auto bytes = decodeSaslBase64(input); bytes && encodeSaslBase64(*bytes) != input) __builtin_trap();
  checkShown(decodeOAuthChallenge(input));
  checkShown(decodeOAuthChallenge(encodeSaslBase64(input)));
  return 0;
}
