/*
 * Turns the header lines a server sent into the facts used to list, find and key a message before
 * it is downloaded.
 */
#include "store/server_header.h"

#include "platform/date_text.h"
#include "store/header_block.h"
#include "store/store_texts.h"

namespace plumeroc::store {

ServerHeader readServerHeader(std::optional<std::string_view> headerLines, std::time_t now) {
  ServerHeader facts;
  const auto parsed = headerLines ? parseHeaderBlock(*headerLines) : std::nullopt;
  if (!parsed) {
    facts.readable = false;
    // All three address texts get the same placeholder.
    facts.from = facts.fromAddress = facts.to = std::string(kUnreadableHeaderAddress);
    facts.subject = std::string(kUnreadableHeaderSubject);
    facts.date = now;
  } else {
    facts.from = parsed->from;
    facts.fromAddress = parsed->fromAddress;
    facts.to = parsed->to;
    facts.subject = parsed->subject;
    // A missing or unreadable Date becomes 0, so its date text is the epoch's.
    facts.date = parsed->date.value_or(0);
    facts.priority = parsed->priority;
  }
  facts.dateText = platform::dateText(facts.date);
  return facts;
}

}  // namespace plumeroc::store
