/*
 * Splits text into lines at CR, LF or CRLF, and joins lines back together with CRLF after each
 * one.
 */
#include "text/lines.h"

namespace plumeroc::text {

std::vector<std::string> splitLines(std::string_view content) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < content.size(); ++i) {
    if (content[i] == '\r' || content[i] == '\n') {
      // "a\n\nb" yields "a", "", "b". A terminator at the very end yields no empty last line.
      lines.emplace_back(content.substr(start, i - start));
      if (content[i] == '\r' && i + 1 < content.size() && content[i + 1] == '\n') ++i;
      start = i + 1;
    }
  }
  // Text after the last terminator still forms a line, so empty content gives no lines at all.
  if (start < content.size()) lines.emplace_back(content.substr(start));
  return lines;
}

std::string joinLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) {
    out += l;
    // The last line is terminated too, so splitLines returns the same lines.
    out += "\r\n";
  }
  return out;
}

}  // namespace plumeroc::text
