#pragma once
// The read notification: the first time a message of a customer-service account is opened, its
// sender gets a message saying it was read, tagged with the message's identifier; the catalogue
// records it (Sent) so that it is sent once.
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "app/message_catalog.h"
#include "config/configuration.h"
#include "reading/message_hooks.h"
#include "store/header_block.h"
#include "store/store_layout.h"

namespace plumeroc::reading {

// Whether opening the stored message B sends one: "Utiliser les ID Messages" and "Notification de
// lecture du message" on, the catalogue's notification state of B + ".pvlx" Pending, and the
// folder holding B the folder of an account of the customer service.
bool wantsReadNotification(const config::Configuration& config, const app::MessageCatalog& catalog,
                           std::string_view basePath);

// The notification for the read message: from the preferred sending identity (the default one of
// the SMTP settings when the list is empty), to the message's sender, subject "[ID=" + identifier
// + "] Notification de lecture pour " + sender, two parts holding the read text with its
// variables replaced, both HTML when "Utiliser du HTML dans les notifications" is on.
OutgoingMessage readNotificationMessage(const config::Configuration& config, const store::ParsedHeader& header,
                                        std::string_view identifier, std::time_t now);

// "REPAUTOMATIQUE " + a number from 0 to 7999, drawn again while the outbox holds an item of that
// name (a pending notification is never overwritten); nothing when all are taken.
std::optional<std::string> notificationBaseName(std::string_view dataDir, const store::RandomSource& random);

}  // namespace plumeroc::reading
