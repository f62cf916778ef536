#pragma once
// The stored messages the program knows, by identity (the container path, any letter case): the
// message database (database.OVT) seen as typed messages, and the changes made to it told to
// observers. Lines stay in the database's compact form; a message is decoded when it is asked for.
// Owned by the application core on its main thread; workers reach it only through
// MainThread::sync (the purge).
#include <cstddef>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "app/observers.h"
#include "platform/main_thread.h"
#include "store/message_database.h"
#include "store/stored_message.h"

namespace plumeroc::app {

class MessageCatalog {
 public:
  enum class ChangeKind { Added, Changed, Removed };
  struct Change {
    ChangeKind kind;
    std::string path;  // the message's identity
  };

  // database.OVT: see store::MessageDatabase::loadFile. A load tells no observer.
  bool loadFile(std::string_view path);
  // Writes database.OVT (store::MessageDatabase::saveFile) when the catalogue changed since it
  // was loaded or last written, or the file was missing at the load; otherwise the file is left
  // as it is, bytes and time. Throws std::system_error.
  void saveChanges(std::string_view path);
  // Whether saveChanges would write.
  bool changed() const { return changed_; }
  std::size_t size() const { return database_.size(); }

  bool contains(std::string_view path) const { return database_.contains(path); }
  std::optional<store::StoredMessage> find(std::string_view path) const;
  // The message's line as database.OVT holds it (store::splitDatabaseLine reads its fields), for
  // a reader of many lines that keeps few; valid until the catalogue next changes.
  std::optional<std::string_view> findLine(std::string_view path) const { return database_.line(path); }
  // Every line in database order (views valid until the catalogue next changes), for the readers
  // that walk the whole store (the web console's folder pages).
  std::vector<std::string_view> lines() const { return database_.lines(); }
  // For a list being filled, which has the path from the folder (the message's path is left
  // empty): a line that did not decode goes as it is found (Removed), and what could be read of
  // it is returned for the row.
  std::optional<store::StoredMessage> findForListing(std::string_view path);
  // The message's line, unless its path has one already (false then).
  bool add(const store::StoredMessage& message);
  // Changes of a known message (Changed); false when the path has no line to change.
  bool markRead(std::string_view path);
  bool markUnread(std::string_view path);
  bool setNotification(std::string_view path, store::NotificationState state);
  // The container moved: its line follows it (Removed for the old identity, Added for the new).
  bool move(std::string_view oldPath, std::string_view newPath);
  // The background purge (store::purgeMissingContainers): runs on a worker, reaching the catalogue
  // through owner.sync; each line dropped is Removed.
  std::size_t purgeMissingContainers(platform::MainThread& owner, std::stop_token stop);

  int subscribe(Observers<Change>::Observer observer) { return observers_.subscribe(std::move(observer)); }
  void unsubscribe(int id) { observers_.unsubscribe(id); }

 private:
  void notify(ChangeKind kind, std::string_view path) {
    changed_ = true;
    observers_.notify({kind, std::string(path)});
  }

  store::MessageDatabase database_;
  // Every change is told to the observers, so every change passes through notify.
  bool changed_ = false;
  Observers<Change> observers_;
};

}  // namespace plumeroc::app
