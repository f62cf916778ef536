/*
 * Derives a message's file paths from its base path, finds component files whatever the case of
 * their extension, and reads and writes the info file and the header file.
 */
#include "store/component_files.h"

#include "platform/file_io.h"
#include "text/case.h"
#include "text/lines.h"

namespace plumeroc::store {

std::string containerPath(std::string_view basePath) {
  return std::string(basePath) + std::string(kContainerExtension);
}

std::string basePathOf(std::string_view path) {
  const std::size_t n = kContainerExtension.size();
  // A path shorter than the extension gives an empty base; the ending itself is not checked, so
  // "a/b.pvlx" and "a/b.PVLX" both give "a/b".
  return std::string(path.substr(0, path.size() >= n ? path.size() - n : 0));
}

std::optional<std::string> findComponentFile(std::string_view basePath, std::string_view extension) {
  std::string lower = std::string(basePath) + text::toLowerCp1252(extension);
  if (platform::fileExists(lower)) return lower;
  std::string upper = std::string(basePath) + text::toUpperCp1252(extension);
  if (platform::fileExists(upper)) return upper;
  const std::size_t slash = basePath.rfind('/');
  // Without a slash the current folder is searched; otherwise the folder keeps its trailing slash
  // and the stem is the rest.
  const std::string folder(slash == std::string_view::npos ? std::string_view(".") : basePath.substr(0, slash + 1));
  const std::string_view stem = slash == std::string_view::npos ? basePath : basePath.substr(slash + 1);
  for (const auto& name : platform::listDirectory(folder)) {
    // Only the extension is compared ignoring case; the stem must match exactly, and the name must
    // be exactly as long as stem plus extension.
    if (name.size() != stem.size() + extension.size() || name.compare(0, stem.size(), stem) != 0) continue;
    if (!text::equalsIgnoreCase(std::string_view(name).substr(stem.size()), extension)) continue;
    std::string path = platform::joinPath(folder, name);
    if (platform::fileExists(path)) return path;
  }
  return std::nullopt;
}

std::string formatInfoFile(const InfoFile& info) {
  return text::joinLines({info.identifier, info.readFlag, info.notification});
}

InfoFile parseInfoFile(std::string_view content) {
  const auto lines = text::splitLines(content);
  // Starts from empty texts rather than the struct's defaults: a file of two lines leaves the
  // notification empty, not "00".
  InfoFile info{{}, {}, {}};
  if (lines.size() > 0) info.identifier = lines[0];
  if (lines.size() > 1) info.readFlag = lines[1];
  if (lines.size() > 2) info.notification = lines[2];
  return info;
}

std::optional<ParsedHeader> readHeaderFile(std::string_view basePath) {
  // Only the first 1 MiB is read; parseHeaderBlock alone decides whether that text is a header
  // block.
  constexpr std::size_t kMaxHeaderBytes = std::size_t{1} << 20;
  const auto path = findComponentFile(basePath, kHeaderExtension);
  const auto text = path ? platform::readFileHead(*path, kMaxHeaderBytes) : std::nullopt;
  return text ? parseHeaderBlock(*text) : std::nullopt;
}

}  // namespace plumeroc::store
