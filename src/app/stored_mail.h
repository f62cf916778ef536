#pragma once
// What the program knows of the mail it stored and left on the servers: the message catalogue
// (database.OVT), the list of messages left on their servers (their identifier file) and the
// count of stored containers. It loads and writes those files; it knows nothing of the lists on
// screen (they read it) or of the transfers.
#include <cstddef>
#include <ctime>
#include <functional>
#include <future>
#include <string>
#include <string_view>

#include "app/message_catalog.h"
#include "store/left_on_server.h"

namespace plumeroc::app {

class StoredMail {
 public:
  // Told the path of a file that is there but cannot be read.
  using Unreadable = std::function<void(std::string_view path)>;

  StoredMail(std::string databasePath, std::string leftOnServerPath, Unreadable unreadable);
  StoredMail(const StoredMail&) = delete;
  StoredMail& operator=(const StoredMail&) = delete;

  // Starts reading and indexing database.OVT on a thread of its own. Nothing may touch the
  // catalogue before awaitDatabase().
  void startLoadingDatabase();
  // Waits for that load, if it runs, and reports the file when it could not be read.
  void awaitDatabase();
  // The left-on-server list, read now (entries older than their keeping time go); an unreadable
  // file is reported once the database load is over, so that the reports keep their order.
  void loadLeftOnServer(std::time_t now);
  // Writes back the files that were read (or found missing); an unreadable file is never replaced
  // by an empty list. Errors are ignored: the files keep their last good content.
  void saveIdentifierLists(bool withLeftOnServer);

  MessageCatalog& catalog() { return catalog_; }
  store::LeftOnServerList& leftOnServer() { return leftOnServer_; }
  // The containers the message folders hold, as the last filling of the lists counted them.
  std::size_t storedCount() const { return storedCount_; }
  void setStoredCount(std::size_t count) { storedCount_ = count; }

 private:
  std::string databasePath_;
  std::string leftOnServerPath_;
  Unreadable unreadable_;
  MessageCatalog catalog_;
  // After the catalogue: ended (waited for) before it goes.
  std::future<bool> databaseLoading_;
  store::LeftOnServerList leftOnServer_;
  bool databaseLoaded_ = false;
  bool leftOnServerLoaded_ = false;
  std::size_t storedCount_ = 0;
};

}  // namespace plumeroc::app
