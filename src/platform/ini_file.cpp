/*
 * Keeps an ini text as its list of lines and answers every read and write by scanning them, so
 * comments, blank lines and order survive a load, change and save. Section and key names match
 * without regard to case; the first matching header, and the first matching key within its
 * section, win. A section runs from its header to the next header line or the end.
 */
#include "platform/ini_file.h"

#include <limits>

#include "platform/file_io.h"
#include "text/case.h"
#include "text/lines.h"

namespace plumeroc::platform {
namespace {

// Also the not-found index that findSection and findKey return.
constexpr std::size_t npos = std::string::npos;

// Section name of a header line, or nothing when the line is not a header.
std::optional<std::string_view> headerName(std::string_view line) {
  line = text::trim(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  const std::size_t close = line.find(']');
  if (close == npos) return std::nullopt;
  // The trimmed text between '[' and the first ']', anything after it ignored: '[ Mail ] x' gives
  // 'Mail'.
  return text::trim(line.substr(1, close - 1));
}

// Key of a "key=value" line, or nothing.
std::optional<std::string_view> keyName(std::string_view line) {
  // Any line with text before its first '=' counts as a key line, and the key is that text
  // trimmed: '  Port = 110' gives 'Port'.
  const std::size_t eq = line.find('=');
  if (eq == npos) return std::nullopt;
  const std::string_view key = text::trim(line.substr(0, eq));
  if (key.empty()) return std::nullopt;
  return key;
}

std::string keyLine(std::string_view key, std::string_view value) {
  std::string line(key);
  line += '=';
  line += value;
  return line;
}

}  // namespace

std::optional<int> parseInteger(std::string_view s) {
  s = text::trim(s);
  if (s.empty()) return std::nullopt;
  bool negative = false;
  if (s.front() == '+' || s.front() == '-') {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  // At most ten digits keeps v within 64 bits before the range check: '-2147483648' passes,
  // '2147483648' is refused, and so is an eleven-digit number with leading zeros.
  if (s.empty() || s.size() > 10) return std::nullopt;
  std::int64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  if (negative) v = -v;
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(v);
}

IniFile IniFile::parse(std::string_view content) {
  IniFile ini;
  ini.lines_ = text::splitLines(content);
  return ini;
}

IniFile IniFile::load(std::string_view path) {
  // A missing or unreadable file, or one above 64 MiB, loads as an empty ini rather than failing.
  const auto content = readFile(path, std::size_t{64} << 20);
  return content ? parse(*content) : IniFile{};
}

std::size_t IniFile::findSection(std::string_view section) const {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const auto name = headerName(lines_[i]);
    if (name && text::equalsIgnoreCase(*name, section)) return i;
  }
  return npos;
}

// The index of the next header line, or lines_.size() for the last section.
std::size_t IniFile::sectionEnd(std::size_t header) const {
  std::size_t i = header + 1;
  while (i < lines_.size() && !headerName(lines_[i])) ++i;
  return i;
}

std::size_t IniFile::findKey(std::size_t header, std::string_view key) const {
  const std::size_t end = sectionEnd(header);
  for (std::size_t i = header + 1; i < end; ++i) {
    const auto name = keyName(lines_[i]);
    if (name && text::equalsIgnoreCase(*name, key)) return i;
  }
  return npos;
}

std::optional<std::string> IniFile::value(std::string_view section, std::string_view key) const {
  const std::size_t header = findSection(section);
  if (header == npos) return std::nullopt;
  const std::size_t line = findKey(header, key);
  if (line == npos) return std::nullopt;
  const std::string& l = lines_[line];
  // Everything after the first '=', trimmed, so 'a = b=c' yields 'b=c'.
  return std::string(text::trim(std::string_view(l).substr(l.find('=') + 1)));
}

std::string IniFile::readString(std::string_view section, std::string_view key, std::string_view fallback) const {
  auto v = value(section, key);
  return v ? std::move(*v) : std::string(fallback);
}

int IniFile::readInteger(std::string_view section, std::string_view key, int fallback) const {
  const auto v = value(section, key);
  if (!v) return fallback;
  const auto n = parseInteger(*v);
  return n ? *n : fallback;
}

bool IniFile::readBool(std::string_view section, std::string_view key, bool fallback) const {
  // Any integer other than 0 is true; a value that is not an integer yields the fallback.
  return readInteger(section, key, fallback ? 1 : 0) != 0;
}

// A missing section is appended at the end with the key, with no blank line before it; an existing
// key keeps its spelling but not its spacing ('Port = 110' becomes 'Port=995'); otherwise the key
// is inserted into its section.
void IniFile::writeString(std::string_view section, std::string_view key, std::string_view value) {
  const std::size_t header = findSection(section);
  if (header == npos) {
    lines_.push_back("[" + std::string(section) + "]");
    lines_.push_back(keyLine(key, value));
    return;
  }
  if (const std::size_t line = findKey(header, key); line != npos) {
    // Keep the key as it is spelled in the file.
    lines_[line] = keyLine(*keyName(lines_[line]), value);
    return;
  }
  // After the last non-blank line of the section, so that a blank separator line stays last.
  std::size_t insertAt = sectionEnd(header);
  while (insertAt > header + 1 && text::trim(lines_[insertAt - 1]).empty()) --insertAt;
  // With the header at 0, 'a=1' at 1, a blank at 2 and the next header at 3, sectionEnd is 3 and
  // insertAt backs up to 2, so the new key comes before the blank.
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), keyLine(key, value));
}

void IniFile::writeInteger(std::string_view section, std::string_view key, int value) {
  writeString(section, key, std::to_string(value));
}

void IniFile::writeBool(std::string_view section, std::string_view key, bool value) {
  writeString(section, key, value ? "1" : "0");
}

bool IniFile::hasSection(std::string_view section) const { return findSection(section) != npos; }

std::vector<std::string> IniFile::sectionNames() const {
  std::vector<std::string> names;
  for (const auto& l : lines_)
    if (const auto name = headerName(l)) names.emplace_back(*name);
  return names;
}

std::vector<std::string> IniFile::keyNames(std::string_view section) const {
  std::vector<std::string> names;
  const std::size_t header = findSection(section);
  if (header == npos) return names;
  const std::size_t end = sectionEnd(header);
  for (std::size_t i = header + 1; i < end; ++i)
    if (const auto name = keyName(lines_[i])) names.emplace_back(*name);
  return names;
}

std::string IniFile::serialize() const { return text::joinLines(lines_); }

// Written atomically with mode 0600, so a crash leaves either the old file or the whole new one.
void IniFile::save(std::string_view path) const { writeFileAtomically(path, serialize(), 0600); }

}  // namespace plumeroc::platform
