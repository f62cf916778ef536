/*
 * Builds, parses and files the messages waiting in the outbox, as CRLF text. formatOutboxMail
 * makes a multipart/alternative of windows-1252 quoted-printable text parts, closed by a lone "."
 * line. composeWithAttachments rewraps an item's header and text parts in a multipart/mixed that
 * carries base64 attachments. parseOutboxMail reads such text back: it drops the final dot and
 * collects the text parts down to a fixed nesting depth. Each item is a set of files sharing one
 * base name. The ".mail" file is written last and removed first, and listOutboxItems lists only
 * those.
 */
#include "engine/outbox_item.h"

#include <algorithm>
#include <charconv>
#include <system_error>

#include "mail/encoded_words.h"
#include "mail/text_codecs.h"
#include "platform/file_io.h"
#include "store/component_files.h"
#include "store/store_layout.h"
#include "text/case.h"

namespace plumeroc::engine {
namespace {

constexpr std::string_view kPreamble = "This is a multi-part message in MIME format\r\n";
// Deeper multiparts are not opened, and collection stops once this many parts are held, which
// bounds collectParts' recursion and output.
constexpr std::size_t kMaxDepth = 4;
constexpr std::size_t kMaxParts = 1000;

bool isMimeField(std::string_view name) {
  return text::equalsIgnoreCase(name, "Content-Type") || text::equalsIgnoreCase(name, "MIME-Version") ||
         text::equalsIgnoreCase(name, "Content-Transfer-Encoding");
}

// The value of a parameter of a header value (boundary, charset), quoted or not.
std::string parameter(std::string_view value, std::string_view name) {
  const std::string key = std::string(name) + "=";
  for (std::size_t at = text::findIgnoreCase(value, key); at != std::string::npos;
       at = text::findIgnoreCase(value, key, at + 1)) {
    // A match counts only at the start or after ";" or a blank, so `boundary=` is not found inside
    // `xboundary=`; a missing parameter gives an empty string.
    if (at > 0 && value[at - 1] != ';' && value[at - 1] != ' ' && value[at - 1] != '\t') continue;
    std::string_view rest = value.substr(at + key.size());
    if (!rest.empty() && rest.front() == '"') {
      rest.remove_prefix(1);
      return std::string(rest.substr(0, rest.find('"')));
    }
    return std::string(text::trim(rest.substr(0, rest.find_first_of("; \t"))));
  }
  return {};
}

std::vector<std::string_view> splitCrLf(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  // `<=` lets text ending in a newline, and empty text, yield a final empty line: "a\r\nb\n" gives
  // a, b and "".
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

std::string joinCrLf(const std::vector<std::string_view>& lines, std::size_t from, std::size_t to) {
  std::string out;
  for (std::size_t i = from; i < to; ++i) {
    if (i > from) out += "\r\n";
    out += lines[i];
  }
  return out;
}

// Where the body starts: after the first empty line (the whole text when there is none).
std::size_t bodyOffset(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) return text.size();
    // The \r of a CRLF is left out of the length, so "\r\n" and "\n" both count as empty: in "A:
    // b\r\n\r\nx" the second line has length 0 and the body starts at 8.
    const std::size_t length = end - start - (end > start && text[end - 1] == '\r' ? 1 : 0);
    if (length == 0) return end + 1;
    start = end + 1;
  }
  return text.size();
}

std::string decodeBody(std::string_view body, std::string_view encoding) {
  if (text::findIgnoreCase(encoding, "quoted-printable") != std::string::npos) return mail::decodeQuotedPrintable(body);
  if (text::findIgnoreCase(encoding, "base64") != std::string::npos) {
    std::string out;
    for (const auto line : splitCrLf(body)) mail::appendBase64Line(line, out);
    return out;
  }
  return std::string(body);
}

// The text parts of a MIME entity (header fields, body), nested multiparts included.
void collectParts(const std::vector<store::HeaderField>& fields, std::string_view body, std::size_t depth,
                  std::vector<OutboxPart>& parts) {
  // With no Content-Type the entity counts as text/plain; a later duplicate field overrides an
  // earlier one.
  std::string type = "text/plain", encoding;
  for (const auto& f : fields) {
    if (text::equalsIgnoreCase(f.name, "Content-Type")) type = f.value;
    if (text::equalsIgnoreCase(f.name, "Content-Transfer-Encoding")) encoding = f.value;
  }
  const std::string boundary = parameter(type, "boundary");
  // A multipart with no boundary, or at the depth limit, falls through to the media-type test
  // below, which drops it as not text.
  if (text::startsWithIgnoreCase(text::trim(type), "multipart/") && !boundary.empty() && depth < kMaxDepth) {
    const auto lines = splitCrLf(body);
    const std::string open = "--" + boundary, close = open + "--";
    std::size_t partStart = std::string::npos;
    for (std::size_t i = 0; i < lines.size() && parts.size() < kMaxParts; ++i) {
      const std::string_view line = text::trim(lines[i]);
      // Delimiters are compared after trimming; lines before the first one are skipped, since
      // partStart is still unset.
      if (line != open && line != close) continue;
      if (partStart != std::string::npos) {
        // The part spans the lines between the previous delimiter and this one. A header that does
        // not parse leaves no fields, so the part is read as text/plain.
        const std::string part = joinCrLf(lines, partStart, i);
        const std::size_t bodyAt = bodyOffset(part);
        const auto parsed = store::parseHeaderBlock(std::string_view(part).substr(0, bodyAt));
        collectParts(parsed ? parsed->fields : std::vector<store::HeaderField>{}, std::string_view(part).substr(bodyAt),
                     depth + 1, parts);
      }
      // The closing delimiter ends the scan. If a multipart is never closed, the lines after its
      // last delimiter are not collected.
      if (line == close) break;
      partStart = i + 1;
    }
    return;
  }
  // Parameters are cut at the first ";" and the type lower-cased: `Text/HTML; charset=x` is stored
  // as text/html.
  const std::string mediaType = text::toLowerCp1252(text::trim(type.substr(0, type.find(';'))));
  if (mediaType.rfind("text/", 0) != 0) return;  // not a text part
  parts.push_back({mediaType, decodeBody(body, encoding)});
}

std::string quotedName(std::string_view name) {
  std::string out;
  for (const char c : name)
    if (c != '"' && c != '\\' && c != '\r' && c != '\n') out += c;
  return "\"" + mail::encodeEncodedWords(out) + "\"";
}

std::string mediaTypeOf(std::string_view name) {
  static const std::pair<std::string_view, std::string_view> types[] = {
      {".png", "image/png"},   {".jpg", "image/jpeg"}, {".jpeg", "image/jpeg"},      {".gif", "image/gif"},
      {".bmp", "image/bmp"},   {".pdf", "application/pdf"}, {".txt", "text/plain"}, {".htm", "text/html"},
      {".html", "text/html"},  {".zip", "application/zip"},
  };
  for (const auto& [extension, type] : types)
    if (text::endsWithIgnoreCase(name, extension)) return std::string(type);
  return "application/octet-stream";
}

void appendTextParts(std::string& out, const std::vector<OutboxPart>& parts, std::string_view boundary) {
  for (const auto& part : parts) {
    out += "--" + std::string(boundary) + "\r\n";
    // Every part is labelled windows-1252 and re-encoded as quoted-printable, whatever its type;
    // with no parts only the closing delimiter is written.
    out += "Content-Type: " + part.contentType + "; charset=\"windows-1252\"\r\n";
    out += "Content-Transfer-Encoding: quoted-printable\r\n\r\n";
    out += mail::encodeQuotedPrintable(part.text);
    out += "\r\n";
  }
  out += "--" + std::string(boundary) + "--\r\n";
}

}  // namespace

