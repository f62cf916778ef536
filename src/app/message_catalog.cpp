/*
 * Wraps the message database so that every change passes through notify, which tells the
 * subscribers and sets changed_, the flag saveChanges checks.
 */
#include "app/message_catalog.h"

#include "platform/file_io.h"
#include "store/database_purge.h"

namespace plumeroc::app {

bool MessageCatalog::loadFile(std::string_view path) {
  // A missing file counts as changed, so the first saveChanges writes it even when nothing else
  // changed.
  changed_ = !platform::fileExists(path);
  return database_.loadFile(path);
}

void MessageCatalog::saveChanges(std::string_view path) {
  if (!changed_) return;
  database_.saveFile(path);
  // The flag is cleared only after saveFile returns. If saveFile throws, the flag stays set and a
  // later call writes again.
  changed_ = false;
}

std::optional<store::StoredMessage> MessageCatalog::find(std::string_view path) const { return database_.message(path); }

std::optional<store::StoredMessage> MessageCatalog::findForListing(std::string_view path) {
  // The size before and after the lookup shows whether messageForListing dropped an undecodable
  // line; only such a drop is told.
  const std::size_t before = database_.size();
  auto message = database_.messageForListing(path);
  if (database_.size() < before) notify(ChangeKind::Removed, path);
  return message;
}

bool MessageCatalog::add(const store::StoredMessage& message) {
  // A path that already has a line returns false without a notice, so changed_ is left as it was.
  if (database_.contains(message.path)) return false;
  database_.add(store::databaseRecordOf(message));
  notify(ChangeKind::Added, message.path);
  return true;
}

bool MessageCatalog::markRead(std::string_view path) {
  if (!database_.setReadFlag(path, "1")) return false;
  notify(ChangeKind::Changed, path);
  return true;
}

bool MessageCatalog::markUnread(std::string_view path) {
  if (!database_.setReadFlag(path, "0")) return false;
  notify(ChangeKind::Changed, path);
  return true;
}

bool MessageCatalog::setNotification(std::string_view path, store::NotificationState state) {
  if (!database_.setNotification(path, store::notificationStateText(state))) return false;
  notify(ChangeKind::Changed, path);
  return true;
}

bool MessageCatalog::move(std::string_view oldPath, std::string_view newPath) {
  if (!database_.changePath(oldPath, newPath)) return false;
  // The old identity is told as Removed before the new one is told as Added, so an observer keyed
  // by path lets go of the old path first.
  notify(ChangeKind::Removed, oldPath);
  notify(ChangeKind::Added, newPath);
  return true;
}

std::size_t MessageCatalog::purgeMissingContainers(platform::MainThread& owner, std::stop_token stop) {
  // Each path the purge drops is told through this callback, which also marks the catalogue as
  // changed.
  return store::purgeMissingContainers(database_, owner, stop, {},
                                       [this](const std::string& path) { notify(ChangeKind::Removed, path); });
}

}  // namespace plumeroc::app
