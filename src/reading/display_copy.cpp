/*
 * Prepares a message body's display copy. Image attachments are told by extension, and "cid:"
 * references are replaced in order by their names. The reading charset comes from a byte-order
 * mark, else a <meta> charset before "<body" within the first 64 KiB, else a UTF-8 check, else
 * windows-1252. Attachment names are also checked before they become file names in the attachment
 * folder.
 */
#include "reading/display_copy.h"

#include <algorithm>

#include "text/case.h"
#include "text/cp1252.h"

namespace plumeroc::reading {
namespace {

// Declarations are looked for in the head only, and never further than this.
constexpr std::size_t kDeclarationScanLimit = 64 * 1024;

bool isCharsetNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == '.' || c == ':';
}

// The charset named in one <meta ...> tag, as "charset=NAME" (either form of the tag has it).
std::string charsetInTag(std::string_view tag) {
  std::size_t at = 0;
  while ((at = text::findIgnoreCase(tag, "charset", at)) != std::string_view::npos) {
    std::size_t i = at + 7;
    // The search position moves past "charset" before any continue, so a "charset" with no '='
    // after it is skipped rather than found again.
    at = i;
    while (i < tag.size() && (tag[i] == ' ' || tag[i] == '\t')) ++i;
    if (i >= tag.size() || tag[i] != '=') continue;
    ++i;
    while (i < tag.size() && (tag[i] == ' ' || tag[i] == '\t' || tag[i] == '"' || tag[i] == '\'')) ++i;
    std::size_t end = i;
    while (end < tag.size() && isCharsetNameChar(tag[end])) ++end;
    // Example: content="text/html; charset=ISO-8859-1" gives "iso-8859-1"; spaces and quotes after
    // '=' are skipped.
    if (end > i) return text::toLowerCp1252(tag.substr(i, end - i));
  }
  return {};
}

std::string declaredCharset(std::string_view html) {
  if (html.starts_with("\xEF\xBB\xBF")) return "utf-8";
  if (html.starts_with("\xFF\xFE")) return "utf-16le";
  if (html.starts_with("\xFE\xFF")) return "utf-16be";
  std::string_view head = html.substr(0, std::min(html.size(), kDeclarationScanLimit));
  const std::size_t body = text::findIgnoreCase(head, "<body");
  // Only the text before "<body" is searched, so a charset written in the body text is not taken.
  if (body != std::string_view::npos) head = head.substr(0, body);
  std::size_t at = 0;
  while ((at = text::findIgnoreCase(head, "<meta", at)) != std::string_view::npos) {
    const std::size_t close = head.find('>', at);
    // A tag without a closing '>' runs to the end of the head.
    const std::string_view tag = head.substr(at, close == std::string_view::npos ? head.npos : close - at);
    std::string name = charsetInTag(tag);
    if (!name.empty()) return name;
    // Moving past "<meta" makes the next search start after this tag's opening.
    at += 5;
  }
  return {};
}

}  // namespace

bool isImageAttachment(std::string_view name) {
  const std::size_t dot = name.find_last_of('.');
  if (dot == std::string_view::npos) return false;
  const std::string ext = text::toUpperCp1252(name.substr(dot));
  return ext == ".GIF" || ext == ".JPG" || ext == ".PNG" || ext == ".JPEG" || ext == ".BMP";
}

std::string rewriteCidReferences(std::string_view html, const std::vector<std::string>& imageNames) {
  std::string out(html);
  std::size_t from = 0;
  for (const std::string& name : imageNames) {
    const std::size_t at = out.find("cid:", from);
    if (at == std::string::npos) break;
    // Example: src="cid:part1.abc" with the names {"pic.png"} becomes src="pic.png".
    const std::size_t quote = out.find('"', at);
    if (quote == std::string::npos) break;
    out.replace(at, quote - at, name);
    // Past the name: a name is never taken for a reference of its own.
    from = at + name.size();
  }
  return out;
}

std::string displayCharset(std::string_view html) {
  std::string declared = declaredCharset(html);
  if (!declared.empty()) return declared;
  // All-ASCII text falls through to windows-1252, in which it reads the same.
  const bool ascii = std::all_of(html.begin(), html.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (!ascii && text::isValidUtf8(html)) return "utf-8";
  return "windows-1252";
}

bool isSafeAttachmentName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

}  // namespace plumeroc::reading
