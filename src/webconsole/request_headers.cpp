/*
 * Parses the two request header fields the console reads itself, with no shared state between
 * calls. basicCredentials decodes the Base64 part of a Basic authorization value using OpenSSL,
 * and cookieValue picks one named cookie out of a Cookie field.
 */
#include "webconsole/request_headers.h"

#include <openssl/evp.h>

namespace plumeroc::webconsole {

std::string basicCredentials(std::string_view authorization) {
  constexpr std::string_view kBasic = "Basic ";
  if (authorization.size() <= kBasic.size() || authorization.substr(0, kBasic.size()) != kBasic) return {};
  const std::string_view encoded = authorization.substr(kBasic.size());
  // EVP_DecodeBlock works only on whole 4-character groups, so other lengths are refused.
  if (encoded.size() > 4096 || encoded.size() % 4 != 0) return {};
  // Each 4 characters give 3 bytes; the extra byte leaves room for a terminating zero.
  std::string decoded(encoded.size() / 4 * 3 + 1, '\0');
  const int length = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(decoded.data()),
                                     reinterpret_cast<const unsigned char*>(encoded.data()), static_cast<int>(encoded.size()));
  if (length < 0) return {};
  std::size_t size = static_cast<std::size_t>(length);
  // EVP_DecodeBlock counts the padding as zero bytes.
  for (std::size_t pad = encoded.size(); pad > 0 && encoded[pad - 1] == '=' && size > 0; --pad) --size;
  decoded.resize(size);
  return decoded;
}

std::string cookieValue(std::string_view header, std::string_view name) {
  while (!header.empty()) {
    const std::size_t semicolon = header.find(';');
    std::string_view pair = header.substr(0, semicolon);
    while (!pair.empty() && pair.front() == ' ') pair.remove_prefix(1);
    // The name must be followed directly by '=': with "sid", "sidx=1" is skipped and "sid=xyz"
    // gives "xyz". The first match wins.
    if (pair.size() > name.size() && pair.substr(0, name.size()) == name && pair[name.size()] == '=')
      return std::string(pair.substr(name.size() + 1));
    if (semicolon == std::string_view::npos) break;
    header.remove_prefix(semicolon + 1);
  }
  return {};
}

}  // namespace plumeroc::webconsole
