/*
 * Each filter copies its input and replaces every byte its predicate rejects with one fixed byte.
 * The output length therefore always equals the input length, and a multi-byte character is judged
 * byte by byte.
 */
#include "text/name_filters.h"

namespace plumeroc::text {
namespace {

bool isAsciiAlnum(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool isForbiddenInFileName(unsigned char c) {
  switch (c) {
    case '"': case '*': case '/': case ':': case '<': case '>': case '?': case '\\': case '|':
      return true;
    default:
      return false;
  }
}

// keep sees each byte as unsigned char, so bytes above 0x7F arrive as 128..255 and not as negative
// values.
template <typename Keep>
std::string mapBytes(std::string_view in, Keep keep, char replacement) {
  std::string out(in);
  for (char& c : out)
    if (!keep(static_cast<unsigned char>(c))) c = replacement;
  return out;
}

}  // namespace

std::string fileNameFilter(std::string_view name) {
  return mapBytes(name, [](unsigned char c) { return !isForbiddenInFileName(c); }, '\xB0');
}

std::string userNameFilter(std::string_view logonName) {
  return mapBytes(logonName, [](unsigned char c) { return isAsciiAlnum(c) || (c >= 0xE0 && c <= 0xEC); }, 'R');
}

std::string accountNameFilter(std::string_view text) { return mapBytes(text, isAsciiAlnum, 'R'); }

// The join happens before the filter. Server "pop.x.fr" and user "a.b" become "pop.x.fra.b", then
// "popRxRfraRb".
std::string accountFolderName(std::string_view server, std::string_view user) {
  std::string joined(server);
  joined += user;
  return accountNameFilter(joined);
}

std::string folderNameFilter(std::string_view text) { return mapBytes(text, isAsciiAlnum, '_'); }

std::string blankFilter(std::string_view text) {
  return mapBytes(text, [](unsigned char c) { return !isForbiddenInFileName(c); }, ' ');
}

}  // namespace plumeroc::text
