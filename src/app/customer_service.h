#pragma once
// The customer service: the accounts marked for it, their received messages not yet handled
// ("handled" is the notification state "11" of the message's line), and marking them handled.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/message_catalog.h"
#include "config/accounts.h"

namespace plumeroc::app {

struct ServiceAccount {
  std::string caption;  // "Serveur : " + server + " et nom d'utilisateur : " + user
  std::string folder;   // the account's folder name
};
// The accounts whose customer-service flag is set, in account-list order.
std::vector<ServiceAccount> serviceAccounts(const config::AccountList& accounts);

// A row of "Mails que vous devez traiter".
struct ServiceMessage {
  std::string identifier;
  std::string sender;
  std::string subject;
  std::string date;
  std::string baseName;  // the container's file name without ".pvlx"
};

// Told before each container (position from 1, count); lets a window keep answering.
using ServiceProgress = std::function<void(std::size_t position, std::size_t count)>;

// The containers of dataDir + folder, in directory order, whose line is not "handled". A
// container without a line is listed with empty fields.
std::vector<ServiceMessage> unhandledMessages(MessageCatalog& catalog, std::string_view dataDir,
                                              std::string_view folder, const ServiceProgress& progress = {});

// The container of a row: dataDir + folder + "/" + base name + ".pvlx".
std::string serviceContainerPath(std::string_view dataDir, std::string_view folder, std::string_view baseName);

// Sets the message's state to "handled"; a message without a line is passed over (false).
bool markHandled(MessageCatalog& catalog, std::string_view containerPath);

}  // namespace plumeroc::app
