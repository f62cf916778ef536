#pragma once
// An INI document as the program reads and writes its settings files: sections in square
// brackets, "key=value" lines, section and key names matched without regard to case (the first
// match counts), values read with the blanks at both ends removed. Writing a key replaces its
// line in place; a new key goes at the end of its section, a new section at the end of the file.
// Lines the program does not understand are kept as they are. Saved with CR LF line ends.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plumeroc::platform {

class IniFile {
 public:
  IniFile() = default;
  static IniFile parse(std::string_view content);
  // A missing or unreadable file gives an empty document.
  static IniFile load(std::string_view path);

  std::optional<std::string> value(std::string_view section, std::string_view key) const;
  std::string readString(std::string_view section, std::string_view key, std::string_view fallback = {}) const;
  // A value that is not a decimal integer in the 32-bit range gives the fallback.
  int readInteger(std::string_view section, std::string_view key, int fallback) const;
  // True when the value reads as a non-zero integer.
  bool readBool(std::string_view section, std::string_view key, bool fallback) const;

  void writeString(std::string_view section, std::string_view key, std::string_view value);
  void writeInteger(std::string_view section, std::string_view key, int value);
  void writeBool(std::string_view section, std::string_view key, bool value);

  bool hasSection(std::string_view section) const;
  std::vector<std::string> sectionNames() const;
  std::vector<std::string> keyNames(std::string_view section) const;

  std::string serialize() const;
  // Atomic save (temporary file, fsync, rename), mode 0600.
  void save(std::string_view path) const;

 private:
  // Index of the header line of the section, or npos.
  std::size_t findSection(std::string_view section) const;
  // Index of the key's line inside the section starting at header, or npos.
  std::size_t findKey(std::size_t header, std::string_view key) const;
  std::size_t sectionEnd(std::size_t header) const;

  std::vector<std::string> lines_;
};

// Decimal integer in the 32-bit range, with an optional sign and blanks around it; nothing
// otherwise.
std::optional<int> parseInteger(std::string_view text);

}  // namespace plumeroc::platform
