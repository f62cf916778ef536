#pragma once
// A fresh private folder per test, removed afterwards.
#include <string>
#include <string_view>

namespace plumeroc::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The folder, with a trailing '/'.
  const std::string& path() const { return path_; }
  std::string file(std::string_view name) const { return path_ + std::string(name); }

 private:
  std::string path_;
};

// Writes bytes to a file (creating folders); for fixtures built in a test.
void writeBytes(const std::string& path, std::string_view bytes);
std::string readBytes(const std::string& path);
// The permission bits of a file (0 when it is missing).
unsigned fileMode(const std::string& path);

}  // namespace plumeroc::testing
