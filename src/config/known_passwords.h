#pragma once
// Remembered passwords of protected messages (password.kif): one scrambled password per line,
// the key being the file key followed by the user folder name.
#include <string>
#include <string_view>
#include <vector>

namespace plumeroc::config {

using KnownPasswordList = std::vector<std::string>;

KnownPasswordList parseKnownPasswords(std::string_view content, std::string_view key);
std::string serializeKnownPasswords(const KnownPasswordList& passwords, std::string_view key);

// key = the passwords key + the user folder name. Nothing when the file is missing.
KnownPasswordList loadKnownPasswords(std::string_view path, std::string_view key);
void saveKnownPasswords(std::string_view path, std::string_view key, const KnownPasswordList& passwords);

}  // namespace plumeroc::config
