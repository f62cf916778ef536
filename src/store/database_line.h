#pragma once
// One line of database.OVT: the summary of one stored message, so that the lists need not open
// its container. Fields are concatenated without separators:
//   read flag (1), date (19), then identifier, sender, recipients, subject, path, origin and
//   attachments each as its length in 4 characters (right-aligned, blank-padded) followed by the
//   text, then priority (1) and notification (2).
#include <string>
#include <string_view>

namespace plumeroc::store {

// The record of one line, eleven text fields in record order: the codec of database.OVT, which
// keeps whatever bytes a line holds. The program works with store::StoredMessage.
struct DatabaseRecord {
  std::string readFlag = "0";       // "0" unread, "1" read
  std::string identifier;           // of the info file; "DANGER" marks a line that did not decode
  std::string date;                 // date text, 19 characters
  std::string sender;               // From text
  std::string recipients;           // To addresses, comma-separated
  std::string subject;
  std::string path;                 // container path, ".pvlx" included: the key
  std::string origin;               // account folder name, or one of the origin words
  std::string attachments = "0";    // "1" when the pack holds an attachment
  std::string priority = "3";       // "1" highest .. "5" lowest
  std::string notification = "00";  // "00" nothing sent, "10" read notification sent, "11" mailing
};

inline constexpr std::string_view kDangerIdentifier = "DANGER";
// Origin words.
inline constexpr std::string_view kOriginChanged = "Modif by change";
inline constexpr std::string_view kOriginSpam = "SPAM";
inline constexpr std::string_view kOriginArchive = "ARCHIVATE";
inline constexpr std::string_view kOriginSearch = "Add by Recherche";
inline constexpr std::string_view kOriginImport = "ADD BY Importeur";

inline constexpr std::size_t kDateWidth = 19;
inline constexpr std::size_t kMaxFieldLength = 9999;

// The line of a record. A counted field longer than 9999 characters is cut to
// 9999 (its length must fit in four digits); the date is padded or cut to 19 characters; line
// breaks inside fields become blanks (the file is one record per line); an empty read flag or
// priority is written "0" and "3", the notification as exactly two characters.
std::string encodeDatabaseLine(const DatabaseRecord& record);

// The fields of a line as decodeDatabaseLine reads them, each a view into the line (or into a
// constant): a look-up that only reads a line copies nothing it does not keep.
struct DatabaseLineFields {
  std::string_view readFlag, identifier, date, sender, recipients, subject, path, origin, attachments, priority,
      notification;
};
DatabaseLineFields splitDatabaseLine(std::string_view line);

// Decodes a line. A line whose rest cannot be split into priority and notification gets the
// notification "11"; any other failure keeps the fields read so far (a counted field cut short
// keeps what is there) and sets the identifier to "DANGER".
DatabaseRecord decodeDatabaseLine(std::string_view line);

// Where the path field of a line lies, decoding only what leads to it: what decodeDatabaseLine
// would give as path, without building the record. Used to index a whole file quickly.
struct FieldSpan {
  std::size_t offset = 0;
  std::size_t size = 0;
};
FieldSpan databaseLinePathSpan(std::string_view line);

}  // namespace plumeroc::store