std::string mimeBoundary(unsigned random) { return "=_Plumeroc_" + std::to_string(random) + "_Part"; }

std::string formatOutboxMail(const OutboxMessage& message, std::string_view boundary, std::time_t now) {
  store::HeaderBlock block;
  block.rawLines.push_back("Message-ID: " + mail::newMessageId(store::addressOf(message.from), now));
  if (!message.threading.inReplyTo.empty()) block.rawLines.push_back("In-Reply-To: " + message.threading.inReplyTo);
  block.from = message.from;
  block.subject = message.subject;
  block.to = message.to;
  if (!message.cc.empty()) block.more.push_back({"Cc", message.cc});
  block.more.push_back({"Content-Type", "multipart/alternative; boundary=\"" + std::string(boundary) + "\""});
  block.more.push_back({"MIME-Version", "1.0"});
  if (!message.threading.references.empty()) block.more.push_back({"References", message.threading.references});
  block.date = message.date;
  block.priority = message.priority;
  std::string out = store::generateHeaderBlock(block, now);
  // The preamble ends with its own CRLF, so this one leaves an empty line before the first
  // delimiter.
  out += kPreamble;
  out += "\r\n";
  appendTextParts(out, message.parts, boundary);
  // The lone dot line is what withoutFinalDot strips when parseOutboxMail reads the item back.
  out += ".\r\n";
  return out;
}

