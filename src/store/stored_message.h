#pragma once
// A stored message as the program knows it without opening its container: what the message
// writer produces, the message catalogue holds and the lists show. Its identity is the path of
// its container; database.OVT keeps it as one line (DatabaseRecord is that line's codec).
#include <chrono>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "store/database_line.h"

namespace plumeroc::store {

// When a message was sent: the wall-clock time of its Date field in the time zone of the machine
// that stored it, which is what the lists show and database.OVT writes ("dd/mm/yyyy hh:mm:ss").
using MessageTime = std::chrono::local_seconds;

// Whether the sender may still get a read notification.
enum class NotificationState : std::uint8_t {
  Pending,  // "00": none sent yet
  Sent,     // "10": sent at the first opening
  Never,    // "11": never for this message (the program's own sent copies)
};

// The state a line's two characters stand for: "00" Pending, "10" Sent, anything else Never (no
// notification is sent for it).
NotificationState notificationStateOf(std::string_view text);
// The two characters a line holds for a state.
std::string_view notificationStateText(NotificationState state);

struct StoredMessage {
  std::string path;    // the container, B + ".pvlx": the identity, compared without regard to case
  std::string origin;  // the account folder that stored it, or one of the origin words
  std::optional<MessageTime> date;  // none when the message had no readable date
  // The first character of the message's priority: '1' highest .. '5' lowest, or whatever its
  // X-Priority field started with; 0 when its line holds none.
  char priority = '3';
  bool read = false;
  bool hasAttachments = false;
  NotificationState notification = NotificationState::Pending;
  std::string sender;      // From text
  std::string recipients;  // To addresses, comma-separated
  std::string subject;
  std::string identifier;  // of its info file; "DANGER" marks a line that did not decode

  bool operator==(const StoredMessage&) const = default;
};

// The local wall-clock time of a moment.
MessageTime localMessageTime(std::time_t when);
// "dd/mm/yyyy hh:mm:ss", the program's date text (platform::dateText of the same moment).
std::string messageDateText(MessageTime time);
// "" for a message without a date.
std::string messageDateText(const std::optional<MessageTime>& time);
// The time of a "dd/mm/yyyy hh:mm:ss" text; nothing when the text is not exactly one.
std::optional<MessageTime> parseMessageDateText(std::string_view text);

// The typed message of a database line's record. A record keeps every byte of its line; the
// message keeps what the program reads in it: the read and attachment flags are "1" or not, a
// date text that is not one reads as no date.
StoredMessage storedMessageOf(DatabaseRecord record);
// The same read straight from a line (storedMessageOf(decodeDatabaseLine(line)), without the
// record's copies). A caller that holds the message's path already (a list being filled, which
// has it from the folder) leaves the line's copy out.
enum class LinePath { Copied, Left };
StoredMessage storedMessageOfLine(std::string_view line, LinePath path = LinePath::Copied);
// The record of a message, for its database line.
DatabaseRecord databaseRecordOf(const StoredMessage& message);

}  // namespace plumeroc::store
