/*
 * Runs the catalogue's purge of lines whose containers are gone on a lower-priority worker thread,
 * with catalogue steps passed to the main thread through the gate. The done callback runs on the
 * main thread only when the purge was not stopped.
 */
#include "app/database_purge_job.h"

#include "platform/thread_priority.h"

namespace plumeroc::app {

// gate_ is declared before thread_, so it already exists when the worker first uses it.
DatabasePurgeJob::DatabasePurgeJob(MessageCatalog& catalog, platform::MainThread& owner,
                                   std::function<void(std::size_t)> done)
    : gate_(owner), thread_([this, &catalog, done = std::move(done)](std::stop_token stop) {
        platform::lowerCurrentThreadPriority();
        const std::size_t dropped = catalog.purgeMissingContainers(gate_, stop);
        if (!stop.stop_requested() && done) gate_.sync([&] { done(dropped); });
      }) {}

DatabasePurgeJob::~DatabasePurgeJob() {
  thread_.request_stop();
  // Closing the gate releases a worker waiting on the main thread, which is busy here, so the join
  // cannot hang.
  gate_.close();
  if (thread_.joinable()) thread_.join();
}

}  // namespace plumeroc::app
