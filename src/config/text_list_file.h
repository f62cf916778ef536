#pragma once
// The plain list files of the data directory (ConfSmtp.cof, history.hst, Confnett.cof,
// reception.txt, lecture.txt): one item per line, written anew on every save.
#include <string>
#include <string_view>
#include <vector>

namespace plumeroc::config {

// Nothing when the file is missing.
std::vector<std::string> loadTextList(std::string_view path);
void saveTextList(std::string_view path, const std::vector<std::string>& lines);

}  // namespace plumeroc::config
