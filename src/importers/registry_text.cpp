/*
 * Parses text dumps of the registry (Wine hive files, REGEDIT4 exports and version-5 editor
 * exports) into keys holding named text values. addText converts the bytes to CP1252 and picks the
 * format from the header line. It then walks the lines: a section line selects a key, kept only
 * when it lies under a keep path, and a value line replaces any value of the same name, ignoring
 * case. keys_ holds keys in first-seen order and index_ maps each normalized path to its position.
 * hasKey, value and subkeys normalize their argument before looking it up.
 */
#include "importers/registry_text.h"

#include <unordered_set>

#include "importers/importers_texts.h"
#include "text/cp1252.h"

namespace plumeroc::importers {
namespace {

// Wine key names are escaped and relative to the caller's hive root. Hex text is 8-bit in Regedit4
// and UTF-16 in the other two formats.
enum class Format { Wine, Regedit4, Regedit5 };

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
unsigned hexValue(char c) {
  // Callers test isHexDigit first. c | 0x20 lowercases 'A' to 'F', so 'B' gives 11.
  return c <= '9' ? static_cast<unsigned>(c - '0') : static_cast<unsigned>((c | 0x20) - 'a' + 10);
}

// An escaped string up to its unescaped end character (a double quote, or ']' for a key name):
// \\ \" \] and the C escapes, \x with up to four hex digits (a UTF-16 unit), up to three octal
// digits. pos is at the first character and ends after the end character; nothing when the end
// never comes.
std::optional<std::string> unescape(std::string_view line, std::size_t& pos, char end) {
  std::string out;
  while (pos < line.size()) {
    const char c = line[pos++];
    if (c == end) return out;
    if (c != '\\' || pos >= line.size()) {
      out += c;
      continue;
    }
    const char e = line[pos++];
    switch (e) {
      case 'a':
        out += '\a';
        break;
      case 'b':
        out += '\b';
        break;
      case 'e':
        out += '\x1B';
        break;
      case 'f':
        out += '\f';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      case 'v':
        out += '\v';
        break;
      case 'x': {
        // Only hex digits are read, and at most four of them. Example: "\x41z" gives unit 0x41 and
        // stops before 'z', and "\x00411" gives 0x0041 followed by a plain '1'.
        char32_t unit = 0;
        for (int i = 0; i < 4 && pos < line.size() && isHexDigit(line[pos]); ++i)
          unit = unit * 16 + hexValue(line[pos++]);
        out += text::cp1252FromCodePoint(unit);
        break;
      }
      default:
        if (e >= '0' && e <= '7') {
          // The first digit is followed by up to two more octal digits, so "\101" gives 65.
          unsigned unit = static_cast<unsigned>(e - '0');
          for (int i = 0; i < 2 && pos < line.size() && line[pos] >= '0' && line[pos] <= '7'; ++i)
            unit = unit * 8 + static_cast<unsigned>(line[pos++] - '0');
          out += static_cast<char>(unit);
        } else {
          // Any other escaped character stands for itself, including a backslash, a quote and the
          // end character.
          out += e;
        }
    }
  }
  // Reached when the line ends before the end character, including a line whose last character is
  // a lone backslash.
  return std::nullopt;
}

// "01,02,ff" -> bytes; nothing when a pair is not hex.
std::optional<std::string> hexBytes(std::string_view list) {
  std::string out;
  std::size_t pos = 0;
  while (pos < list.size()) {
    while (pos < list.size() && (list[pos] == ' ' || list[pos] == '\t')) ++pos;
    if (pos >= list.size()) break;
    // Each byte needs exactly two hex digits, so "1,2" is refused.
    if (pos + 1 >= list.size() || !isHexDigit(list[pos]) || !isHexDigit(list[pos + 1])) return std::nullopt;
    out += static_cast<char>(hexValue(list[pos]) * 16 + hexValue(list[pos + 1]));
    pos += 2;
    while (pos < list.size() && (list[pos] == ' ' || list[pos] == '\t')) ++pos;
    // Only a comma may follow a byte. An empty list gives an empty string, and a trailing comma is
    // accepted.
    if (pos < list.size() && list[pos++] != ',') return std::nullopt;
  }
  return out;
}

// The text of a hex(1), hex(2) or hex(7) value: UTF-16 in Wine files and in Unicode exports, 8-bit
// in REGEDIT4; up to the first NUL.
std::string hexText(std::string_view bytes, Format format) {
  if (format == Format::Regedit4) return std::string(bytes.substr(0, bytes.find('\0')));
  std::u16string units;
  // Bytes pair up little-endian and an odd last byte is ignored. Example: 41 00 42 00 00 00 gives
  // the units 0x0041 and 0x0042, then stops at the zero unit.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto unit =
        static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
    if (unit == 0) break;
    units.push_back(unit);
  }
  return text::utf16ToCp1252(units);
}

std::string decode(std::string_view bytes) {
  // With a UTF-16 little-endian byte order mark, the rest is read as units and converted to
  // CP1252. A UTF-8 mark is stripped and the rest converted. Anything else is taken as already
  // 8-bit.
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
      static_cast<unsigned char>(bytes[1]) == 0xFE) {
    std::u16string units;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
      units.push_back(
          static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8));
    return text::utf16ToCp1252(units);
  }
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return text::utf8ToCp1252(bytes.substr(3));
  return std::string(bytes);
}

