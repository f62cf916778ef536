#pragma once
// The values the program would keep in the Windows registry ("handle", "app", "isrunning" and
// the later ones), in one INI file of the program directory: one section per key path, value
// names and key paths matched without regard to case.
#include <optional>
#include <string>
#include <string_view>

namespace plumeroc::platform {

// The key under which the program keeps its own values.
inline constexpr std::string_view kProgramRegistryKey = "HKCU\\SOFTWARE\\tessaline\\vlx";

class RegistryStore {
 public:
  explicit RegistryStore(std::string filePath);
  // The store of a program directory: programDir + "registry.ini".
  static RegistryStore forProgramDirectory(std::string_view programDir);

  std::optional<std::string> read(std::string_view key, std::string_view name) const;
  // Reads the file, sets the value and saves the file atomically. Throws std::system_error
  // when the file cannot be written.
  void write(std::string_view key, std::string_view name, std::string_view value);
  void remove(std::string_view key, std::string_view name);

  const std::string& filePath() const { return path_; }

 private:
  std::string path_;
};

}  // namespace plumeroc::platform
