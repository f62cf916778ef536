// Any bytes as a secured file (".mds" or ".mdf") under the pass phrase "fuzz": a secured text is
// read or refused in the program's words, never more; the content deciphers to as many bytes as
// follow the header, and enciphering it again under that header gives the same file back.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "secure/format_cipher.h"
#include "secure/secured_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace plumeroc::secure;
  constexpr std::string_view kPassPhrase = "fuzz";
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const SecuredTextReading reading = readSecuredText(bytes, kPassPhrase);
  const auto header = parseFileHeader(bytes);
  if (!header) {
    if (reading.outcome != SecuredTextOutcome::Unreadable) __builtin_trap();
    return 0;
  }
  const std::string plain = decipher(bytes, kPassPhrase);
  if (plain.size() != size - kHeaderSize) __builtin_trap();
  if (encipher(plain, kPassPhrase, *header) != bytes) __builtin_trap();
  if (reading.outcome == SecuredTextOutcome::Read ? reading.text != plain
                                                  : reading.outcome != SecuredTextOutcome::WrongPassPhrase)
    __builtin_trap();
  return 0;
}
