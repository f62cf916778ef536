/*
 * Loads the committed format vectors from the test data folder. Each line that is neither blank
 * nor starting with '#' holds five whitespace-separated hex fields: pass phrase, salt, IV, plain
 * text and whole file. Each field is decoded, and salt plus IV are parsed into a FileHeader. A
 * missing file or a header that parseFileHeader refuses throws.
 */
#include "secure/format_vectors.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace plumeroc::secure {
namespace {

std::string fromHex(const std::string& hex) {
  // A lone "-" marks an empty field, since splitting on whitespace cannot yield an empty token.
  if (hex == "-") return {};
  std::string bytes;
  // Reads two hex digits per byte, and an odd last digit is dropped: "abc" gives the single byte
  // 0xab.
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return bytes;
}

}  // namespace

std::vector<FormatVector> loadFormatVectors() {
  std::ifstream in(PLUMEROC_TEST_DATA "/secure/format_vectors.txt");
  if (!in) throw std::runtime_error("format_vectors.txt missing");
  std::vector<FormatVector> vectors;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string pass, salt, iv, plain, file;
    fields >> pass >> salt >> iv >> plain >> file;
    FormatVector v{fromHex(pass), {}, fromHex(plain), fromHex(file)};
    // The salt and IV are joined in that order, so the parser sees the same bytes that open the
    // file field.
    const auto header = parseFileHeader(fromHex(salt) + fromHex(iv));
    if (!header) throw std::runtime_error("bad vector line: " + line);
    v.header = *header;
    vectors.push_back(std::move(v));
  }
  return vectors;
}

}  // namespace plumeroc::secure
