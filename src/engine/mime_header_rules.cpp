/*
 * Pure string helpers for single header lines, each returning a new string or nothing and keeping
 * no state between calls. Searches run on a cp1252 upper-cased copy of the line, and the positions
 * found there are used on the original line.
 */
#include "engine/mime_header_rules.h"

#include "text/case.h"

namespace plumeroc::engine {
namespace {

constexpr auto npos = std::string_view::npos;

// The text after a quote up to the closing quote (or the end of the line).
std::string_view quotedValue(std::string_view rest) {
  // The search starts at 1 to skip the opening quote; with no closing quote the value runs to the
  // end.
  const std::size_t close = rest.find('"', 1);
  return rest.substr(1, close == npos ? npos : close - 1);
}

}  // namespace

std::optional<std::string> boundaryValue(std::string_view line) {
  const std::string upper = text::toUpperCp1252(line);
  std::size_t at = upper.find("BOUNDARY=");
  std::size_t valueStart = at + 9;
  if (at == npos) {
    at = upper.find("BOUNDARY =");
    if (at == npos) return std::nullopt;
    valueStart = at + 10;
  }
  std::string_view rest = line.substr(valueStart);
  while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
  std::string_view value;
  // Example: `boundary= "a;b"` gives a;b, while unquoted `boundary=ab; x=1` gives ab.
  if (!rest.empty() && rest.front() == '"') {
    value = quotedValue(rest);
  } else {
    value = text::trim(rest.substr(0, rest.find(';')));
  }
  if (value.empty()) return std::nullopt;
  return std::string(value);
}

TransferEncoding encodingOfLine(std::string_view upperLine) {
  // Example: "7BIT" gives None, and a line naming both QUOTED-PRINTABLE and BASE64 gives Base64,
  // since that test runs last.
  TransferEncoding e = TransferEncoding::None;
  if (upperLine.find("QUOTED-PRINTABLE") != npos) e = TransferEncoding::QuotedPrintable;
  if (upperLine.find("UU") != npos) e = TransferEncoding::Uuencode;
  if (upperLine.find("BIT") != npos) e = TransferEncoding::None;
  if (upperLine.find("BASE64") != npos) e = TransferEncoding::Base64;
  return e;
}

std::string quoteDisplayPart(std::string to) {
  const std::size_t at = to.find('@');
  const std::size_t lt = to.find('<');
  const std::size_t quote = to.find('"');
  if (at == npos || lt == npos || at > lt) return to;
  if (quote != npos && quote < at) return to;
  // The quote before "<" goes in first so that its position is not shifted by the one put at the
  // start: `a@b <a@b>` becomes `"a@b "<a@b>`.
  to.insert(lt, "\"");
  to.insert(0, "\"");
  return to;
}

std::optional<std::string> partNameOf(std::string_view line) {
  const std::string upper = text::toUpperCp1252(line);
  // The quoted form is tried first, and `FILENAME=` matches too; the unquoted form keeps
  // everything to the line end, a trailing ";" included.
  if (const std::size_t at = upper.find("NAME=\""); at != npos) return std::string(quotedValue(line.substr(at + 5)));
  if (const std::size_t at = upper.find("NAME="); at != npos) return std::string(line.substr(at + 5));
  return std::nullopt;
}

std::string safeAttachmentName(std::string_view name, std::string_view fallback) {
  const std::size_t slash = name.find_last_of("/\\");
  if (slash != npos) name = name.substr(slash + 1);
  std::string out;
  out.reserve(name.size());
  for (char c : name)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) out += c;
  // Erasing one dot per pass shrinks any run of dots to one: `a...b` becomes `a..b`, then `a.b`.
  for (std::size_t dots = out.find(".."); dots != std::string::npos; dots = out.find(".."))
    out.erase(dots, 1);
  const std::string_view trimmed = text::trim(out);
  if (trimmed.empty() || trimmed == ".") return std::string(fallback);
  return std::string(trimmed);
}

std::optional<std::string> identifierTag(std::string_view subject) {
  const std::size_t at = text::findIgnoreCase(subject, "[ID=");
  if (at == npos) return std::nullopt;
  const std::size_t close = subject.find(']', at + 4);
  // The identifier is returned untrimmed: `[ID= 7]` gives " 7".
  const std::string_view id = subject.substr(at + 4, close == npos ? npos : close - at - 4);
  if (close == npos || text::trim(id).empty()) return std::nullopt;
  return std::string(id);
}

}  // namespace plumeroc::engine
