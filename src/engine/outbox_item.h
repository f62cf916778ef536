#pragma once
// An outbox item: files of one base name N in BOITEENVOI/ of the data directory.
//   N + ".mail"  the whole message to send: a header block, a blank line, a MIME body holding the
//                text parts (quoted-printable, cp1252), and a last line "."
//   N + ".pack"  the attachments, in the pack layout ("   0" for none), attached at send time
//   N + ".html"  a producer's copy of the HTML body; N + ".txt" a producer's side file (neither sent)
// An item exists once its ".mail" does.
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mail/message_ids.h"
#include "platform/group_commit.h"
#include "store/attachment_pack.h"
#include "store/header_block.h"

namespace plumeroc::engine {

inline constexpr std::string_view kOutboxMailExtension = ".mail";

struct OutboxPart {
  std::string contentType;  // "text/plain" or "text/html"
  std::string text;         // cp1252, lines ended by CR LF
};

struct OutboxMessage {
  std::string from;
  std::string to;  // comma-separated
  std::string cc;
  std::string subject;
  std::time_t date = 0;  // 0: the time of writing
  int priority = 3;      // 1 highest .. 5 lowest
  std::vector<OutboxPart> parts;
  mail::ReplyThreading threading;  // a reply's (or a notification's) In-Reply-To and References
};

// A boundary for a MIME body, from a random number.
std::string mimeBoundary(unsigned random);

// The ".mail" text of a message: its text parts as one multipart/alternative body. A new
// Message-ID and a reply's In-Reply-To come first, before From (the header block's own lines),
// References in its place among the standard fields.
std::string formatOutboxMail(const OutboxMessage& message, std::string_view boundary, std::time_t now);

// The ".mail" text with a Message-ID line put first when it has none (an item written by another
// producer or an older version): every message leaves with one.
std::string withMessageId(std::string_view mailText, std::time_t now);

// What the sending reads back from a ".mail" file.
struct LoadedOutboxMail {
  std::string header;            // the header block as written, up to and with its blank line
  store::ParsedHeader fields;
  std::vector<OutboxPart> parts;  // the text parts, decoded, in order
};
// Nothing when the text holds no header field.
std::optional<LoadedOutboxMail> parseOutboxMail(std::string_view text);

// The message without its last line "." (the SMTP client ends DATA itself).
std::string_view withoutFinalDot(std::string_view mailText);

// Writes the item under base name N: the pack first, then the ".mail", each atomically, so that
// a crash leaves no item or a whole one (a lone pack is removed by the start-up clean-up). The
// outbox folder is created when missing. Throws std::system_error.
// With a batch (many items in a row), each file is created whole under its name without waiting
// for the disk, and the batch's commit makes them durable together; a lone pack or HTML copy of
// the same name, left by an interrupted write, is removed first.
void writeOutboxItem(std::string_view dataDir, std::string_view baseName, std::string_view mail,
                     std::string_view pack, const std::string* html = nullptr, platform::GroupCommit* batch = nullptr);

// Removes the item of that ".mail" path: the ".mail" first (the item is gone at once), then its
// ".pack" and the producers' ".txt" and ".html". Missing files are passed over.
void removeOutboxItem(std::string_view mailPath);

// The ".mail" paths of the outbox, sorted by name.
std::vector<std::string> listOutboxItems(std::string_view dataDir);

// An attachment as it is sent.
struct OutgoingAttachment {
  std::string name;
  std::string content;
  std::string contentId;  // without its angle brackets
};

// The message to send when it has attachments: the item's header without its MIME fields, then
// multipart/mixed holding the text parts (as one alternative) and each attachment in base64.
std::string composeWithAttachments(std::string_view header, const std::vector<OutboxPart>& parts,
                                   const std::vector<OutgoingAttachment>& attachments, std::string_view boundary);

// The attachments of an item's pack, in pack order, the first of each name kept. A damaged pack
// gives what it holds whole before the damage, and whole is then set to false.
std::vector<store::Attachment> packAttachments(std::string_view pack, bool& whole);

// The mailbox addresses of a comma-separated list (commas inside quotes or angle brackets kept).
std::vector<std::string> addressesOf(std::string_view list);

}  // namespace plumeroc::engine
