/*
 * Produces the PKCE code verifier and challenge and the request state: OpenSSL random bytes or a
 * SHA-256 digest, written as base64url without padding.
 */
#include "oauth/pkce.h"

#include <openssl/rand.h>
#include <openssl/sha.h>

#include <stdexcept>

namespace plumeroc::oauth {
namespace {

std::string randomText(std::size_t bytes) {
  std::string raw(bytes, '\0');
  // RAND_bytes returns 1 only on success; anything else throws rather than encoding bytes that
  // were never filled.
  if (RAND_bytes(reinterpret_cast<unsigned char*>(raw.data()), static_cast<int>(raw.size())) != 1)
    throw std::runtime_error("RAND_bytes");
  return base64Url(raw);
}

}  // namespace

std::string base64Url(std::string_view bytes) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string out;
  std::size_t i = 0;
  // Goes through unsigned char so bytes from 0x80 up do not sign-extend into the shifted word.
  const auto byte = [&](std::size_t k) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[k])); };
  for (; i + 3 <= bytes.size(); i += 3) {
    const unsigned v = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
    for (int shift = 18; shift >= 0; shift -= 6) out += kAlphabet[(v >> shift) & 63];
  }
  // One leftover byte gives 2 characters and two give 3; 32 bytes make 10 groups of 4 plus 3, the
  // 43 characters of a verifier.
  if (bytes.size() - i == 1) {
    const unsigned v = byte(i) << 16;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
  } else if (bytes.size() - i == 2) {
    const unsigned v = byte(i) << 16 | byte(i + 1) << 8;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
  }
  return out;
}

std::string newCodeVerifier() { return randomText(32); }

std::string codeChallenge(std::string_view verifier) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(verifier.data()), verifier.size(), digest);
  return base64Url(std::string_view(reinterpret_cast<const char*>(digest), sizeof digest));
}

std::string newState() { return randomText(16); }

}  // namespace plumeroc::oauth
