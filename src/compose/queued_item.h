#pragma once
// The one way a message goes into the outbox: the compose window's queueing and the mass mailing
// both write their items through it. Only compose's own sources include it (it names the
// engine's item format).
#include <ctime>
#include <string>
#include <string_view>

#include "engine/outbox_item.h"

namespace plumeroc::compose {

// Formats the ".mail" and writes the item (pack, optional HTML copy, ".mail" last) under
// itemName, in a batch when one is given (engine::writeOutboxItem); on failure nothing of the
// item is left and std::system_error (or another std::exception) is thrown.
void writeQueuedItem(const engine::OutboxMessage& message, std::string_view dataDir, std::string_view itemName,
                     std::string_view pack, const std::string* html, unsigned boundaryNumber, std::time_t now,
                     platform::GroupCommit* batch = nullptr);

}  // namespace plumeroc::compose
