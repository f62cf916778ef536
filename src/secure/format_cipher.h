#pragma once
// The enciphered file format of secured texts (".mds") and secured attachments (".mdf"), as the
// other programs that exchange these files write it: 8 salt bytes, a 16-byte initialisation
// vector, then the content enciphered with Twofish-CBC under the 128-bit key MD5(salt + pass
// phrase bytes), exactly as long as the plain content. Whole 16-byte blocks are chained in the
// usual CBC way; a last partial block of n bytes is XORed with the first n bytes of the
// encipherment of the chaining value (the last cipher block, or the vector when the content is
// shorter than a block), in both directions. The format has no integrity check: a wrong pass
// phrase or altered bytes decipher to other bytes without an error.
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

struct gcry_cipher_handle;

namespace plumeroc::secure {

inline constexpr std::size_t kSaltSize = 8;
inline constexpr std::size_t kIvSize = 16;
inline constexpr std::size_t kHeaderSize = kSaltSize + kIvSize;
inline constexpr std::size_t kBlockSize = 16;

// A file that cannot be deciphered (shorter than its header); the message is the program's.
struct DecipherError : std::runtime_error {
  DecipherError();
};

struct FileHeader {
  std::array<unsigned char, kSaltSize> salt{};
  std::array<unsigned char, kIvSize> iv{};
};

// A new header from OpenSSL's generator (seeded by the kernel): salt and vector change with every
// file, so the same content enciphered twice gives two different files.
FileHeader newFileHeader();
// The header at the start of a file's bytes; nothing when they are too few.
std::optional<FileHeader> parseFileHeader(std::string_view bytes);
std::string headerBytes(const FileHeader& header);

// Twofish-CBC as the format chains it, over one file's content, in place, through pieces of any
// size: the result does not depend on how the content is cut.
class ContentCipher {
 public:
  enum class Direction { Encipher, Decipher };
  // Throws std::runtime_error when the cipher library refuses.
  ContentCipher(Direction direction, std::string_view passPhrase, const FileHeader& header);
  ~ContentCipher();
  ContentCipher(const ContentCipher&) = delete;
  ContentCipher& operator=(const ContentCipher&) = delete;

  // A piece that is not the last: a whole number of blocks.
  void update(std::span<char> bytes);
  // The last piece, any length (empty when the content ended on a block).
  void finish(std::span<char> bytes);

 private:
  Direction direction_;
  gcry_cipher_handle* handle_ = nullptr;
  bool finished_ = false;
};

// Whole files held in memory (a secured text): the file's bytes, header first.
std::string encipher(std::string_view plain, std::string_view passPhrase, const FileHeader& header);
// The plain content; throws DecipherError when the bytes are shorter than a header.
std::string decipher(std::string_view fileBytes, std::string_view passPhrase);

// Overwrites a secret's bytes before its memory goes back (a write the compiler keeps).
void wipe(std::span<char> secret);

}  // namespace plumeroc::secure
