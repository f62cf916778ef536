/*
 * Reads the console's urlencoded form bodies and query strings into the text the pages work with.
 * A body is either decoded whole, where each "&" becomes a CR LF so that formLines can then split
 * it into one line per field, or cut raw into fields by the fixed lengths of their names. Query
 * parameters are found by exact name and returned still encoded. The helpers share no state.
 */
#include "webconsole/form_decoder.h"

namespace plumeroc::webconsole {
namespace {

// Gives -1 for a non-hexadecimal character, which makes decodeForm drop the escape: "%4G" yields
// nothing.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string replaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    // Matches only the whole "from" text at i; a shorter tail compares unequal and is copied byte
    // by byte.
    if (text.compare(i, from.size(), from) == 0) {
      out += to;
      i += from.size();
    } else {
      out += text[i++];
    }
  }
  return out;
}

}  // namespace

std::string decodeForm(std::string_view encoded) {
  // The two exact replacements come first: "%0D%0A" stays one line break even inside other escapes.
  const std::string text = replaceAll(replaceAll(encoded, "%0D%0A", "\r\n"), "%20", " ");
  std::string out;
  out.reserve(text.size());
  // No field of a page holds a NUL, and the agenda's file ends its fields with one: a NUL, sent as
  // it is or as "%00", is dropped.
  const auto append = [&out](char c) {
    if (c != '\0') out += c;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '%') {
      // A "%" with fewer than two characters after it ends the decoding, so "ab%4" gives "ab".
      if (i + 2 >= text.size()) break;  // cut short: nothing
      const int high = hexDigit(text[i + 1]), low = hexDigit(text[i + 2]);
      // For example "%E9" gives the byte 0xE9 (14 * 16 + 9), and "%00" is dropped by append.
      if (high >= 0 && low >= 0) append(static_cast<char>(high * 16 + low));
      i += 2;
    } else if (c == '&') {
      out += "\r\n";
    } else if (c == '+') {
      out += ' ';
    } else {
      append(c);
    }
  }
  return out;
}

std::vector<std::string> positionalValues(std::string_view body, std::initializer_list<std::size_t> nameLengths) {
  std::vector<std::string> values;
  for (const std::size_t length : nameLengths) {
    // Once the body runs out, this field and each one after it are empty: for "to=x" and lengths
    // {3, 5}, the result is {"x", ""}.
    if (body.size() <= length) {
      values.emplace_back();
      body = {};
      continue;
    }
    const std::string_view rest = body.substr(length);
    const std::size_t amp = rest.find('&');
    values.emplace_back(rest.substr(0, amp));
    // For "to=abc&subj=hi" and lengths {3, 5}, the first value is "abc" and the body left is
    // "subj=hi", whose value is "hi".
    body = amp == std::string_view::npos ? std::string_view{} : rest.substr(amp + 1);
  }
  return values;
}

std::string queryValue(std::string_view query) { return decodeForm(query.size() > 4 ? query.substr(4) : std::string_view{}); }

std::string queryParameter(std::string_view query, std::string_view name) {
  while (!query.empty()) {
    const std::size_t amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    // The name must be followed by "=", so looking for "jeton" does not match "jetonx=1". The
    // first match wins.
    if (pair.size() > name.size() && pair.substr(0, name.size()) == name && pair[name.size()] == '=')
      return std::string(pair.substr(name.size() + 1));
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return {};
}

std::vector<std::string> formLines(std::string_view decoded) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < decoded.size(); ++i) {
    const char c = decoded[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(std::move(line));
      line.clear();
      if (c == '\r' && i + 1 < decoded.size() && decoded[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  // A final line break adds no empty line: "a\r\n" gives {"a"}, while "a\r\n\r\nb" gives {"a", "",
  // "b"}.
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

}  // namespace plumeroc::webconsole
