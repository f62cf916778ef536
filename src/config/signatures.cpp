/*
 * Reads and writes a file of signatures stored as NUL-terminated texts, four per signature.
 * Parsing first splits into lines and joins them again so line breaks come out as CR LF, then cuts
 * at each NUL and groups the pieces in fours. Serializing writes each signature's four texts with
 * a NUL after each, the flag as "TRUE" or "FALSE".
 */
#include "config/signatures.h"

#include "platform/file_io.h"
#include "text/lines.h"

namespace plumeroc::config {

SignatureList parseSignatures(std::string_view content) {
  const std::string joined = text::joinLines(text::splitLines(content));
  std::vector<std::string_view> texts;
  std::size_t start = 0;
  // Only text followed by a NUL is collected, so anything after the last NUL is dropped.
  for (std::size_t nul = joined.find('\0'); nul != std::string::npos; nul = joined.find('\0', start)) {
    texts.push_back(std::string_view(joined).substr(start, nul - start));
    start = nul + 1;
  }
  SignatureList signatures;
  for (std::size_t i = 0; i + 4 <= texts.size(); i += 4)
    signatures.push_back({std::string(texts[i]), texts[i + 1] == "TRUE", std::string(texts[i + 2]),
                          std::string(texts[i + 3])});
  return signatures;
}

std::string serializeSignatures(const SignatureList& signatures) {
  std::string out;
  for (const auto& s : signatures) {
    for (std::string_view t : {std::string_view(s.identity), std::string_view(s.active ? "TRUE" : "FALSE"),
                               std::string_view(s.attachment), std::string_view(s.html)}) {
      out += t;
      out += '\0';
    }
  }
  return out;
}

SignatureList loadSignatures(std::string_view path) {
  // The size limit passed is 64 << 20 bytes (64 MiB).
  const auto content = platform::readFile(path, std::size_t{64} << 20);
  return content ? parseSignatures(*content) : SignatureList{};
}

void saveSignatures(std::string_view path, const SignatureList& signatures) {
  platform::writeFileAtomically(path, serializeSignatures(signatures));
}

}  // namespace plumeroc::config
