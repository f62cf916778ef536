/*
 * Implements the reading window's outbox hook. queue turns an outgoing message into an outbox item
 * with CRLF line endings in its part texts, the current time, a random MIME boundary number and an
 * empty attachment pack. textParts parses an item's mail text back into the texts of its parts.
 */
#include "compose/outbox_writer.h"

#include <random>

#include "compose/compose_html.h"
#include "compose/recipients.h"
#include "engine/outbox_item.h"
#include "store/attachment_pack.h"

namespace plumeroc::compose {

void OutboxWriter::queue(std::string_view dataDir, std::string_view baseName, const reading::OutgoingMessage& message) {
  engine::OutboxMessage outgoing;
  outgoing.from = headerMailboxList(message.from);
  outgoing.to = headerMailboxList(message.to);
  outgoing.subject = message.subject;
  outgoing.threading = message.threading;
  for (const auto& part : message.parts) outgoing.parts.push_back({part.contentType, crLfLines(part.text)});
  const std::time_t now = std::time(nullptr);
  // The number is reduced below 1000000000, the same range the other writers pass for the
  // boundary.
  const unsigned random = static_cast<unsigned>(std::random_device{}() % 1000000000u);
  engine::writeOutboxItem(dataDir, baseName, engine::formatOutboxMail(outgoing, engine::mimeBoundary(random), now),
                          store::kEmptyPack);
}

std::optional<std::vector<std::string>> OutboxWriter::textParts(std::string_view mailText) {
  auto loaded = engine::parseOutboxMail(mailText);
  // A mail text that cannot be parsed gives nullopt rather than an empty list; the part texts are
  // moved out of the parsed result.
  if (!loaded) return std::nullopt;
  std::vector<std::string> parts;
  parts.reserve(loaded->parts.size());
  for (auto& part : loaded->parts) parts.push_back(std::move(part.text));
  return parts;
}

}  // namespace plumeroc::compose
