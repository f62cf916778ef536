#pragma once
// Plain text files as lists of lines, the way the program stores its simple lists:
// lines end with CR LF when written; CR LF, a lone LF or a lone CR end a line when read.
#include <string>
#include <string_view>
#include <vector>

namespace plumeroc::text {

std::vector<std::string> splitLines(std::string_view content);
// Every line followed by CR LF.
std::string joinLines(const std::vector<std::string>& lines);

}  // namespace plumeroc::text
