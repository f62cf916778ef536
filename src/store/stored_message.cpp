/*
 * This file converts database records and database lines into `StoredMessage` values and back.
 * Dates go to and from the fixed text "dd/mm/yyyy hh:mm:ss" in local wall-clock time, and
 * notification states go to and from two-character codes. Both directions share the same codes, so
 * a record read and written again keeps its flags.
 */
#include "store/stored_message.h"

#include <cstdio>

namespace plumeroc::store {

using namespace std::chrono;

namespace {

// The program's date text, '0' standing for a digit.
constexpr std::string_view kDateShape = "00/00/0000 00:00:00";

}  // namespace

// Any other text, including "11" and the empty string, means Never.
NotificationState notificationStateOf(std::string_view text) {
  if (text == "00") return NotificationState::Pending;
  if (text == "10") return NotificationState::Sent;
  return NotificationState::Never;
}

std::string_view notificationStateText(NotificationState state) {
  switch (state) {
    case NotificationState::Pending:
      return "00";
    case NotificationState::Sent:
      return "10";
    case NotificationState::Never:
      break;
  }
  // Never, and any value outside the enumeration, is written as "11".
  return "11";
}

MessageTime localMessageTime(std::time_t when) {
  std::tm tm{};
  localtime_r(&when, &tm);
  // The local broken-down fields are rebuilt as `local_days` with no time zone, so the date text
  // shows the wall-clock time the user saw.
  const local_days day{year{tm.tm_year + 1900} / (tm.tm_mon + 1) / tm.tm_mday};
  return day + hours{tm.tm_hour} + minutes{tm.tm_min} + seconds{tm.tm_sec};
}

std::string messageDateText(MessageTime time) {
  // `floor` rather than a plain cast keeps times before the epoch on their own day.
  const local_days day = floor<days>(time);
  const year_month_day ymd{day};
  const hh_mm_ss clock{time - day};
  const int y = static_cast<int>(ymd.year());
  const unsigned fields[] = {static_cast<unsigned>(ymd.day()), static_cast<unsigned>(ymd.month()),
                             static_cast<unsigned>(clock.hours().count()),
                             static_cast<unsigned>(clock.minutes().count()),
                             static_cast<unsigned>(clock.seconds().count())};
  // A year outside 0 to 9999 cannot fill four digits. It is printed instead, and because a
  // negative or longer year makes the text longer than the shape, `parseMessageDateText` rejects
  // it.
  if (y < 0 || y > 9999) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%02u/%02u/%04d %02u:%02u:%02u", fields[0], fields[1], y, fields[2], fields[3],
                  fields[4]);
    return buf;
  }
  // Every list row of a start-up is made through here: digits are written directly.
  std::string out(kDateShape);
  // Each field is below 100, so two digits suffice. For example, the year 2024 is written as
  // two(6, 20) and two(8, 24).
  const auto two = [&](std::size_t at, unsigned v) {
    out[at] = static_cast<char>('0' + v / 10);
    out[at + 1] = static_cast<char>('0' + v % 10);
  };
  two(0, fields[0]);
  two(3, fields[1]);
  two(6, static_cast<unsigned>(y) / 100);
  two(8, static_cast<unsigned>(y) % 100);
  two(11, fields[2]);
  two(14, fields[3]);
  two(17, fields[4]);
  return out;
}

std::string messageDateText(const std::optional<MessageTime>& time) {
  // No date gives the empty text.
  return time ? messageDateText(*time) : std::string();
}

std::optional<MessageTime> parseMessageDateText(std::string_view text) {
  if (text.size() != kDateShape.size()) return std::nullopt;
  for (std::size_t i = 0; i < kDateShape.size(); ++i)
    if (kDateShape[i] == '0' ? text[i] < '0' || text[i] > '9' : text[i] != kDateShape[i]) return std::nullopt;
  const auto number = [text](std::size_t at, std::size_t digits) {
    unsigned n = 0;
    for (const char c : text.substr(at, digits)) n = n * 10 + static_cast<unsigned>(c - '0');
    return n;
  };
  const year_month_day ymd{year{static_cast<int>(number(6, 4))}, month{number(3, 2)}, day{number(0, 2)}};
  const unsigned hh = number(11, 2), mm = number(14, 2), ss = number(17, 2);
  // `ok()` rejects impossible days such as 31/02, and the time bounds reject values like
  // "24:00:00".
  if (!ymd.ok() || hh > 23 || mm > 59 || ss > 59) return std::nullopt;
  return local_days{ymd} + hours{hh} + minutes{mm} + seconds{ss};
}

namespace {

// A record's fields are moved, a line's copied.
std::string take(std::string& field) { return std::move(field); }
// The argument type picks the overload: the `std::string` fields of a record are moved out, and
// the `string_view` fields of a line are copied.
std::string take(std::string_view field) { return std::string(field); }

template <typename Fields>
StoredMessage messageOf(Fields& r, bool withPath) {
  StoredMessage m;
  if (withPath) m.path = take(r.path);
  m.origin = take(r.origin);
  m.date = parseMessageDateText(r.date);
  // The priority is the first character, or '\0' when empty. The read and attachment flags are
  // true only for exactly "1".
  m.priority = r.priority.empty() ? '\0' : r.priority[0];
  m.read = r.readFlag == "1";
  m.hasAttachments = r.attachments == "1";
  m.notification = notificationStateOf(r.notification);
  m.sender = take(r.sender);
  m.recipients = take(r.recipients);
  m.subject = take(r.subject);
  m.identifier = take(r.identifier);
  return m;
}

}  // namespace

// The record is taken by value, so its fields are moved out of that copy.
StoredMessage storedMessageOf(DatabaseRecord r) { return messageOf(r, true); }

StoredMessage storedMessageOfLine(std::string_view line, LinePath path) {
  DatabaseLineFields fields = splitDatabaseLine(line);
  // The path is filled only when `Copied` is asked for.
  return messageOf(fields, path == LinePath::Copied);
}

DatabaseRecord databaseRecordOf(const StoredMessage& m) {
  DatabaseRecord r;
  r.readFlag = m.read ? "1" : "0";
  r.identifier = m.identifier;
  r.date = messageDateText(m.date);
  r.sender = m.sender;
  r.recipients = m.recipients;
  r.subject = m.subject;
  r.path = m.path;
  r.origin = m.origin;
  r.attachments = m.hasAttachments ? "1" : "0";
  // A '\0' priority leaves the field empty, which reads back as '\0'.
  if (m.priority != '\0') r.priority.assign(1, m.priority);
  r.notification = std::string(notificationStateText(m.notification));
  return r;
}

}  // namespace plumeroc::store