std::string withMessageId(std::string_view mailText, std::time_t now) {
  const auto header = store::parseHeaderBlock(mailText);
  if (!header || header->field("Message-ID")) return std::string(mailText);
  return "Message-ID: " + mail::newMessageId(header->fromAddress, now) + "\r\n" + std::string(mailText);
}

std::optional<LoadedOutboxMail> parseOutboxMail(std::string_view mailText) {
  auto fields = store::parseHeaderBlock(mailText);
  if (!fields) return std::nullopt;
  LoadedOutboxMail loaded;
  const std::size_t bodyStart = bodyOffset(mailText);
  loaded.header = std::string(mailText.substr(0, bodyStart));
  const std::string_view body = withoutFinalDot(mailText.substr(bodyStart));
  collectParts(fields->fields, body, 0, loaded.parts);
  loaded.fields = std::move(*fields);
  return loaded;
}

std::string_view withoutFinalDot(std::string_view mailText) {
  std::string_view t = mailText;
  while (!t.empty() && (t.back() == '\n' || t.back() == '\r')) t.remove_suffix(1);
  if (t.empty() || t.back() != '.') return mailText;
  t.remove_suffix(1);
  if (t.empty()) return t;
  if (t.back() != '\n') return mailText;  // a line that only ends with a dot
  return t;
}

void writeOutboxItem(std::string_view dataDir, std::string_view baseName, std::string_view mail,
                     std::string_view pack, const std::string* html, platform::GroupCommit* batch) {
  const std::string folder = store::messageFolder(dataDir, store::kOutboxFolder);
  if (!platform::ensureDirectory(folder))
    throw std::system_error(std::make_error_code(std::errc::permission_denied), "cannot create " + folder);
  const std::string base = folder + std::string(baseName);
  const auto write = [batch](const std::string& path, std::string_view content) {
    if (!batch) return platform::writeFileAtomically(path, content);
    platform::removeFile(path);  // a leftover of an interrupted write: there is no ".mail" yet
    batch->writeNew(path, content);
  };
  // The ".mail" is written after the pack and the display file, so any item that listOutboxItems
  // finds has had its other files written first.
  write(base + std::string(store::kPackExtension), pack);
  if (html) write(base + std::string(store::kDisplayExtension), *html);
  write(base + std::string(kOutboxMailExtension), mail);
}

void removeOutboxItem(std::string_view mailPath) {
  // A path no longer than the extension has no base name and is left alone.
  if (mailPath.size() <= kOutboxMailExtension.size()) return;
  // The ".mail" goes first, so listOutboxItems stops listing the item whatever other files remain.
  platform::removeFile(mailPath);
  const std::string base(mailPath.substr(0, mailPath.size() - kOutboxMailExtension.size()));
  for (const auto extension : {store::kPackExtension, std::string_view(".txt"), store::kDisplayExtension})
    platform::removeFile(base + std::string(extension));
}

std::vector<std::string> listOutboxItems(std::string_view dataDir) {
  const std::string folder = store::messageFolder(dataDir, store::kOutboxFolder);
  std::vector<std::string> names;
  for (auto& name : platform::listDirectory(folder))
    if (name.size() > kOutboxMailExtension.size() && text::endsWithIgnoreCase(name, kOutboxMailExtension) &&
        platform::fileExists(folder + name))
      names.push_back(std::move(name));
  std::sort(names.begin(), names.end());
  for (auto& name : names) name = folder + name;
  return names;
}

