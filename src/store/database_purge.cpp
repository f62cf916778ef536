/*
 * Drops the database lines whose container is gone, walking slots from last to first. The database
 * is touched only inside owner.sync calls on the main thread, and the existence test runs outside
 * them.
 */
#include "store/database_purge.h"

#include <optional>
#include <string>

#include "platform/file_io.h"

namespace plumeroc::store {

std::size_t purgeMissingContainers(MessageDatabase& database, platform::MainThread& owner, std::stop_token stop,
                                   const std::function<bool(std::string_view)>& containerExists,
                                   const std::function<void(const std::string&)>& dropped) {
  // Without a test given, the platform's file check is used.
  const auto exists = containerExists ? containerExists
                                      : std::function<bool(std::string_view)>(
                                            [](std::string_view path) { return platform::fileExists(path); });
  std::size_t count = 0;
  std::size_t slot = 0;
  // A failed sync means the main thread has gone, and the purge ends having dropped nothing.
  if (!owner.sync([&] { slot = database.slotCount(); })) return count;
  while (slot > 0 && !stop.stop_requested()) {
    --slot;
    std::optional<std::string> path;
    if (!owner.sync([&] { path = database.pathInSlot(slot); })) break;
    // An empty slot is skipped.
    if (!path || exists(*path)) continue;
    bool removed = false;
    if (!owner.sync([&] {
          // removeSlot gets the path fetched before the test, and dropped is called only when it
          // reports a removal, still on the main thread.
          removed = database.removeSlot(slot, *path);
          if (removed && dropped) dropped(*path);
        }))
      break;
    if (removed) ++count;
  }
  return count;
}

}  // namespace plumeroc::store
