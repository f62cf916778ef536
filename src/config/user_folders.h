#pragma once
// The user's own message folders (dossier.ini): a tab name and a directory name each.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/accounts.h"

namespace plumeroc::config {

struct UserFolder {
  std::string tabName;  // "Nom du dossier (Tab) :"
  std::string dirName;  // "Nom réel du dossier :", a folder of the data directory
};

using UserFolderList = std::vector<UserFolder>;

// Nothing when the file is missing.
UserFolderList loadUserFolders(std::string_view path, std::string_view key);
// Writes into the existing file: sections beyond MAX may remain and are ignored when loading.
void saveUserFolders(std::string_view path, std::string_view key, const UserFolderList& folders);

// The directory name as the dialog keeps it: through the folder-name filter, then trimmed.
std::string cleanFolderDirName(std::string_view typed);

// Editing rules; each returns the message to show when the change is refused.
std::optional<std::string_view> addUserFolder(UserFolderList& folders, const AccountList& accounts,
                                              UserFolder folder);
std::optional<std::string_view> changeUserFolder(UserFolderList& folders, std::size_t index, UserFolder folder);
void removeUserFolder(UserFolderList& folders, std::size_t index);

}  // namespace plumeroc::config