std::string composeWithAttachments(std::string_view header, const std::vector<OutboxPart>& parts,
                                   const std::vector<OutgoingAttachment>& attachments, std::string_view boundary) {
  // The item's own header lines, less its MIME fields (and their continuation lines).
  std::string out;
  bool skipping = false;
  for (const auto line : splitCrLf(header)) {
    if (line.empty()) break;
    // A continuation line is kept or dropped along with the field it continues; one that comes
    // before any field is kept.
    if (line.front() == ' ' || line.front() == '\t') {
      if (!skipping) out.append(line).append("\r\n");
      continue;
    }
    const std::size_t colon = line.find(':');
    // MIME fields are dropped because fresh ones for the multipart/mixed are written below.
    skipping = colon != std::string::npos && isMimeField(text::trim(line.substr(0, colon)));
    if (!skipping) out.append(line).append("\r\n");
  }
  // The text parts sit in a nested multipart/alternative whose boundary is the outer one plus
  // "_Alt".
  const std::string inner = std::string(boundary) + "_Alt";
  out += "MIME-Version: 1.0\r\n";
  out += "Content-Type: multipart/mixed; boundary=\"" + std::string(boundary) + "\"\r\n\r\n";
  out += kPreamble;
  out += "\r\n--" + std::string(boundary) + "\r\n";
  out += "Content-Type: multipart/alternative; boundary=\"" + inner + "\"\r\n\r\n";
  appendTextParts(out, parts, inner);
  // No blank line between a closing delimiter and the next: readers that take one for the start
  // of a further text part see none.
  for (const auto& a : attachments) {
    out += "--" + std::string(boundary) + "\r\n";
    out += "Content-Type: " + mediaTypeOf(a.name) + "; name=" + quotedName(a.name) + "\r\n";
    out += "Content-Transfer-Encoding: base64\r\n";
    out += "Content-ID: <" + a.contentId + ">\r\n";
    out += "Content-Disposition: attachment; filename=" + quotedName(a.name) + "\r\n\r\n";
    out += mail::encodeBase64(a.content);
  }
  out += "--" + std::string(boundary) + "--\r\n";
  return out;
}

std::vector<store::Attachment> packAttachments(std::string_view pack, bool& whole) {
  std::vector<store::Attachment> out;
  std::vector<std::string> seen;
  const auto add = [&](std::string name, std::string_view content) {
    // Empty names and repeated names are skipped, so the first entry with a given name is kept.
    if (name.empty() || std::find(seen.begin(), seen.end(), name) != seen.end()) return;
    seen.push_back(name);
    out.push_back({std::move(name), std::string(content)});
  };
  if (const auto entries = store::readPackDirectory(pack)) {
    whole = true;
    for (const auto& e : *entries) add(e.name, pack.substr(e.offset, e.size));
    return out;
  }
  // Damaged: the directory as far as it reads, then the contents that are there whole.
  whole = false;
  const auto count = store::packCount(pack);
  if (!count) return out;
  constexpr std::size_t entryWidth = store::kPackNameWidth + store::kPackSizeWidth;
  std::vector<std::pair<std::string, std::size_t>> directory;
  std::size_t at = store::kPackCountWidth;
  // Entries have fixed widths after the count field. Reading stops at the count, at the end of the
  // pack, or at a size field that is empty or not all digits.
  for (std::size_t i = 0; i < *count && at + entryWidth <= pack.size(); ++i, at += entryWidth) {
    const std::string_view name = text::trim(pack.substr(at, store::kPackNameWidth));
    const std::string_view sizeText = text::trim(pack.substr(at + store::kPackNameWidth, store::kPackSizeWidth));
    std::size_t size = 0;
    const auto [end, error] = std::from_chars(sizeText.data(), sizeText.data() + sizeText.size(), size);
    if (error != std::errc() || end != sizeText.data() + sizeText.size() || sizeText.empty()) break;
    directory.emplace_back(std::string(name), size);
  }
  // Contents start right after the full directory and follow its order, so they can only be placed
  // when every entry was read.
  if (directory.size() < *count) return out;  // the contents cannot be placed without the whole directory
  for (const auto& [name, size] : directory) {
    // Contents are taken in order until one would run past the end: with sizes 10 and 5 and 12
    // bytes left, only the first is kept.
    if (size > pack.size() - at) break;
    add(name, pack.substr(at, size));
    at += size;
  }
  return out;
}

std::vector<std::string> addressesOf(std::string_view list) {
  std::vector<std::string> out;
  std::string current;
  bool inQuotes = false;
  int angle = 0;
  const auto flush = [&] {
    const std::string address = store::addressOf(current);
    if (!address.empty()) out.push_back(address);
    current.clear();
  };
  // Commas and semicolons split the list only outside double quotes and angle brackets: `"Doe, J"
  // <j@x>, k@y` gives two pieces. Each piece is reduced to its address, and pieces that give none
  // are dropped.
  for (const char c : list) {
    if (c == '"') inQuotes = !inQuotes;
    if (!inQuotes && c == '<') ++angle;
    if (!inQuotes && c == '>' && angle > 0) --angle;
    if ((c == ',' || c == ';') && !inQuotes && angle == 0) {
      flush();
      continue;
    }
    current += c;
  }
  flush();
  return out;
}

}  // namespace plumeroc::engine
