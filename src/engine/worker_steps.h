#pragma once
// The frame of a transfer thread: its steps on the main thread, and how a stop ends it.
#include <atomic>
#include <functional>
#include <vector>
#include <stop_token>

#include "net/cancel_signal.h"
#include "platform/main_thread.h"

namespace plumeroc::engine {

// Thrown inside a thread that must end at once: it was stopped, or the main thread no longer
// serves it. Caught by the frame only.
struct WorkerStopped {};

class WorkerSteps {
 public:
  WorkerSteps(platform::MainThread& main, std::stop_token token) : main_(main), token_(std::move(token)) {}

  // Runs fn on the main thread and waits for it; the effects queued by later() run first, in
  // their order. Throws WorkerStopped, without running anything, once the thread is stopped, and
  // when the main thread dropped the step.
  void operator()(const std::function<void()>& fn) {
    throwIfStopped();
    std::vector<std::function<void()>> queued;
    queued.swap(queued_);
    if (queued.empty()) {
      if (!main_.sync(fn)) throw WorkerStopped{};
      return;
    }
    if (!main_.sync([&] {
          for (const auto& effect : queued) effect();
          fn();
        }))
      throw WorkerStopped{};
  }
  // An effect that needs no answer and no haste (a status text, a progress bar): it runs on the
  // main thread with the next step, so that a message costs the main thread one wake-up, not
  // one per effect. A stop drops what is still queued.
  void later(std::function<void()> effect) { queued_.push_back(std::move(effect)); }
  // Runs what later() queued now, in one step (none when nothing is queued).
  void flush() {
    if (!queued_.empty()) (*this)([] {});
  }
  // The same for a step that answers.
  template <class F>
  auto ask(F&& fn) -> decltype(fn()) {
    decltype(fn()) answer{};
    (*this)([&] { answer = fn(); });
    return answer;
  }
  bool stopped() const { return token_.stop_requested(); }
  void throwIfStopped() const {
    if (stopped()) throw WorkerStopped{};
  }

 private:
  platform::MainThread& main_;
  std::stop_token token_;
  std::vector<std::function<void()>> queued_;
};

// Runs body on the calling (worker) thread: a stop cancels the thread's connections at once and
// ends it at its next step; finished is set at the end, and the main thread is woken.
void runTransferThread(platform::MainThread& main, const std::stop_token& token, net::CancelSignal& cancel,
                       std::atomic<bool>& finished, const std::function<void(WorkerSteps&)>& body);

}  // namespace plumeroc::engine
