/*
 * Tests the conversions around `StoredMessage`. These cover parsing and printing the program's
 * date text, and finding the local moment a date text names. They also cover mapping the text
 * fields of `DatabaseRecord` to typed fields (read flag, attachments, notification state,
 * priority) and back. `storedMessageOfLine` reads a database line directly and must give the same
 * message as `decodeDatabaseLine` followed by `storedMessageOf`.
 */
#include "store/stored_message.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/date_text.h"

namespace plumeroc::store {
namespace {

TEST(StoredMessageDate, ReadsAndWritesTheProgramsDateText) {
  struct Case {
    const char* text;
    bool readable;
  };
  // Only the exact form dd/mm/yyyy hh:mm:ss is read. Impossible days are rejected (29 February
  // 2026 is not a leap day, 31 April does not exist), as are hour 24, minute 60, a missing time, a
  // one-digit day, a trailing blank and empty text.
  const Case cases[] = {
      {"09/12/2026 14:05:09", true},  {"29/02/2024 00:00:00", true},  {"31/12/1999 23:59:59", true},
      {"01/01/0800 12:00:00", true},  {"29/02/2026 10:00:00", false}, {"31/04/2026 10:00:00", false},
      {"09/12/2026 24:00:00", false}, {"09/12/2026 14:60:00", false}, {"09/12/2026", false},
      {"9/12/2026 14:05:09", false},  {"09/12/2026 14:05:09 ", false}, {"", false},
  };
  for (const auto& c : cases) {
    const auto time = parseMessageDateText(c.text);
    ASSERT_EQ(time.has_value(), c.readable) << c.text;
    // Every readable text prints back exactly as it was written.
    if (time) EXPECT_EQ(messageDateText(*time), c.text);
  }
  EXPECT_EQ(messageDateText(std::nullopt), "");
}

TEST(StoredMessageDate, TheLocalTimeOfAMomentIsWhatTheDateTextSays) {
  // Summer and winter time, and the hour that happens twice when the clocks go back.
  const char* zone = std::getenv("TZ");
  const std::string saved = zone ? zone : "";
  ::setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
  ::tzset();
  // The moments are 0, one in summer time, one in winter time, two 3600 s apart in the repeated
  // hour, and one 400 days before 1970.
  for (const std::time_t when : {std::time_t{0}, std::time_t{1796821509}, std::time_t{1782900000},
                                 std::time_t{1792888200}, std::time_t{1792891800}, std::time_t{-86400 * 400}})
    EXPECT_EQ(messageDateText(localMessageTime(when)), platform::dateText(when)) << when;
  // The caller's TZ is restored, or unset if it had none, so later tests see the original zone.
  if (zone)
    ::setenv("TZ", saved.c_str(), 1);
  else
    ::unsetenv("TZ");
  ::tzset();
}

DatabaseRecord sample() {
  DatabaseRecord r;
  r.readFlag = "1";
  r.identifier = "4711";
  r.date = "09/12/2026 14:05:09";
  r.sender = "Alice <alice@example.org>";
  r.recipients = "bob@example.org";
  r.subject = "Caf\xE9";
  r.path = "/d/popRexampleRorgbob/a.pvlx";
  r.origin = "popRexampleRorgbob";
  r.attachments = "1";
  r.priority = "2";
  r.notification = "10";
  return r;
}

TEST(StoredMessage, ALineReadAndWrittenBackKeepsItsBytes) {
  // Priority texts are kept as they stand: an X-Priority field may start with anything.
  for (const char* priority : {"1", "3", "5", "U", "9"}) {
    DatabaseRecord r = sample();
    r.priority = priority;
    const std::string line = encodeDatabaseLine(r);
    const StoredMessage m = storedMessageOf(decodeDatabaseLine(line));
    EXPECT_EQ(m.priority, priority[0]);
    EXPECT_EQ(encodeDatabaseLine(databaseRecordOf(m)), line) << priority;
  }
  const StoredMessage m = storedMessageOf(sample());
  EXPECT_EQ(m.path, "/d/popRexampleRorgbob/a.pvlx");
  EXPECT_EQ(m.origin, "popRexampleRorgbob");
  EXPECT_EQ(messageDateText(m.date), "09/12/2026 14:05:09");
  EXPECT_TRUE(m.read);
  EXPECT_TRUE(m.hasAttachments);
  EXPECT_EQ(m.notification, NotificationState::Sent);
  EXPECT_EQ(m.sender, "Alice <alice@example.org>");
  EXPECT_EQ(m.recipients, "bob@example.org");
  EXPECT_EQ(m.subject, "Caf\xE9");
  EXPECT_EQ(m.identifier, "4711");
}

TEST(StoredMessage, ALineReadDirectlyGivesTheMessageOfItsRecord) {
  const std::string line = encodeDatabaseLine(sample());
  const std::size_t length = line.find("  25Alice");  // the sender's length
  const std::string lines[] = {
      line,
      line.substr(0, line.size() - 3) + " 2 10 ",      // a rest with blanks around it
      line.substr(0, line.size() - 3),                 // no rest: notification "11", no priority
      line.substr(0, length) + "	25 " + line.substr(length + 4),  // blanks and controls around a length
      line.substr(0, length) + " 2 5" + line.substr(length + 4),   // a blank inside a length: damaged
      line.substr(0, line.find("  18popR") + 8),       // cut in the origin: damaged
      line.substr(0, 12),                              // cut in the date
      "",
  };
  // For every variant, including damaged and empty lines, `storedMessageOfLine` matches
  // decode-then-convert, and `LinePath::Left` differs only by leaving the path empty.
  for (const auto& l : lines) {
    const StoredMessage expected = storedMessageOf(decodeDatabaseLine(l));
    EXPECT_EQ(storedMessageOfLine(l), expected) << l;
    StoredMessage withoutPath = expected;
    withoutPath.path.clear();
    EXPECT_EQ(storedMessageOfLine(l, LinePath::Left), withoutPath) << l;
  }
  // A blank inside a length field marks the line damaged, giving the identifier "DANGER".
  EXPECT_EQ(storedMessageOfLine(lines[4]).identifier, "DANGER");
  // Blanks and a tab around a length field still read the sender in full.
  EXPECT_EQ(storedMessageOfLine(lines[3]).sender, "Alice <alice@example.org>");
}

TEST(StoredMessage, ReadsTheFlagsAndStatesALineCanHold) {
  struct Case {
    const char* readFlag;
    const char* attachments;
    const char* notification;
    bool read;
    bool hasAttachments;
    NotificationState state;
  };
  // Only "1" means read, and only "1" means attachments. Notification "00" is pending and "10" is
  // sent, and every other text ("11", "01", empty) means none will be sent.
  const Case cases[] = {
      {"0", "0", "00", false, false, NotificationState::Pending},
      {"1", "1", "10", true, true, NotificationState::Sent},
      {"1", "0", "11", true, false, NotificationState::Never},
      // A line cut short reads without notification state: none is sent for it.
      {"", "", "", false, false, NotificationState::Never},
      {"2", "3", "01", false, false, NotificationState::Never},
  };
  for (const auto& c : cases) {
    DatabaseRecord r = sample();
    r.readFlag = c.readFlag;
    r.attachments = c.attachments;
    r.notification = c.notification;
    const StoredMessage m = storedMessageOf(r);
    EXPECT_EQ(m.read, c.read) << c.readFlag;
    EXPECT_EQ(m.hasAttachments, c.hasAttachments) << c.attachments;
    EXPECT_EQ(m.notification, c.state) << c.notification;
  }
  DatabaseRecord noPriority = sample();
  noPriority.priority = "";
  noPriority.date = "garbled";
  const StoredMessage m = storedMessageOf(noPriority);
  // An empty priority reads as '\0', and a garbled date reads as no date.
  EXPECT_EQ(m.priority, '\0');
  EXPECT_FALSE(m.date);
  // Written back as the codec writes an empty priority.
  EXPECT_EQ(databaseRecordOf(m).priority, "3");
}

TEST(StoredMessage, ANewMessagesLineIsUnreadAndWaitingForItsNotification) {
  // A message with only its path, origin, date and identifier set is written as unread, without
  // attachments, with priority "3" and with notification "00".
  StoredMessage m;
  m.path = "/d/x/a.pvlx";
  m.origin = "x";
  m.date = parseMessageDateText("01/02/2026 03:04:05");
  m.identifier = "42";
  const DatabaseRecord r = databaseRecordOf(m);
  EXPECT_EQ(r.readFlag, "0");
  EXPECT_EQ(r.attachments, "0");
  EXPECT_EQ(r.priority, "3");
  EXPECT_EQ(r.notification, "00");
  EXPECT_EQ(r.date, "01/02/2026 03:04:05");
  // Each notification state survives conversion to its text and back.
  for (const auto state : {NotificationState::Pending, NotificationState::Sent, NotificationState::Never})
    EXPECT_EQ(notificationStateOf(notificationStateText(state)), state);
}

}  // namespace
}  // namespace plumeroc::store
