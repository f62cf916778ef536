#pragma once
// The header file of a stored message (B + ".mail"), also the header of outbox items and spam
// records: RFC 822 header lines, long lines folded with a leading blank, then one empty line and
// no body. The generator writes the program's line order; the parser reads any conformant block.
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mail/message_ids.h"

namespace plumeroc::store {

struct HeaderField {
  std::string name;
  std::string value;  // unfolded, as written (encoded words not decoded)
};

// What the generator writes. Texts are cp1252.
struct HeaderBlock {
  // The message's own raw header lines, in their order (its Message-ID, and "PASSWORD:" +
  // password for a downloaded message of a protected store; an outgoing message's Message-ID and
  // In-Reply-To; every line the server sent for a spam record).
  std::vector<std::string> rawLines;
  std::string from;     // display name and address
  std::string subject;  // written as encoded words when it is not plain ASCII
  std::string to;       // comma-separated
  // Cc, Newsgroups, Content-Type, MIME-Version, Content-Transfer-Encoding, Sender, Reply-To,
  // Organization, Disposition-Notification-To, References: those the message holds, in that order.
  std::vector<HeaderField> more;
  std::time_t date = 0;  // 0: the time of writing
  int priority = 3;      // 1 highest .. 5 lowest; 3 writes no X-Priority line
};

// The header block text. A standard field whose value is empty is left out and removes a raw
// line of the same name; one that a raw line already names takes that line's place. `now` is
// the date written when the block has none.
std::string generateHeaderBlock(const HeaderBlock& block, std::time_t now);

// What readers take from a header block.
struct ParsedHeader {
  std::vector<HeaderField> fields;  // every field in order
  std::string from;                 // decoded sender text
  std::string fromAddress;          // the address alone
  std::string to;                   // decoded recipients, the To lines joined by ", "
  std::string subject;              // decoded
  std::optional<std::time_t> date;  // nothing when missing or unreadable
  int priority = 3;                 // X-Priority 1..5, else 3
  std::string password;             // value of the PASSWORD line, trimmed

  // The date text of the date, or "" without one.
  std::string dateText() const;
  // The first field of that name (case ignored), undecoded.
  const std::string* field(std::string_view name) const;
};

// Reads the header lines up to the first empty line (or the end). CR LF, LF or CR end lines;
// lines that are neither a field nor a continuation are skipped. Nothing when the text holds
// no field at all (an empty or foreign file: every header block the program writes has a Date).
std::optional<ParsedHeader> parseHeaderBlock(std::string_view text);

// The In-Reply-To and References of a reply to the message of this header.
mail::ReplyThreading replyThreadingOf(const ParsedHeader& answered);

// The address part of a From or To entry: what stands between < and >, else the trimmed text
// when it holds an "@", else "".
std::string addressOf(std::string_view mailbox);

}  // namespace plumeroc::store
