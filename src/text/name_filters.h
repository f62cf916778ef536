#pragma once
// The byte-for-byte filters that turn free text into file and folder names. Each keeps the
// length of its input.
#include <string>
#include <string_view>

namespace plumeroc::text {

// For file names made from a text: each of " * / : < > ? \ | becomes the byte 0xB0.
std::string fileNameFilter(std::string_view name);

// Keeps ASCII letters, ASCII digits and 0xE0..0xEC; anything else becomes 'R'.
std::string userNameFilter(std::string_view logonName);

// Keeps ASCII letters and digits; anything else becomes 'R'. Applied to server + user.
std::string accountNameFilter(std::string_view text);
// Directory name of an account: server followed by user, through the account-name filter.
std::string accountFolderName(std::string_view server, std::string_view user);

// Keeps ASCII letters and digits; anything else becomes '_'.
std::string folderNameFilter(std::string_view text);

// Every byte but " * / : < > ? \ | is kept; those become a blank.
std::string blankFilter(std::string_view text);

}  // namespace plumeroc::text
