/*
 * Reads and writes a list file of passwords, one per line, each in its stored form under the given
 * key. Parsing splits the content into lines and turns each one back with fromStoredForm.
 * Serializing uses storedForm in line mode, so a password whose scrambled bytes hold CR or LF is
 * written escaped and still takes exactly one line.
 */
#include "config/known_passwords.h"

#include "config/scramble.h"
#include "platform/file_io.h"
#include "text/lines.h"

namespace plumeroc::config {

KnownPasswordList parseKnownPasswords(std::string_view content, std::string_view key) {
  KnownPasswordList passwords = text::splitLines(content);
  for (auto& p : passwords) p = fromStoredForm(p, key);
  return passwords;
}

std::string serializeKnownPasswords(const KnownPasswordList& passwords, std::string_view key) {
  std::vector<std::string> lines;
  lines.reserve(passwords.size());
  for (const auto& p : passwords) lines.push_back(storedForm(p, key, StoredIn::Line));
  return text::joinLines(lines);
}

KnownPasswordList loadKnownPasswords(std::string_view path, std::string_view key) {
  // The size limit passed is 16 << 20 bytes (16 MiB); when readFile gives nothing the result is an
  // empty list, not an error.
  const auto content = platform::readFile(path, std::size_t{16} << 20);
  return content ? parseKnownPasswords(*content, key) : KnownPasswordList{};
}

void saveKnownPasswords(std::string_view path, std::string_view key, const KnownPasswordList& passwords) {
  platform::writeFileAtomically(path, serializeKnownPasswords(passwords, key));
}

}  // namespace plumeroc::config
