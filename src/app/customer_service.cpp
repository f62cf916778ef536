/*
 * Lists the accounts flagged for customer service, the messages in an account folder still waiting
 * to be handled, and marks a message handled. unhandledMessages walks the folder's containers in
 * directory order and looks each one up in the catalogue. A message counts as handled once its
 * notification state is Never, and markHandled is what sets that state. A row keeps only the
 * container's base name, and serviceContainerPath rebuilds the full path from it for opening or
 * marking.
 */
#include "app/customer_service.h"

#include "app/customer_service_texts.h"
#include "store/component_files.h"
#include "store/store_layout.h"
#include "text/name_filters.h"

namespace plumeroc::app {

std::vector<ServiceAccount> serviceAccounts(const config::AccountList& accounts) {
  std::vector<ServiceAccount> out;
  for (const auto& account : accounts) {
    if (!account.customerService) continue;
    // The caption is the server text, the server, the user text and the user, joined with no extra
    // separator.
    out.push_back({std::string(texts::kServiceAccountServer) + account.server + std::string(texts::kServiceAccountUser) +
                       account.user,
                   text::accountFolderName(account.server, account.user)});
  }
  return out;
}

std::string serviceContainerPath(std::string_view dataDir, std::string_view folder, std::string_view baseName) {
  return store::messageFolder(dataDir, folder) + std::string(baseName) + std::string(store::kContainerExtension);
}

std::vector<ServiceMessage> unhandledMessages(MessageCatalog& catalog, std::string_view dataDir,
                                              std::string_view folder, const ServiceProgress& progress) {
  std::vector<ServiceMessage> rows;
  // A folder that is not a message-folder name returns no rows without reading the disk.
  if (!store::isMessageFolderName(folder)) return rows;
  const auto containers = store::listContainers(store::messageFolder(dataDir, folder));
  for (std::size_t i = 0; i < containers.size(); ++i) {
    // Called before each container, so the last call is (count, count) and an empty folder never
    // calls it.
    if (progress) progress(i + 1, containers.size());
    const std::string& path = containers[i];
    const std::size_t slash = path.find_last_of('/');
    // Strips the directory and the extension, relying on each listed path ending in the extension;
    // "/d/f/abc" plus the extension gives "abc", and with no slash npos + 1 wraps to 0 so the
    // whole name is kept.
    std::string base = path.substr(slash + 1, path.size() - slash - 1 - store::kContainerExtension.size());
    const auto message = catalog.find(path);
    // A container the catalogue has no line for is still listed, with only its base name, so it
    // can be opened and looked at.
    if (!message) {
      rows.push_back({{}, {}, {}, {}, std::move(base)});
      continue;
    }
    if (message->notification == store::NotificationState::Never) continue;
    rows.push_back({message->identifier, message->sender, message->subject, store::messageDateText(message->date),
                    std::move(base)});
  }
  return rows;
}

bool markHandled(MessageCatalog& catalog, std::string_view containerPath) {
  // Returns the catalogue's answer, so a container without a line yields false and nothing
  // changes.
  return catalog.setNotification(containerPath, store::NotificationState::Never);
}

}  // namespace plumeroc::app
