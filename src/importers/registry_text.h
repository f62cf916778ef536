#pragma once
// The Windows registry as text. A Wine prefix keeps each hive in such a file (user.reg holds the
// user's keys, system.reg the machine's: "WINE REGISTRY Version 2", key names relative to the hive
// with backslashes and brackets escaped, non-ASCII characters as \x escapes), and the registry
// editor exports keys the same way ("REGEDIT4", or "Windows Registry Editor Version 5.00" in
// UTF-16, full key names from the root). Keys and value names are matched without regard to case;
// text values are kept in cp1252, the program's text.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "text/case.h"

namespace plumeroc::importers {

class Registry {
 public:
  static constexpr std::string_view kCurrentUser = "HKEY_CURRENT_USER";
  static constexpr std::string_view kLocalMachine = "HKEY_LOCAL_MACHINE";

  // Reads the keys of one file, adding to those read before (a value read again replaces the
  // earlier one). A Wine hive file's keys go under hiveRoot; an export names its own roots. When
  // keep is not empty, only keys at or under one of its paths are kept (a prefix's system.reg is
  // large and little of it is needed). Returns what went wrong (lines that do not read, or a text
  // that is no registry at all), empty when everything read.
  std::string addText(std::string_view bytes, std::string_view hiveRoot, const std::vector<std::string>& keep = {});

  // Key paths start with the root ("HKEY_CURRENT_USER\Software\..."; "HKCU" and "HKLM" are
  // understood too).
  bool hasKey(std::string_view key) const;
  // A string or expandable string as text, a DWORD in decimal; nothing for another type or when
  // the value is missing. name "" is the key's default value.
  std::optional<std::string> value(std::string_view key, std::string_view name) const;
  // The names of the key's direct sub-keys, in file order.
  std::vector<std::string> subkeys(std::string_view key) const;
  // The user's security identifier named in a Wine user.reg ("S-1-5-21-..."), if any.
  const std::string& userSid() const { return userSid_; }

 private:
  struct Value {
    std::string name;
    std::optional<std::string> text;  // nothing: a type without a text form
  };
  struct Key {
    std::string path;
    std::vector<Value> values;
  };
  Key* keyFor(const std::string& path);

  std::vector<Key> keys_;
  std::unordered_map<std::string, std::size_t, text::CaseInsensitiveHash, text::CaseInsensitiveEqual> index_;
  std::string userSid_;
};

// "HKCU\a\\b\" -> "HKEY_CURRENT_USER\a\b": roots spelled out, empty components dropped.
std::string normalizeKeyPath(std::string_view path);

}  // namespace plumeroc::importers
