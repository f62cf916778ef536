#pragma once
// The committed vectors of the enciphered file format (tests/data/secure/format_vectors.txt), made
// by the independent Python implementation in this folder.
#include <string>
#include <vector>

#include "secure/format_cipher.h"

namespace plumeroc::secure {

struct FormatVector {
  std::string passPhrase;
  FileHeader header;
  std::string plain;
  std::string file;  // salt + IV + enciphered content
};

std::vector<FormatVector> loadFormatVectors();

}  // namespace plumeroc::secure
