#pragma once
// The background purge of the message database: lines whose container no longer exists (deleted
// by hand or by another program) are dropped.
#include <cstddef>
#include <functional>
#include <stop_token>
#include <string>
#include <string_view>

#include "platform/main_thread.h"
#include "store/message_database.h"

namespace plumeroc::store {

// Runs on a worker thread, at lower priority, once a minute after the configuration is loaded.
// It walks the database from the last line to the first, one line per step: it fetches the path
// on the main thread (owner.sync), tests outside it whether the container exists, and back on the
// main thread drops the line when it does not (unless the main thread changed that line in the
// meantime). The database is read afresh at every step, so changes made by the main thread
// between steps are seen. Stops when `stop` is requested or the main thread has shut down.
// Returns the number of lines dropped; the caller saves the database as usual. `dropped` is told
// each path whose line went, on the main thread, in the step that dropped it.
std::size_t purgeMissingContainers(MessageDatabase& database, platform::MainThread& owner,
                                   std::stop_token stop = {},
                                   const std::function<bool(std::string_view)>& containerExists = {},
                                   const std::function<void(const std::string&)>& dropped = {});

}  // namespace plumeroc::store
