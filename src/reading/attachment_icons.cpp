/*
 * Turns a path into an icon index and a size caption for attachment rows. The file-name and
 * extension helpers feed the icon choice, which checks the name marks first, then the two secured
 * extensions, then the fixed table, and falls back to 1.
 */
#include "reading/attachment_icons.h"

#include <array>
#include <utility>

#include "reading/reading_texts.h"
#include "text/case.h"

namespace plumeroc::reading {

std::string_view fileNameOf(std::string_view path) {
  // Only '/' separates, so a path with backslashes is taken whole as the name.
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view fileExtension(std::string_view path) {
  const std::string_view name = fileNameOf(path);
  const std::size_t dot = name.find_last_of('.');
  // Example: "a.d/b.tar.gz" gives ".gz", and "a.d/README" gives "", since only the file name is
  // searched for a dot.
  return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

int attachmentIconIndex(std::string_view path) {
  static constexpr std::array<std::pair<std::string_view, int>, 31> kIcons = {{
      {".doc", 0},  {".txt", 0},  {".rtf", 0},  {".html", 2}, {".htm", 2},  {".php", 2},  {".bmp", 3},
      {".jpg", 3},  {".gif", 3},  {".jpeg", 3}, {".png", 3},  {".nfo", 4},  {".com", 6},  {".exe", 6},
      {".bat", 6},  {".pvlx", 7}, {".eml", 7},  {".avi", 8},  {".mpg", 8},  {".mpeg", 8}, {".pdf", 9},
      {".mov", 10}, {".ram", 11}, {".rm", 11},  {".wav", 12}, {".mp3", 12}, {".ogg", 12}, {".wma", 12},
      {".zip", 13}, {".ace", 13}, {".rar", 13},
  }};
  // Read-me files are told by their name; the folders above them say nothing about the file.
  const std::string upperName = text::toUpperCp1252(fileNameOf(path));
  // The marks match anywhere in the upper-cased name, so "readme.mds" gets 4 before its extension
  // is even looked at.
  for (std::string_view mark : {"QZV19951208", "READ", "LISEZ"})
    if (upperName.find(mark) != std::string::npos) return 4;
  const std::string extension = text::toLowerCp1252(fileExtension(path));
  if (extension == ".mds") return 15;
  if (extension == ".mdf") return 16;
  for (const auto& [ext, icon] : kIcons)
    if (extension == ext) return icon;
  return 1;
}

std::string attachmentCaption(std::string_view name, std::uintmax_t size) {
  return std::string(name) + std::string(texts::kKiloOpen) + std::to_string((size + 1000) / 1000) +
         std::string(texts::kKiloClose);
}

}  // namespace plumeroc::reading
