// Any bytes as a Maildir folder: the input is cut at NUL bytes into entries "NAME\nCONTENT"
// written under cur/, new/ or tmp/ (by the name's first byte) of a private folder, which is then
// listed: only regular files of cur and new whose names do not start with a dot, in name order.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "importers/maildir_reader.h"
#include "platform/file_io.h"

namespace {

using namespace plumeroc;

const std::string& folder() {
  static const std::string* const dir = [] {
    std::string pattern = "/tmp/plumeroc-fuzz-maildir-XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    auto* path = new std::string(pattern);
    std::atexit([] { platform::removeTree(folder()); });
    return path;
  }();
  return *dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string root = folder() + "/Maildir";
  platform::removeTree(root);
  std::size_t expected = 0;
  for (std::size_t pos = 0; pos < input.size() && pos != std::string_view::npos;) {
    const std::size_t end = input.find('\0', pos);
    const std::string_view entry = input.substr(pos, end == std::string_view::npos ? end : end - pos);
    pos = end == std::string_view::npos ? end : end + 1;
    std::string name(entry.substr(0, std::min<std::size_t>(entry.find('\n'), 40)));
    std::replace(name.begin(), name.end(), '/', '_');
    if (name.empty() || name == "." || name == "..") continue;
    const char* sub = name[0] % 3 == 0 ? "cur" : name[0] % 3 == 1 ? "new" : "tmp";
    const std::string dir = root + "/" + sub;
    platform::ensureDirectory(dir);
    const std::string path = dir + "/" + name;
    if (platform::fileExists(path)) continue;
    const std::size_t newline = entry.find('\n');
    platform::writeFileAtomically(path, newline == std::string_view::npos ? "" : entry.substr(newline + 1));
    if (std::string_view(sub) != "tmp" && name[0] != '.') ++expected;
  }
  const auto listing = importers::listMaildir(root);
  if (listing.files.size() != expected) __builtin_trap();
  if (!std::is_sorted(listing.files.begin(), listing.files.end(), [](const std::string& a, const std::string& b) {
        return a.substr(a.find_last_of('/')) < b.substr(b.find_last_of('/'));
      }))
    __builtin_trap();
  const bool isMaildir = platform::directoryExists(root + "/cur") || platform::directoryExists(root + "/new");
  if (listing.problem.empty() != isMaildir) __builtin_trap();
  return 0;
}
