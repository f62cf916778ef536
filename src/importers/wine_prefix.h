#pragma once
// A Wine prefix, the way the other programs' data most often reaches Linux: the user's registry
// hive in user.reg, the machine's in system.reg (read only for the user's profile folder and the
// environment), and the disks under drive_c and dosdevices. Windows paths read from the registry
// are expanded with the prefix's environment and found on disk without regard to case.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "importers/registry_text.h"

namespace plumeroc::importers {

class WinePrefix {
 public:
  // The prefix in folder (cp1252 path); nothing when it holds no user.reg. Problems met reading
  // the registry files (lines that do not read) go to problems.
  static std::optional<WinePrefix> open(std::string_view folder, std::vector<std::string>& problems);
  // $WINEPREFIX, else ~/.wine, when that folder holds a user.reg.
  static std::optional<std::string> defaultFolder();
  // Whether the folder looks like a prefix (it holds a user.reg).
  static bool isPrefix(std::string_view folder);

  const std::string& folder() const { return folder_; }
  const Registry& registry() const { return registry_; }

  // %NAME% replaced by the prefix's environment variables (unknown ones left as they are); a result
  // longer than 1024 characters leaves the value unchanged.
  std::string expand(std::string_view value) const;
  // The file or folder of this machine that a Windows path of the prefix names ("C:\users\...",
  // environment variables expanded), each part found without regard to case; nothing when it is
  // not there.
  std::optional<std::string> hostPath(std::string_view windowsPath) const;

 private:
  explicit WinePrefix(std::string folder) : folder_(std::move(folder)) {}
  void readEnvironment();

  std::string folder_;  // trailing '/'
  Registry registry_;
  std::vector<std::pair<std::string, std::string>> environment_;
};

// The entry that a relative path names under base, each '\' or '/' separated part matched without
// regard to case; nothing when a part is missing.
std::optional<std::string> findIgnoringCase(std::string_view base, std::string_view relative);

}  // namespace plumeroc::importers
