/*
 * Implements the secured format. A fresh random salt and vector are written before the content.
 * The key is the MD5 of the salt and pass phrase, and Twofish in CBC mode runs over the content
 * with no padding, so the content keeps its length. ContentCipher carries one libgcrypt handle
 * across pieces: whole blocks go through update, then exactly one finish. encipher and decipher
 * each do a whole buffer in a single finish.
 */
#include "secure/format_cipher.h"

#include <gcrypt.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstring>
#include <memory>
#include <mutex>

#include "secure/secure_texts.h"

namespace plumeroc::secure {
namespace {

using Key = std::array<unsigned char, 16>;

// If the version check throws, call_once leaves the flag unset, so the next cipher tries again.
// When another part of the program has already finished initialising libgcrypt, its settings are
// left alone.
void initialiseGcrypt() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (!gcry_check_version(GCRYPT_VERSION)) throw std::runtime_error("libgcrypt: version too old");
    if (!gcry_control(GCRYCTL_INITIALIZATION_FINISHED_P)) {
      // The keys live only as long as one file's work; the locked pool would need privileges.
      gcry_control(GCRYCTL_DISABLE_SECMEM, 0);
      gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
    }
  });
}

void check(gcry_error_t error, const char* what) {
  if (error) throw std::runtime_error(std::string("libgcrypt: ") + what + ": " + gcry_strerror(error));
}

// MD5 of the salt followed by the pass phrase's bytes as they stand (cp1252, no terminator).
Key fileKey(const FileHeader& header, std::string_view passPhrase) {
  const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  Key key{};
  unsigned int size = 0;
  // Any failing step throws, and so does a digest that is not exactly the key's 16 bytes. A key is
  // therefore never built from part of a digest.
  if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1 ||
      EVP_DigestUpdate(context.get(), header.salt.data(), header.salt.size()) != 1 ||
      EVP_DigestUpdate(context.get(), passPhrase.data(), passPhrase.size()) != 1 ||
      EVP_DigestFinal_ex(context.get(), key.data(), &size) != 1 || size != key.size())
    throw std::runtime_error("OpenSSL: MD5 refused");
  return key;
}

}  // namespace

DecipherError::DecipherError() : std::runtime_error(std::string(texts::kCannotDecipher)) {}

FileHeader newFileHeader() {
  FileHeader header;
  // Each new file gets its own salt and vector. The same pass phrase thus yields a different key
  // and chaining for every file.
  if (RAND_bytes(header.salt.data(), static_cast<int>(header.salt.size())) != 1 ||
      RAND_bytes(header.iv.data(), static_cast<int>(header.iv.size())) != 1)
    throw std::runtime_error("OpenSSL: no random bytes");
  return header;
}

std::optional<FileHeader> parseFileHeader(std::string_view bytes) {
  // Only the length is checked: any bytes that long form a header, and the bytes after it are left
  // for the content.
  if (bytes.size() < kHeaderSize) return std::nullopt;
  FileHeader header;
  std::memcpy(header.salt.data(), bytes.data(), kSaltSize);
  std::memcpy(header.iv.data(), bytes.data() + kSaltSize, kIvSize);
  return header;
}

std::string headerBytes(const FileHeader& header) {
  // Salt first, then vector: the order that parseFileHeader reads them back in.
  std::string bytes(reinterpret_cast<const char*>(header.salt.data()), header.salt.size());
  bytes.append(reinterpret_cast<const char*>(header.iv.data()), header.iv.size());
  return bytes;
}

ContentCipher::ContentCipher(Direction direction, std::string_view passPhrase, const FileHeader& header)
    : direction_(direction) {
  initialiseGcrypt();
  Key key = fileKey(header, passPhrase);
  if (const gcry_error_t opened = gcry_cipher_open(&handle_, GCRY_CIPHER_TWOFISH128, GCRY_CIPHER_MODE_CBC, 0)) {
    OPENSSL_cleanse(key.data(), key.size());
    check(opened, "Twofish");
  }
  const gcry_error_t keyed = gcry_cipher_setkey(handle_, key.data(), key.size());
  OPENSSL_cleanse(key.data(), key.size());
  try {
    check(keyed, "key");
    check(gcry_cipher_setiv(handle_, header.iv.data(), header.iv.size()), "initialisation vector");
  } catch (...) {
    gcry_cipher_close(handle_);
    throw;
  }
}

// Closing wipes the key schedule.
ContentCipher::~ContentCipher() { gcry_cipher_close(handle_); }

void ContentCipher::update(std::span<char> bytes) {
  // finished_ is tested before the empty case. Even an empty piece after finish throws, and so a
  // second finish throws as well.
  if (finished_ || bytes.size() % kBlockSize != 0)
    throw std::logic_error("ContentCipher: a piece of part of a block, or after the last");
  if (bytes.empty()) return;
  check(direction_ == Direction::Encipher ? gcry_cipher_encrypt(handle_, bytes.data(), bytes.size(), nullptr, 0)
                                          : gcry_cipher_decrypt(handle_, bytes.data(), bytes.size(), nullptr, 0),
        "CBC");
}

void ContentCipher::finish(std::span<char> bytes) {
  // With 16-byte blocks, 37 bytes give whole = 32, chained in CBC, and a 5-byte tail XORed with
  // the key stream. An empty or block-sized input has no tail.
  const std::size_t whole = bytes.size() - bytes.size() % kBlockSize;
  update(bytes.first(whole));
  finished_ = true;
  const std::span<char> tail = bytes.subspan(whole);
  if (tail.empty()) return;
  // The handle's chaining value is the last cipher block (or the vector) in both directions, so
  // a zero block enciphered in CBC mode is the encipherment of that value: the tail's key stream.
  std::array<unsigned char, kBlockSize> stream{};
  check(gcry_cipher_encrypt(handle_, stream.data(), stream.size(), nullptr, 0), "last block");
  for (std::size_t i = 0; i < tail.size(); ++i) tail[i] = static_cast<char>(tail[i] ^ static_cast<char>(stream[i]));
  OPENSSL_cleanse(stream.data(), stream.size());
}

std::string encipher(std::string_view plain, std::string_view passPhrase, const FileHeader& header) {
  std::string file = headerBytes(header);
  file.append(plain);
  // The result is exactly header plus plain in length, since finish adds no padding.
  ContentCipher(ContentCipher::Direction::Encipher, passPhrase, header).finish(std::span(file).subspan(kHeaderSize));
  return file;
}

std::string decipher(std::string_view fileBytes, std::string_view passPhrase) {
  const auto header = parseFileHeader(fileBytes);
  if (!header) throw DecipherError();
  // A file of exactly header length gives an empty plain text.
  std::string plain(fileBytes.substr(kHeaderSize));
  ContentCipher(ContentCipher::Direction::Decipher, passPhrase, *header).finish(plain);
  return plain;
}

// OPENSSL_cleanse is used so that the zeroing is not dropped as a dead store.
void wipe(std::span<char> secret) { OPENSSL_cleanse(secret.data(), secret.size()); }

}  // namespace plumeroc::secure
