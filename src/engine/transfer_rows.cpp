/*
 * Turns what a server sent into plain values for the core's lists: a header's facts, the key of a
 * message left on the server, the transfer labels and a time of day. The keep key is built from
 * the date text, subject and size, so it depends on readHeaderFacts giving the same facts each
 * time.
 */
#include "engine/transfer_rows.h"

#include <cstdio>

#include "engine/engine_texts.h"
#include "platform/date_text.h"
#include "store/header_block.h"
#include "store/left_on_server.h"

namespace plumeroc::engine {

HeaderFacts readHeaderFacts(const net::MessageLines& lines, bool fetched, std::time_t now) {
  HeaderFacts facts;
  // A header that was not fetched is never parsed.
  const auto parsed = fetched ? store::parseHeaderBlock(lines.joined()) : std::nullopt;
  if (!parsed) {
    facts.readable = false;
    facts.from = facts.fromAddress = facts.to = std::string(texts::kPlaceholderAddress);
    facts.subject = std::string(texts::kBadlyCodedSubject);
    facts.date = now;
  } else {
    facts.from = parsed->from;
    facts.fromAddress = parsed->fromAddress;
    facts.to = parsed->to;
    facts.subject = parsed->subject;
    facts.date = parsed->date.value_or(0);
    facts.priority = parsed->priority;
  }
  facts.dateText = platform::dateText(facts.date);
  return facts;
}

std::string keepKey(const HeaderFacts& facts, std::uint64_t size) {
  return store::leftOnServerKey(facts.dateText, facts.subject, size);
}

TransferProgress transferProgress(std::uint64_t received, std::uint64_t size, std::uint64_t elapsedMs) {
  TransferProgress p;
  p.received = received;
  p.size = size;
  p.counter = std::to_string(received) + " / " + std::to_string(size);
  if (elapsedMs == 0) return p;  // nothing more while no time has passed
  // Integer division: 250000 bytes in 1000 ms gives 250.
  const std::uint64_t speed = received / elapsedMs;  // bytes per millisecond: about Ko/sec
  p.speed = std::to_string(speed) + std::string(texts::kSpeedUnit);
  // A speed of 0, with fewer bytes than milliseconds elapsed, would divide by zero below.
  if (speed == 0) {
    p.timeLeft = std::string(texts::kTransferring);
    return p;
  }
  // With 1000000 bytes, 250000 received and speed 250, (750000 / 250) / 1000 gives 3 s, shown as
  // "00:00:03". The result is 0 once received reaches or passes size.
  const std::uint64_t left = (size > received ? size - received : 0) / speed / 1000;  // seconds
  char hms[32];
  std::snprintf(hms, sizeof hms, "%02llu:%02llu:%02llu", static_cast<unsigned long long>(left / 3600),
                static_cast<unsigned long long>(left / 60 % 60), static_cast<unsigned long long>(left % 60));
  p.timeLeft = std::string(texts::kTimeLeft) + hms;
  return p;
}

// Drops "dd/mm/yyyy " (11 characters) from the date text, leaving "hh:mm:ss".
std::string timeText(std::time_t when) { return platform::dateText(when).substr(11); }

}  // namespace plumeroc::engine
