#pragma once
// The signatures (signature.dat): for each, four texts each followed by a NUL byte: the identity
// it belongs to (or "Pour les autres"), "TRUE"/"FALSE", the file attached automatically, and the
// HTML text.
#include <string>
#include <string_view>
#include <vector>

namespace plumeroc::config {

struct Signature {
  std::string identity;
  bool active = false;
  std::string attachment;
  std::string html;  // line breaks as CR LF
};

using SignatureList = std::vector<Signature>;

// Reads line by line, joins the lines again with CR LF and splits at the NUL bytes, four texts a
// signature; what follows the last complete signature is ignored.
SignatureList parseSignatures(std::string_view content);
std::string serializeSignatures(const SignatureList& signatures);

SignatureList loadSignatures(std::string_view path);
void saveSignatures(std::string_view path, const SignatureList& signatures);

}  // namespace plumeroc::config
