#include "store/database_purge.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

namespace plumeroc::store {
namespace {

DatabaseRecord record(std::string path) {
  DatabaseRecord r;
  r.identifier = "1";
  r.date = "09/12/2026 14:05:09";
  r.path = std::move(path);
  return r;
}

// Runs the purge on a worker while this thread serves its steps, as the program does.
std::size_t purgeOnWorker(MessageDatabase& db, const std::function<bool(std::string_view)>& exists,
                          platform::HeadlessMainThread& owner,
                          const std::function<void(const std::string&)>& told = {}) {
  std::size_t dropped = 0;
  std::jthread worker([&] {
    dropped = purgeMissingContainers(db, owner, {}, exists, told);
    owner.quit();
  });
  owner.run();
  worker.join();
  return dropped;
}

TEST(DatabasePurge, DropsTheLinesOfDeletedContainersFromTheLastToTheFirst) {
  MessageDatabase db;
  for (const char* p : {"/d/a.pvlx", "/d/gone1.pvlx", "/d/b.pvlx", "/d/gone2.pvlx"}) db.add(record(p));
  std::vector<std::string> asked, told;
  platform::HeadlessMainThread owner;
  const auto dropped = purgeOnWorker(
      db,
      [&](std::string_view path) {
        EXPECT_FALSE(owner.isMainThread());  // the file system is asked outside the main thread
        asked.emplace_back(path);
        return path.find("gone") == std::string_view::npos;
      },
      owner,
      [&](const std::string& path) {
        EXPECT_TRUE(owner.isMainThread());
        EXPECT_FALSE(db.contains(path));  // told once its line is gone
        told.push_back(path);
      });
  EXPECT_EQ(dropped, 2u);
  EXPECT_EQ(asked, (std::vector<std::string>{"/d/gone2.pvlx", "/d/b.pvlx", "/d/gone1.pvlx", "/d/a.pvlx"}));
  EXPECT_EQ(told, (std::vector<std::string>{"/d/gone2.pvlx", "/d/gone1.pvlx"}));
  EXPECT_EQ(db.size(), 2u);
  EXPECT_FALSE(db.contains("/d/gone1.pvlx"));
  EXPECT_TRUE(db.contains("/d/a.pvlx"));
}

TEST(DatabasePurge, SeesWhatTheMainThreadChangesBetweenSteps) {
  MessageDatabase db;
  for (const char* p : {"/d/a.pvlx", "/d/moved.pvlx", "/d/c.pvlx"}) db.add(record(p));
  platform::HeadlessMainThread owner;
  const auto dropped = purgeOnWorker(db, [&](std::string_view path) {
    if (path == "/d/c.pvlx") {
      // Meanwhile the user moves a message and a new one is stored.
      owner.sync([&] {
        db.changePath("/d/moved.pvlx", "/d/FAVORIS/moved.pvlx");
        db.add(record("/d/new.pvlx"));
      });
    }
    // The old path of the moved message no longer exists, and neither does anything else.
    return false;
  }, owner);
  // The moved line was seen under its new path, the new line lies beyond the walk's start.
  EXPECT_EQ(dropped, 3u);
  EXPECT_EQ(db.size(), 1u);
  EXPECT_TRUE(db.contains("/d/new.pvlx"));
}

TEST(DatabasePurge, AChangeBetweenTheTestAndTheDropKeepsTheLine) {
  MessageDatabase db;
  db.add(record("/d/a.pvlx"));
  platform::HeadlessMainThread owner;
  const auto dropped = purgeOnWorker(db, [&](std::string_view) {
    owner.sync([&] { db.changePath("/d/a.pvlx", "/d/ARCHIVE/a.pvlx"); });
    return false;  // the old path is gone, but the line now names the new one
  }, owner);
  EXPECT_EQ(dropped, 0u);
  EXPECT_TRUE(db.contains("/d/ARCHIVE/a.pvlx"));
}

TEST(DatabasePurge, StopsWhenAsked) {
  MessageDatabase db;
  for (const char* p : {"/d/a.pvlx", "/d/b.pvlx"}) db.add(record(p));
  platform::HeadlessMainThread owner;
  std::stop_source stop;
  stop.request_stop();
  EXPECT_EQ(purgeMissingContainers(db, owner, stop.get_token(), [](std::string_view) { return false; }), 0u);
  EXPECT_EQ(db.size(), 2u);
}

}  // namespace
}  // namespace plumeroc::store
