#include "secure/enciphered_file.h"

#include <vector>

#include "platform/file_io.h"
#include "secure/format_cipher.h"
#include "secure/secure_texts.h"

namespace plumeroc::secure {
namespace {

// A whole number of blocks; large enough that the system calls cost little beside the cipher.
constexpr std::size_t kBufferSize = std::size_t{64} << 10;

// The one buffer of a file's work; it held plain bytes, so they are wiped however the work ends.
struct Buffer {
  std::vector<char> bytes = std::vector<char>(kBufferSize);
  ~Buffer() { wipe(bytes); }
};

// What the source holds after the bytes already taken from it goes through the cipher into target.
void streamContent(platform::InputFile& source, ContentCipher& cipher, platform::AtomicOutputFile& target,
                   std::vector<char>& buffer) {
  for (;;) {
    const std::size_t got = source.read(buffer);
    const std::span<char> piece(buffer.data(), got);
    // A short read is the end of the file: only the last piece may end inside a block.
    if (got < buffer.size()) {
      cipher.finish(piece);
    } else {
      cipher.update(piece);
    }
    target.write(std::string_view(piece.data(), piece.size()));
    if (got < buffer.size()) break;
  }
  target.commit();
}

}  // namespace

void encipherFile(std::string_view source, std::string_view target, std::string_view passPhrase) {
  platform::InputFile in(source);
  platform::AtomicOutputFile out(target);
  const FileHeader header = newFileHeader();
  out.write(headerBytes(header));
  ContentCipher cipher(ContentCipher::Direction::Encipher, passPhrase, header);
  Buffer buffer;
  streamContent(in, cipher, out, buffer.bytes);
}

void decipherFile(std::string_view source, std::string_view target, std::string_view passPhrase) {
  platform::InputFile in(source);
  Buffer buffer;
  const std::size_t got = in.read(std::span(buffer.bytes).first(kHeaderSize));
  const auto header = parseFileHeader(std::string_view(buffer.bytes.data(), got));
  if (!header) throw DecipherError();
  platform::AtomicOutputFile out(target);
  ContentCipher cipher(ContentCipher::Direction::Decipher, passPhrase, *header);
  streamContent(in, cipher, out, buffer.bytes);
}

std::string securedAttachmentName(std::string_view fileName) {
  return std::string(fileName) + std::string(texts::kSecuredAttachmentExtension);
}

std::string plainAttachmentName(std::string_view securedName) {
  return std::string(securedName.substr(0, securedName.size() - std::min<std::size_t>(securedName.size(), 4)));
}

}  // namespace plumeroc::secure