bool isUnder(std::string_view path, std::string_view ancestor) {
  // The match ignores case and must end on a key boundary. Example: "A\Bc" is not under "A\B"
  // because 'c' follows, while "a\b\c" is.
  return text::startsWithIgnoreCase(path, ancestor) &&
         (path.size() == ancestor.size() || path[ancestor.size()] == '\\');
}

}  // namespace

std::string normalizeKeyPath(std::string_view path) {
  std::string out;
  std::size_t pos = 0;
  // The test uses <= so the part after the last backslash is read. Empty parts from doubled,
  // leading or trailing backslashes are dropped, and only the first part may be an abbreviation.
  // Example: "\hkcu\\Software\" becomes kCurrentUser + "\Software".
  while (pos <= path.size()) {
    std::size_t end = path.find('\\', pos);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(pos, end - pos);
    if (!part.empty()) {
      if (out.empty() && text::equalsIgnoreCase(part, "HKCU")) part = Registry::kCurrentUser;
      if (out.empty() && text::equalsIgnoreCase(part, "HKLM")) part = Registry::kLocalMachine;
      if (!out.empty()) out += '\\';
      out += part;
    }
    pos = end + 1;
  }
  return out;
}

Registry::Key* Registry::keyFor(const std::string& path) {
  // The pointer points into keys_, which a later push_back may move. addText holds it only until
  // its next section line.
  if (const auto it = index_.find(path); it != index_.end()) return &keys_[it->second];
  index_.emplace(path, keys_.size());
  keys_.push_back({path, {}});
  return &keys_.back();
}

