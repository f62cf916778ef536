#pragma once
// What a compose window opened to answer a stored message shows first.
#include <optional>
#include <string>
#include <string_view>

#include "config/configuration.h"

namespace plumeroc::compose {

struct ReplyFields {
  std::string to;       // the answered message's whole From text
  std::string cc;
  std::string subject;  // "Réponse à : " + its subject
};

// From the header block of B + ".mail"; nothing when it cannot be read (the window then stays
// empty). toAll also answers the message's other recipients: its To entries join "A" and its Cc
// becomes "CC", each without the user's own identities.
std::optional<ReplyFields> replyFields(std::string_view answeredBase, bool toAll, const config::Configuration& config);

}  // namespace plumeroc::compose
