/*
 * Checks the one-line text form of a message database record and its decoder. As the first test
 * shows, the read flag and the fixed-width date come first. Each variable field follows as a
 * four-character right-aligned length and its bytes, and priority and notification close the line
 * unprefixed. Decoding survives over-long fields, line breaks, short dates and damaged tails. A
 * line it cannot read gets the identifier DANGER but keeps the fields read so far.
 */
#include "store/database_line.h"

#include <gtest/gtest.h>

namespace plumeroc::store {
namespace {

DatabaseRecord sample() {
  DatabaseRecord r;
  r.readFlag = "0";
  r.identifier = "4711";
  r.date = "09/12/2026 14:05:09";
  r.sender = "Alice <alice@example.org>";
  r.recipients = "bob@example.org";
  r.subject = "Caf\xE9 cr\xE8mes!";  // 12 characters
  r.path = "/data/popRexampleRorgbob/09\xB0""12\xB0""2026 14\xB0""05\xB0""095230.pvlx";
  r.origin = "popRexampleRorgbob";
  r.attachments = "1";
  r.priority = "2";
  r.notification = "10";
  return r;
}

void expectSame(const DatabaseRecord& a, const DatabaseRecord& b) {
  EXPECT_EQ(a.readFlag, b.readFlag);
  EXPECT_EQ(a.identifier, b.identifier);
  EXPECT_EQ(a.date, b.date);
  EXPECT_EQ(a.sender, b.sender);
  EXPECT_EQ(a.recipients, b.recipients);
  EXPECT_EQ(a.subject, b.subject);
  EXPECT_EQ(a.path, b.path);
  EXPECT_EQ(a.origin, b.origin);
  EXPECT_EQ(a.attachments, b.attachments);
  EXPECT_EQ(a.priority, b.priority);
  EXPECT_EQ(a.notification, b.notification);
}

TEST(DatabaseLine, EncodesFieldsWithFourCharacterLengths) {
  const DatabaseRecord r = sample();
  // The lengths are 4, 25, 15, 12, 53 and 18. The attachments field follows with length 1 and
  // value 1, then priority 2 and notification 10 unprefixed.
  EXPECT_EQ(encodeDatabaseLine(r), "009/12/2026 14:05:09   44711  25Alice <alice@example.org>  15bob@example.org"
                                "  12Caf\xE9 cr\xE8mes!  53" + r.path + "  18popRexampleRorgbob   11210");
  expectSame(decodeDatabaseLine(encodeDatabaseLine(r)), r);
}

TEST(DatabaseLine, AFieldLongerThan9999CharactersIsCutRatherThanCorruptingTheLine) {
  DatabaseRecord r = sample();
  r.subject = std::string(12000, 's');
  // 12000 characters cannot fit a four-digit length, so the field is cut to 9999 and the fields
  // after it still decode.
  const DatabaseRecord back = decodeDatabaseLine(encodeDatabaseLine(r));
  EXPECT_EQ(back.subject, std::string(9999, 's'));
  EXPECT_EQ(back.path, r.path);
  EXPECT_EQ(back.notification, "10");
}

TEST(DatabaseLine, EncodingKeepsTheLineOneLineAndItsWidthsFixed) {
  DatabaseRecord r = sample();
  // Each of CR and LF becomes one blank, which is why the subject comes back with two blanks.
  r.subject = "two\r\nlines";
  r.date = "9/12/26 14:05";  // short: padded to 19
  r.priority = "";
  r.notification = "1";
  const std::string line = encodeDatabaseLine(r);
  EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);
  const DatabaseRecord back = decodeDatabaseLine(line);
  EXPECT_EQ(back.subject, "two  lines");
  EXPECT_EQ(back.date, "9/12/26 14:05");
  // An empty priority comes back as 3, and a one-character notification comes back as 10.
  EXPECT_EQ(back.priority, "3");
  EXPECT_EQ(back.notification, "10");
  EXPECT_EQ(back.path, r.path);
}

TEST(DatabaseLine, ARestThatCannotBeSplitGivesNotification11) {
  // Dropping the last three characters removes priority and notification; each rest is then tried
  // in their place.
  const std::string line = encodeDatabaseLine(sample());
  const std::string withoutRest = line.substr(0, line.size() - 3);
  // None of these rests splits into a priority and a two-character notification. The fields before
  // the rest still decode, and notification reads 11.
  for (const std::string& rest : {std::string(""), std::string("2"), std::string("21"), std::string(" 2 ")}) {
    const DatabaseRecord r = decodeDatabaseLine(withoutRest + rest);
    EXPECT_EQ(r.identifier, "4711") << rest;
    EXPECT_EQ(r.notification, "11") << rest;
  }
  // Blanks around the two parts are accepted, giving priority 2 and notification 10.
  EXPECT_EQ(decodeDatabaseLine(withoutRest + " 2 10 ").notification, "10");
  EXPECT_EQ(decodeDatabaseLine(withoutRest + " 2 10 ").priority, "2");
}

TEST(DatabaseLine, ALineThatFailsIsMarkedDangerAndKeepsWhatWasRead) {
  const DatabaseRecord good = sample();
  const std::string line = encodeDatabaseLine(good);
  const std::size_t pathStart = line.find(good.path);
  const std::size_t originStart = line.find("  18popR");
  struct Case {
    std::string line;
    std::string path;  // what the path field holds after decoding
  };
  // Each cut keeps the fields before it. The path holds what was read of it, or all of it when the
  // cut falls later, in the origin.
  const Case cases[] = {
      {"", ""},
      {"009/12/2026", ""},                                        // cut in the date
      {line.substr(0, 22), ""},                                   // cut in a length
      {line.substr(0, pathStart + 10), good.path.substr(0, 10)},  // cut in the middle of the path
      {line.substr(0, originStart + 8), good.path},               // cut in the middle of the origin
      {line.substr(0, 20) + "  x4" + line.substr(24), ""},        // a length is no number
  };
  for (const auto& c : cases) {
    const DatabaseRecord r = decodeDatabaseLine(c.line);
    EXPECT_EQ(r.identifier, "DANGER") << c.line;
    EXPECT_EQ(r.path, c.path) << c.line;
    // The span points into the line itself and matches the decoded path even on a damaged line.
    const FieldSpan span = databaseLinePathSpan(c.line);
    EXPECT_EQ(c.line.substr(span.offset, span.size), c.path);
  }
}

}  // namespace
}  // namespace plumeroc::store
