/*
 * Prefills a reply from the answered message's stored header. Its From text becomes "A". For a
 * reply to all, the To mailboxes and the decoded Cc mailboxes are added, leaving out the sender
 * and the user's own addresses.
 */
#include "compose/reply_prefill.h"

#include <algorithm>

#include "compose/compose_texts.h"
#include "compose/recipients.h"
#include "engine/outbox_item.h"
#include "mail/encoded_words.h"
#include "platform/file_io.h"
#include "store/component_files.h"
#include "store/header_block.h"
#include "text/case.h"

namespace plumeroc::compose {
namespace {

bool isOwnAddress(const config::Configuration& config, std::string_view address) {
  // Addresses are compared ignoring case, against the SMTP address and against the address of each
  // identity line.
  if (text::equalsIgnoreCase(address, config.settings.smtpEmail)) return true;
  return std::any_of(config.identities.begin(), config.identities.end(), [&](const std::string& identity) {
    return text::equalsIgnoreCase(store::addressOf(identity), address);
  });
}

// The mailboxes of a decoded list that are not the user's, as one comma-separated text.
std::string othersOf(std::string_view list, std::string_view except, const config::Configuration& config) {
  std::string out;
  std::string current;
  bool quoted = false;
  int angle = 0;
  // Keeps a trimmed mailbox only when an address can be taken from it and that address is neither
  // the user's nor the sender's; kept mailboxes are joined with ", ".
  const auto flush = [&] {
    const std::string_view mailbox = text::trim(current);
    const std::string address = store::addressOf(mailbox);
    if (!address.empty() && !isOwnAddress(config, address) && !text::equalsIgnoreCase(address, except))
      appendRecipient(out, mailbox);
    current.clear();
  };
  for (const char c : list) {
    if (c == '"') quoted = !quoted;
    if (!quoted && c == '<') ++angle;
    if (!quoted && c == '>' && angle > 0) --angle;
    // Both ',' and ';' separate mailboxes here, but only outside quotes and angle brackets.
    if ((c == ',' || c == ';') && !quoted && angle == 0) {
      flush();
      continue;
    }
    current += c;
  }
  // The last mailbox has no separator after it, so it is flushed here.
  flush();
  return out;
}

}  // namespace

std::optional<ReplyFields> replyFields(std::string_view answeredBase, bool toAll, const config::Configuration& config) {
  const auto header = store::readHeaderFile(answeredBase);
  if (!header) return std::nullopt;
  ReplyFields fields;
  fields.to = header->from;
  fields.subject = std::string(texts::kReplySubjectPrefix) + header->subject;
  if (toAll) {
    const std::string others = othersOf(header->to, header->fromAddress, config);
    // The others go after the sender with ", "; when every recipient was the user or the sender,
    // "A" stays as the From text alone.
    if (!others.empty()) appendRecipient(fields.to, others);
    if (const auto* cc = header->field("Cc")) fields.cc = othersOf(mail::decodeEncodedWords(*cc), header->fromAddress, config);
  }
  return fields;
}

}  // namespace plumeroc::compose
