/*
 * Loads and saves the user folder list as numbered INI sections, each name in its stored form
 * under the folders key, and applies the dialog's rules when folders are added, changed or
 * removed. NUMBER/MAX holds the last index, not the count, so loading walks sections 0 to MAX and
 * saving writes size - 1.
 */
#include "config/user_folders.h"

#include <algorithm>

#include "config/config_texts.h"
#include "config/scramble.h"
#include "platform/file_io.h"
#include "platform/ini_file.h"
#include "text/case.h"
#include "text/name_filters.h"

namespace plumeroc::config {

UserFolderList loadUserFolders(std::string_view path, std::string_view key) {
  UserFolderList folders;
  if (!platform::fileExists(path)) return folders;
  const auto ini = platform::IniFile::load(path);
  // A missing MAX gives -1, so the loop does not run and the list is empty.
  const int max = ini.readInteger("NUMBER", "MAX", -1);
  for (int i = 0; i <= max; ++i) {
    const std::string section = std::to_string(i);
    // Sections that are not there end the list: a hostile MAX must not make up folders.
    if (!ini.hasSection(section)) break;
    folders.push_back(
        {fromStoredForm(ini.readString(section, "nom"), key), fromStoredForm(ini.readString(section, "nom2"), key)});
  }
  return folders;
}

void saveUserFolders(std::string_view path, std::string_view key, const UserFolderList& folders) {
  auto ini = platform::IniFile::load(path);
  // An empty list writes MAX as -1, which loads back as no folders.
  ini.writeInteger("NUMBER", "MAX", static_cast<int>(folders.size()) - 1);
  for (std::size_t i = 0; i < folders.size(); ++i) {
    const std::string section = std::to_string(i);
    // IniValue mode, so a name whose scrambled bytes hold line breaks or blanks at either end is
    // escaped rather than cut by the INI file.
    ini.writeString(section, "nom", storedForm(folders[i].tabName, key, StoredIn::IniValue));
    ini.writeString(section, "nom2", storedForm(folders[i].dirName, key, StoredIn::IniValue));
  }
  ini.save(path);
}

std::string cleanFolderDirName(std::string_view typed) {
  return std::string(text::trim(text::folderNameFilter(typed)));
}

std::optional<std::string_view> addUserFolder(UserFolderList& folders, const AccountList& accounts,
                                              UserFolder folder) {
  // Names are compared without regard to case: "archive" clashes with the built-in ARCHIVE folder,
  // and so does a name equal to the folder name of any account.
  if (folder.dirName.empty()) return texts::kFolderNameMissing;
  const auto same = [&](std::string_view other) { return text::equalsIgnoreCase(folder.dirName, other); };
  const bool taken =
      same("FAVORIS") || same("ARCHIVE") ||
      std::any_of(folders.begin(), folders.end(), [&](const UserFolder& f) { return same(f.dirName); }) ||
      std::any_of(accounts.begin(), accounts.end(),
                  [&](const Account& a) { return same(text::accountFolderName(a.server, a.user)); });
  if (taken) return texts::kFolderExists;
  folders.push_back(std::move(folder));
  return std::nullopt;
}

std::optional<std::string_view> changeUserFolder(UserFolderList& folders, std::size_t index, UserFolder folder) {
  if (folder.dirName.empty()) return texts::kFolderNameMissing;
  // Only the empty name is refused here; an index past the end changes nothing and still returns
  // no message.
  if (index < folders.size()) folders[index] = std::move(folder);
  return std::nullopt;
}

void removeUserFolder(UserFolderList& folders, std::size_t index) {
  // An index past the end is ignored.
  if (index < folders.size()) folders.erase(folders.begin() + static_cast<std::ptrdiff_t>(index));
}

}  // namespace plumeroc::config
