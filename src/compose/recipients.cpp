/*
 * Builds and reshapes recipient text for the compose window: completion lines and group lists from
 * the address book, the "A" field resolved against it, and a header form of a mailbox list. The
 * header form goes through splitMailboxes and headerMailbox, and changes only lists holding a byte
 * of 0x80 or above.
 */
#include "compose/recipients.h"

#include <algorithm>

#include "mail/encoded_words.h"
#include "text/case.h"

namespace plumeroc::compose {
namespace {

bool isPlainAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The mailboxes of a list, split at the commas outside quotes and angle brackets; each piece
// keeps its blanks.
std::vector<std::string> splitMailboxes(std::string_view list) {
  // Starts with one empty piece, so an empty list yields one empty mailbox and a trailing comma
  // yields an empty last one.
  std::vector<std::string> out(1);
  bool quoted = false;
  int angle = 0;
  for (const char c : list) {
    // A quote toggles, and brackets count only outside quotes, so "Doe, J" <a@b>, c@d splits into
    // two pieces, the second being " c@d" with its blank.
    if (c == '"') quoted = !quoted;
    if (!quoted && c == '<') ++angle;
    if (!quoted && c == '>' && angle > 0) --angle;
    if (c == ',' && !quoted && angle == 0) {
      out.emplace_back();
      continue;
    }
    out.back() += c;
  }
  return out;
}

std::string headerMailbox(std::string_view mailbox) {
  if (isPlainAscii(mailbox)) return std::string(mailbox);
  // The last '<' starts the address; what comes before it is the name, which is trimmed and
  // unquoted before encoding.
  const std::size_t open = mailbox.rfind('<');
  if (open == std::string_view::npos) return std::string(mailbox);  // no name to encode
  std::string_view name = text::trim(mailbox.substr(0, open));
  if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
  const std::string_view address = mailbox.substr(open);
  // The leading blanks are put back in front, so a rejoined list keeps its spacing after each
  // comma.
  const std::size_t lead = mailbox.find_first_not_of(" \t");
  const std::string blanks(mailbox.substr(0, lead == std::string_view::npos ? 0 : lead));
  if (name.empty()) return blanks + std::string(address);
  return blanks + mail::encodeEncodedWords(name) + " " + std::string(address);
}

}  // namespace

std::string contactLine(const contacts::Contact& contact) {
  return "\"" + contact.name + "\" <" + contact.email + ">";
}

std::vector<std::string> contactLines(const contacts::ContactBook& book) {
  std::vector<std::string> lines;
  lines.reserve(book.size());
  for (const auto& contact : book.contacts()) lines.push_back(contactLine(contact));
  return lines;
}

std::string groupRecipients(const contacts::ContactBook& book, std::string_view group) {
  std::string out;
  const std::string_view wanted = text::trim(group);
  // There is no blank between the closing quote and '<', and each entry ends with a comma, so two
  // contacts give "\"A\"<a@x>,\"B\"<b@x>,".
  for (const auto& contact : book.contacts())
    if (text::trim(contact.group) == wanted) out += "\"" + contact.name + "\"<" + contact.email + ">,";
  return out;
}

void appendRecipient(std::string& field, std::string_view entry) {
  if (!field.empty()) field += ", ";
  field += entry;
}

std::string normaliseRecipients(std::string_view typed, const contacts::ContactBook& book) {
  std::string to(typed);
  std::replace(to.begin(), to.end(), ';', ',');
  if (to.find(',') == std::string::npos && to.find('@') == std::string::npos) to = book.resolveRecipient(text::trim(to));
  std::string out;
  std::size_t start = 0;
  while (true) {
    // For example, "Jean; a@b" becomes "Jean, a@b": the piece "Jean" is trimmed and resolved, "
    // a@b" keeps its blank, and they are rejoined with a bare comma. A whole-text resolution from
    // above also goes through this loop.
    const std::size_t comma = to.find(',', start);
    const std::string_view piece = std::string_view(to).substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    out += piece.find('@') == std::string_view::npos ? book.resolveRecipient(text::trim(piece)) : std::string(piece);
    if (comma == std::string::npos) break;
    out += ',';
    start = comma + 1;
  }
  return out;
}

std::string headerMailboxList(std::string_view list) {
  if (isPlainAscii(list)) return std::string(list);
  std::string out;
  bool first = true;
  for (const auto& mailbox : splitMailboxes(list)) {
    if (!first) out += ',';
    first = false;
    out += headerMailbox(mailbox);
  }
  return out;
}

}  // namespace plumeroc::compose
