#pragma once
// The outbox as the reading window uses it: the read notification it queues and the body of an
// outbox item it shows.
#include "reading/message_hooks.h"

namespace plumeroc::compose {

class OutboxWriter : public reading::Outbox {
 public:
  void queue(std::string_view dataDir, std::string_view baseName, const reading::OutgoingMessage& message) override;
  std::optional<std::vector<std::string>> textParts(std::string_view mailText) override;
};

}  // namespace plumeroc::compose
