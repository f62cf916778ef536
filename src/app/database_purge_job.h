#pragma once
// The background purge of the message database, as one worker job of lower
// priority. Every step that reads or changes the catalogue runs on the main thread through the
// job's gate; the owner can end the job at any moment by destroying it (on the main thread).
#include <cstddef>
#include <functional>
#include <thread>

#include "app/message_catalog.h"
#include "app/worker_gate.h"
#include "platform/main_thread.h"

namespace plumeroc::app {

class DatabasePurgeJob {
 public:
  // Starts at once. `done` runs on the main thread at the end with the number of lines dropped
  // (not when the job was ended early by its destruction).
  DatabasePurgeJob(MessageCatalog& catalog, platform::MainThread& owner,
                   std::function<void(std::size_t)> done);
  // Ends the job without waiting for the main thread, then joins it.
  ~DatabasePurgeJob();
  DatabasePurgeJob(const DatabasePurgeJob&) = delete;
  DatabasePurgeJob& operator=(const DatabasePurgeJob&) = delete;

 private:
  WorkerGate gate_;
  std::jthread thread_;
};

}  // namespace plumeroc::app
