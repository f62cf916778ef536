/*
 * Encodes and decodes one database line. encodeDatabaseLine writes the fixed read flag and date,
 * the seven length-prefixed fields, then priority and notification. splitDatabaseLine reads the
 * same layout back as views, and decodeDatabaseLine copies those views into a record. walkCounted
 * is the single walker of the counted fields, shared by the full split and by
 * databaseLinePathSpan, which keeps only the fifth field's span.
 */
#include "store/database_line.h"

#include "text/case.h"

namespace plumeroc::store {
namespace {

// Each counted field's length takes four characters, which is why fields are cut at
// kMaxFieldLength (9999).
constexpr std::size_t kLengthWidth = 4;
constexpr std::size_t kCountedFields = 7;
constexpr std::size_t kPathField = 4;  // among the counted fields

void appendCounted(std::string& out, std::string_view field) {
  // A 12-character subject becomes "  12" followed by its text; only the field's own characters
  // are scanned for line breaks, never its length digits.
  field = field.substr(0, kMaxFieldLength);
  const std::string digits = std::to_string(field.size());
  out.append(kLengthWidth - digits.size(), ' ');
  out += digits;
  const std::size_t start = out.size();
  out += field;
  for (std::size_t i = start; i < out.size(); ++i)
    if (out[i] == '\r' || out[i] == '\n') out[i] = ' ';
}

// Walks the counted fields of a line. `field(i, span)` gets each field read (a field cut short by
// the end of the line included); returns where the rest starts, or npos when the line failed.
template <typename OnField>
std::size_t walkCounted(std::string_view line, OnField&& field) {
  // The counted fields start after the one-character read flag and the 19-character date, at
  // offset 20.
  std::size_t pos = 1 + kDateWidth;
  if (line.size() < pos) return std::string_view::npos;
  for (std::size_t i = 0; i < kCountedFields; ++i) {
    // Fewer than four characters left for a length makes the whole line fail.
    if (line.size() - pos < kLengthWidth) return std::string_view::npos;
    // The length, blanks and control characters allowed around its digits (text::trim, written
    // out: this runs for every field of every line at start-up).
    std::size_t begin = pos, end = pos + kLengthWidth;
    while (begin < end && static_cast<unsigned char>(line[begin]) <= 0x20) ++begin;
    while (end > begin && static_cast<unsigned char>(line[end - 1]) <= 0x20) --end;
    if (begin == end) return std::string_view::npos;
    std::size_t n = 0;
    for (std::size_t at = begin; at < end; ++at) {
      if (line[at] < '0' || line[at] > '9') return std::string_view::npos;
      n = n * 10 + static_cast<std::size_t>(line[at] - '0');
    }
    pos += kLengthWidth;
    const std::size_t available = line.size() - pos;
    // The callback sees the field even when the line ends early, cut to what is there, and only
    // then does the walk fail, so a truncated last field keeps its start.
    field(i, FieldSpan{pos, n < available ? n : available});
    if (n > available) return std::string_view::npos;
    pos += n;
  }
  return pos;
}

}  // namespace

std::string encodeDatabaseLine(const DatabaseRecord& r) {
  std::string out;
  // The reserve counts the seven four-character lengths plus three characters for priority and
  // notification.
  out.reserve(1 + kDateWidth + 7 * kLengthWidth + r.identifier.size() + r.sender.size() + r.recipients.size() +
              r.subject.size() + r.path.size() + r.origin.size() + r.attachments.size() + 3);
  const std::string_view flag = text::trim(r.readFlag);
  out += flag.empty() ? '0' : flag[0];
  std::string date = r.date.substr(0, kDateWidth);
  date.resize(kDateWidth, ' ');
  for (char& c : date)
    if (c == '\r' || c == '\n') c = ' ';
  out += date;
  for (const auto* field : {&r.identifier, &r.sender, &r.recipients, &r.subject, &r.path, &r.origin, &r.attachments})
    appendCounted(out, *field);
  const std::string_view priority = text::trim(r.priority);
  out += priority.empty() || priority[0] == '\r' || priority[0] == '\n' ? '3' : priority[0];
  std::string notification(text::trim(r.notification).substr(0, 2));
  notification.resize(2, '0');
  out += notification;
  return out;
}

DatabaseLineFields splitDatabaseLine(std::string_view line) {
  DatabaseLineFields r;
  r.readFlag = line.substr(0, 1);
  if (line.size() > 1) {
    r.date = line.substr(1, kDateWidth);
    while (!r.date.empty() && r.date.back() == ' ') r.date.remove_suffix(1);
  }
  std::string_view* fields[] = {&r.identifier, &r.sender, &r.recipients, &r.subject, &r.path, &r.origin, &r.attachments};
  const std::size_t rest =
      walkCounted(line, [&](std::size_t i, FieldSpan span) { *fields[i] = line.substr(span.offset, span.size); });
  // On failure the fields read so far stay, the identifier becomes "DANGER", and priority and
  // notification stay empty.
  if (rest == std::string_view::npos) {
    r.identifier = kDangerIdentifier;
    return r;
  }
  const std::string_view tail = text::trim(line.substr(rest));
  if (!tail.empty()) r.priority = tail.substr(0, 1);
  // The notification is the tail's last two characters, and a tail shorter than three gets "11"; a
  // tail "3" gives priority "3" and notification "11".
  r.notification = tail.size() >= 3 ? tail.substr(tail.size() - 2) : std::string_view("11");
  return r;
}

DatabaseRecord decodeDatabaseLine(std::string_view line) {
  const DatabaseLineFields f = splitDatabaseLine(line);
  return DatabaseRecord{std::string(f.readFlag),   std::string(f.identifier), std::string(f.date),
                        std::string(f.sender),     std::string(f.recipients), std::string(f.subject),
                        std::string(f.path),       std::string(f.origin),     std::string(f.attachments),
                        std::string(f.priority),   std::string(f.notification)};
}

FieldSpan databaseLinePathSpan(std::string_view line) {
  FieldSpan path;
  walkCounted(line, [&](std::size_t i, FieldSpan span) {
    // A line that fails before the path field leaves the span at offset 0 and size 0, while a path
    // cut short by the line's end keeps the part that is there.
    if (i == kPathField) path = span;
  });
  return path;
}

}  // namespace plumeroc::store
