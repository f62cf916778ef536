/*
 * Loads a list file as its lines and saves lines by joining them and replacing the whole file
 * through an atomic write; when the read gives nothing, the list is empty.
 */
#include "config/text_list_file.h"

#include "platform/file_io.h"
#include "text/lines.h"

namespace plumeroc::config {

std::vector<std::string> loadTextList(std::string_view path) {
  const auto content = platform::readFile(path, std::size_t{64} << 20);
  return content ? text::splitLines(*content) : std::vector<std::string>{};
}

void saveTextList(std::string_view path, const std::vector<std::string>& lines) {
  platform::writeFileAtomically(path, text::joinLines(lines));
}

}  // namespace plumeroc::config
