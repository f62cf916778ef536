#include "app/database_purge_job.h"

#include "platform/thread_priority.h"
#include "store/database_purge.h"

namespace plumeroc::app {

DatabasePurgeJob::DatabasePurgeJob(store::MessageDatabase& database, platform::MainThread& owner,
                                   std::function<void(std::size_t)> done)
    : gate_(owner), thread_([this, &database, done = std::move(done)](std::stop_token stop) {
        platform::lowerCurrentThreadPriority();
        const std::size_t dropped = store::purgeMissingContainers(database, gate_, stop);
        if (!stop.stop_requested() && done) gate_.sync([&] { done(dropped); });
      }) {}

DatabasePurgeJob::~DatabasePurgeJob() {
  thread_.request_stop();
  gate_.close();
  if (thread_.joinable()) thread_.join();
}

}  // namespace plumeroc::app
