// Any bytes as a received body and as attachment names: the charset the view reads the body in is
// a plain name, rewriting references never grows past what the names add, and a name that may be
// written into the attachment folder never reaches outside it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "reading/attachment_icons.h"
#include "reading/display_copy.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace plumeroc::reading;
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  const std::string charset = displayCharset(input);
  if (charset.empty()) __builtin_trap();
  for (char c : charset)
    if (c == '"' || c == '\'' || c == ' ' || c == ';' || c == '<' || c == '>') __builtin_trap();

  // The first line gives the image names, separated by NUL bytes; the rest is the body.
  const std::size_t newline = input.find('\n');
  const std::string_view namesText = newline == std::string_view::npos ? std::string_view() : input.substr(0, newline);
  const std::string_view body = newline == std::string_view::npos ? input : input.substr(newline + 1);
  std::vector<std::string> names;
  std::size_t added = 0;
  for (std::size_t from = 0; from <= namesText.size() && !namesText.empty();) {
    const std::size_t end = std::min(namesText.find('\0', from), namesText.size());
    names.emplace_back(namesText.substr(from, end - from));
    added += names.back().size();
    from = end + 1;
    const std::string_view& name = names.back();
    if (isSafeAttachmentName(name) &&
        (name.find('/') != std::string_view::npos || name == ".." || name == "." || name.empty()))
      __builtin_trap();
    (void)attachmentIconIndex(name);
  }
  const std::string rewritten = rewriteCidReferences(body, names);
  if (rewritten.size() > body.size() + added) __builtin_trap();
  if (names.empty() && rewritten != body) __builtin_trap();
  return 0;
}
