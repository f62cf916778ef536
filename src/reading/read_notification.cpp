/*
 * Builds the read notification and finds an outbox name for it. sendReadNotification in the
 * reading session calls wantsReadNotification, then readNotificationMessage, then
 * notificationBaseName, and queues the result. The checks read both settings flags, the
 * catalogue's Pending state and the customer-service flag of the account whose folder holds the
 * message. The outbox name is a fixed prefix and a number, tried at random once, then scanned from
 * zero.
 */
#include "reading/read_notification.h"

#include "config/config_texts.h"
#include "filtering/filtering_texts.h"
#include "filtering/notifications.h"
#include "platform/file_io.h"
#include "store/component_files.h"
#include "text/case.h"
#include "text/lines.h"
#include "text/name_filters.h"

namespace plumeroc::reading {
namespace {

// How many numbered names exist: 0 to 7999 follow the prefix.
constexpr unsigned kNotificationNames = 8000;

// Returns the name of the folder directly holding B: "/d/ACC/msg" gives "ACC", "ACC/msg" gives
// "ACC", and a path without a slash gives an empty name.
std::string_view folderNameOf(std::string_view basePath) {
  const std::size_t slash = basePath.find_last_of('/');
  if (slash == std::string_view::npos) return {};
  const std::string_view folder = basePath.substr(0, slash);
  const std::size_t before = folder.find_last_of('/');
  return before == std::string_view::npos ? folder : folder.substr(before + 1);
}

}  // namespace

bool wantsReadNotification(const config::Configuration& config, const app::MessageCatalog& catalog,
                           std::string_view basePath) {
  if (!config.settings.useMessageIds || !config.settings.notifyReading) return false;
  const auto message = catalog.find(store::containerPath(basePath));
  if (!message || message->notification != store::NotificationState::Pending) return false;
  const std::string_view folder = folderNameOf(basePath);
  // The first account whose folder name matches, ignoring case, decides; later accounts with the
  // same folder are not looked at.
  for (const auto& account : config.accounts)
    if (text::equalsIgnoreCase(text::accountFolderName(account.server, account.user), folder))
      return account.customerService;
  return false;
}

OutgoingMessage readNotificationMessage(const config::Configuration& config, const store::ParsedHeader& header,
                                        std::string_view identifier, std::time_t now) {
  const std::string dateText = header.dateText();
  // An empty configured template falls back to the built-in text; otherwise its lines are joined
  // into one template.
  const std::string templateText = config.readNotification.empty()
                                       ? std::string(config::texts::kDefaultReadNotification)
                                       : text::joinLines(config.readNotification);
  const std::string body = filtering::notificationText(
      templateText, {.identifier = identifier, .subject = header.subject, .sender = header.from, .dateText = dateText},
      now);

  OutgoingMessage message;
  // Without a sender the outbox keeps the item for ever ("Message incomplet"): the default
  // identity of the SMTP settings stands in for an empty identity list.
  message.from = config::firstSmtpIdentity(config);
  message.to = header.from;
  message.subject = filtering::readNotificationSubject(identifier, header.from);
  message.threading = store::replyThreadingOf(header);
  const std::string type = config.settings.htmlNotifications ? "text/html" : "text/plain";
  // Both parts carry the same body with the same type.
  message.parts = {{type, body}, {type, body}};
  return message;
}

std::optional<std::string> notificationBaseName(std::string_view dataDir, const store::RandomSource& random) {
  const std::string folder = store::messageFolder(dataDir, store::kOutboxFolder);
  const auto taken = [&](const std::string& name) {
    // A name counts as taken when either its ".mail" or its ".pack" file exists in the outbox
    // folder.
    return platform::fileExists(folder + name + ".mail") || platform::fileExists(folder + name + ".pack");
  };
  const std::string prefix(filtering::texts::kNotificationOutboxPrefix);
  // random gets kNotificationNames as its bound for the single random draw.
  std::string name = prefix + std::to_string(random(kNotificationNames));
  if (!taken(name)) return name;
  // A crowded outbox: the first free number.
  for (unsigned n = 0; n < kNotificationNames; ++n) {
    name = prefix + std::to_string(n);
    if (!taken(name)) return name;
  }
  return std::nullopt;
}

}  // namespace plumeroc::reading