std::string Registry::addText(std::string_view bytes, std::string_view hiveRoot, const std::vector<std::string>& keep) {
  const std::string content = decode(bytes);
  // The lines one at a time (a file of empty lines must not cost a list of them).
  std::size_t cursor = 0, number = 0;
  const auto nextLine = [&]() -> std::optional<std::string_view> {
    if (cursor >= content.size()) return std::nullopt;
    std::size_t end = content.find('\n', cursor);
    if (end == std::string::npos) end = content.size();
    std::string_view line = std::string_view(content).substr(cursor, end - cursor);
    // The CR is removed so that CR LF files read the same as LF files.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    cursor = end + 1;
    ++number;
    return line;
  };
  const auto header = nextLine();
  Format format;
  if (!header) return std::string(texts::kRegistryNotRegistry);
  // The format is chosen by the header alone. An empty file or any other first line returns the
  // not-a-registry text with nothing added.
  if (header->substr(0, 21) == "WINE REGISTRY Version")
    format = Format::Wine;
  else if (*header == "REGEDIT4")
    format = Format::Regedit4;
  else if (header->substr(0, 31) == "Windows Registry Editor Version")
    format = Format::Regedit5;
  else
    return std::string(texts::kRegistryNotRegistry);

  std::vector<std::string> kept;
  for (const auto& k : keep) kept.push_back(normalizeKeyPath(k));
  Key* key = nullptr;
  std::size_t bad = 0, firstBad = 0;
  // Bad lines are counted and never end the parse. Only the line number of the first one is kept
  // for the report.
  const auto badLine = [&](std::size_t at) {
    if (bad++ == 0) firstBad = at;
  };
  while (const auto next = nextLine()) {
    const std::string_view line = *next;
    const std::size_t lineNumber = number;
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == ';') {
      // Comment lines are skipped, except Wine's marker naming the user key. The rest of that line
      // goes into userSid_, and the last such line wins.
      constexpr std::string_view kRelative = ";; All keys relative to \\\\User\\\\";
      if (line.substr(0, kRelative.size()) == kRelative) userSid_ = std::string(line.substr(kRelative.size()));
      continue;
    }
    if (line[0] == '[') {
      // key is cleared first, so values after an unwanted or malformed section are still parsed
      // but not stored.
      key = nullptr;
      std::string name;
      if (format == Format::Wine) {
        std::size_t pos = 1;
        const auto unescaped = unescape(line, pos, ']');
        if (!unescaped) {
          badLine(lineNumber);
          continue;
        }
        // Wine key names are relative, so the caller's hive root goes in front of them.
        name = std::string(hiveRoot) + '\\' + *unescaped;
      } else {
        const std::size_t close = line.rfind(']');
        if (close == std::string_view::npos) {
          badLine(lineNumber);
          continue;
        }
        // In editor exports "[-...]" removes a key. It is skipped with key still null, so the
        // values that follow it are dropped.
        if (line[1] == '-') continue;  // a deleted key
        // In editor exports the name runs up to the last ']' on the line.
        name = std::string(line.substr(1, close - 1));
      }
      name = normalizeKeyPath(name);
      // An empty keep list keeps every key.
      bool wanted = kept.empty();
      for (const auto& k : kept) wanted = wanted || isUnder(name, k);
      if (wanted) key = keyFor(name);
      continue;
    }
    // A value: @ or "name", '=', then the data; hex data may go on over lines ending in '\'.
    std::string joined(line);
    // Each continuation line is trimmed and takes the place of the backslash. At end of file the
    // backslash stays, and bad lines are reported with the number of the first line of the value.
    while (joined.back() == '\\') {
      const auto more = nextLine();
      if (!more) break;
      joined.pop_back();
      joined += text::trim(*more);
    }
    std::size_t pos = 0;
    std::string name;
    // '@' is the default value and is stored with an empty name.
    if (joined[0] == '@') {
      pos = 1;
    } else if (joined[0] == '"') {
      pos = 1;
      const auto unescaped = unescape(joined, pos, '"');
      if (!unescaped) {
        badLine(lineNumber);
        continue;
      }
      name = *unescaped;
    } else {
      badLine(lineNumber);
      continue;
    }
    if (pos >= joined.size() || joined[pos] != '=') {
      badLine(lineNumber);
      continue;
    }
    const std::string_view data = std::string_view(joined).substr(pos + 1);
    std::optional<std::string> valueText;
    bool understood = true;
    const auto quoted = [&](std::size_t from) {
      std::size_t at = from;
      return unescape(data, at, '"');
    };
    // Data of "-" deletes the value: the erase below runs and nothing is pushed.
    if (data == "-") {
      valueText.reset();
    } else if (!data.empty() && data[0] == '"') {
      valueText = quoted(1);
      understood = valueText.has_value();
    } else if (data.substr(0, 5) == "str:\"" || data.substr(0, 8) == "str(2):\"" || data.substr(0, 8) == "str(7):\"") {
      valueText = quoted(data.find('"') + 1);
      understood = valueText.has_value();
    } else if (data.substr(0, 6) == "dword:") {
      // Example: "dword:0000001f" gives "31". An empty digit string, more than eight digits or a
      // non-hex character is not understood.
      const std::string_view digits = data.substr(6);
      std::uint32_t number32 = 0;
      understood = !digits.empty() && digits.size() <= 8;
      for (const char c : digits) {
        understood = understood && isHexDigit(c);
        if (isHexDigit(c)) number32 = number32 * 16 + hexValue(c);
      }
      if (understood) valueText = std::to_string(number32);
    } else if (data.substr(0, 3) == "hex") {
      const std::size_t colon = data.find(':');
      const std::string_view kind = data.substr(0, colon == std::string_view::npos ? data.size() : colon);
      understood = colon != std::string_view::npos;
      // Other hex kinds are accepted but give no text, so their names are stored with an empty
      // optional.
      if (understood && (kind == "hex(1)" || kind == "hex(2)" || kind == "hex(7)")) {
        const auto raw = hexBytes(data.substr(colon + 1));
        understood = raw.has_value();
        if (raw) valueText = hexText(*raw, format);
      }
    } else {
      understood = false;
    }
    if (!understood) {
      badLine(lineNumber);
      continue;
    }
    // Values of unwanted keys are still checked, so their bad lines count in the report too.
    if (!key) continue;
    auto& values = key->values;
    // A later line replaces an earlier value of the same name (ignoring case), and the replacement
    // moves to the end of the list.
    std::erase_if(values, [&](const Value& v) { return text::equalsIgnoreCase(v.name, name); });
    if (data != "-") values.push_back({std::move(name), std::move(valueText)});
  }
  if (bad == 0) return {};
  return std::to_string(bad) + std::string(texts::kRegistryBadLines) + std::to_string(firstBad);
}

bool Registry::hasKey(std::string_view key) const {
  const std::string path = normalizeKeyPath(key);
  // A path with no section of its own still counts when a stored key lies below it, since a
  // section can name a deep key without naming its parents.
  if (index_.count(path)) return true;
  for (const auto& k : keys_)
    if (isUnder(k.path, path)) return true;
  return false;
}

std::optional<std::string> Registry::value(std::string_view key, std::string_view name) const {
  const auto it = index_.find(normalizeKeyPath(key));
  if (it == index_.end()) return std::nullopt;
  // Gives nothing for an unknown key or name, and also for a value stored without text.
  for (const auto& v : keys_[it->second].values)
    if (text::equalsIgnoreCase(v.name, name)) return v.text;
  return std::nullopt;
}

std::vector<std::string> Registry::subkeys(std::string_view key) const {
  const std::string path = normalizeKeyPath(key);
  std::vector<std::string> names;
  std::unordered_set<std::string_view, text::CaseInsensitiveHash, text::CaseInsensitiveEqual> known;
  for (const auto& k : keys_) {
    // Children come from every key below the path, however deep, so a parent known only through
    // its grandchildren still appears. Duplicates are dropped ignoring case, and the first
    // spelling in keys_ order is kept.
    if (k.path.size() <= path.size() + 1 || !isUnder(k.path, path)) continue;
    const std::string_view rest = std::string_view(k.path).substr(path.size() + 1);
    const std::string_view child = rest.substr(0, rest.find('\\'));
    if (known.insert(child).second) names.emplace_back(child);
  }
  return names;
}

}  // namespace plumeroc::importers
