#include "engine/worker_steps.h"

#include <exception>

namespace plumeroc::engine {

void runTransferThread(platform::MainThread& main, const std::stop_token& token, net::CancelSignal& cancel,
                       std::atomic<bool>& finished, const std::function<void(WorkerSteps&)>& body) {
  // Breaks a blocked read or write of the thread's connection the moment a stop is asked.
  std::stop_callback onStop(token, [&cancel] { cancel.cancel(); });
  WorkerSteps steps(main, token);
  try {
    body(steps);
    steps.flush();
  } catch (const WorkerStopped&) {
    // Stopped between steps: the connection is dropped without QUIT (no deletion is committed)
    // and every file the thread wrote is whole, so there is nothing to undo.
  } catch (const std::exception&) {
    // Each thread reports its failures per account and per message; what reaches here is
    // beyond that (memory exhausted) and the thread ends.
  }
  finished = true;
  main.post([] {});  // wakes a main loop that waits for the thread's end
}

}  // namespace plumeroc::engine
