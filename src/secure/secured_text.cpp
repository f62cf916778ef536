/*
 * Builds, enciphers and reads back secured texts, holding the plain text only in memory. Writing
 * puts the fixed first line and the rule before the typed lines, enciphers under a new header and
 * wipes the plain copies. Reading deciphers, then accepts the result only when its first line is
 * exactly that fixed line. The format has no integrity check, so this line is the only test of the
 * pass phrase.
 */
#include "secure/secured_text.h"

#include "platform/file_io.h"
#include "secure/format_cipher.h"
#include "secure/secure_texts.h"
#include "text/lines.h"

namespace plumeroc::secure {
namespace {

bool startsWithFirstLine(std::string_view plain) {
  if (!plain.starts_with(texts::kSecuredTextFirstLine)) return false;
  const std::string_view rest = plain.substr(texts::kSecuredTextFirstLine.size());
  // The fixed line must end the first line: a deciphered text whose first line only begins with it
  // counts as a wrong pass phrase. Content holding the first line alone is still accepted.
  return rest.empty() || rest.front() == '\r' || rest.front() == '\n';
}

}  // namespace

std::string securedTextContent(std::string_view typed) {
  std::vector<std::string> lines = text::splitLines(typed);
  lines.insert(lines.begin(), {std::string(texts::kSecuredTextFirstLine), std::string(texts::kSecuredTextRule)});
  std::string content = text::joinLines(lines);
  // The split lines held the typed plain text, so they are overwritten. The joined content goes
  // back to the caller unwiped.
  for (auto& line : lines) wipe(line);
  return content;
}

std::string encipherSecuredText(std::string_view typed, std::string_view passPhrase) {
  std::string plain = securedTextContent(typed);
  std::string file = encipher(plain, passPhrase, newFileHeader());
  wipe(plain);
  return file;
}

std::string_view SecuredTextReading::message() const {
  return outcome == SecuredTextOutcome::WrongPassPhrase ? texts::kInvalidPassPhrase : texts::kCannotDecipher;
}

std::string_view SecuredTextReading::caption() const {
  return outcome == SecuredTextOutcome::WrongPassPhrase ? texts::kCaptionInvalid : texts::kCaptionError;
}

SecuredTextReading readSecuredText(std::string_view fileBytes, std::string_view passPhrase) {
  // Short bytes are turned away here, so decipher never throws DecipherError from this path; the
  // default reading is Unreadable.
  if (fileBytes.size() < kHeaderSize) return {};
  std::string plain = decipher(fileBytes, passPhrase);
  if (!startsWithFirstLine(plain)) return {SecuredTextOutcome::WrongPassPhrase, {}};
  return {SecuredTextOutcome::Read, std::move(plain)};
}

SecuredTextReading readSecuredTextFile(std::string_view path, std::string_view passPhrase) {
  const auto bytes = platform::readFile(path, kMaxSecuredTextBytes);
  // No bytes means a missing, unreadable or oversized file; each gives the default Unreadable
  // reading.
  if (!bytes) return {};
  return readSecuredText(*bytes, passPhrase);
}

}  // namespace plumeroc::secure
