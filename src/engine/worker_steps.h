#pragma once
// The frame of a transfer thread: its steps on the main thread, and how a stop ends it.
#include <atomic>
#include <chrono>
#include <functional>
#include <vector>
#include <stop_token>
#include <type_traits>

#include "engine/transfer_questions.h"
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
    posted_ = false;  // what was posted runs before this step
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
  // An effect that needs no answer and no haste (a job's event): it runs on the
  // main thread with the next step or post, so that a burst of effects costs the main thread one
  // wake-up, not one per effect. A stop drops what is still queued.
  void later(std::function<void()> effect) { queued_.push_back(std::move(effect)); }
  // Sends what later() queued to the main thread without waiting for it to run.
  void post() {
    throwIfStopped();
    if (queued_.empty()) return;
    std::vector<std::function<void()>> queued;
    queued.swap(queued_);
    main_.post([queued = std::move(queued)] {
      for (const auto& effect : queued) effect();
    });
    posted_ = true;
  }
  // Runs what later() queued now, in one step, and waits until it and everything posted before
  // has run (no step when there is nothing).
  void flush() {
    if (!queued_.empty() || posted_) (*this)([] {});
  }
  // The same for a step that answers.
  template <class F>
  auto ask(F&& fn) -> decltype(fn()) {
    if constexpr (std::is_void_v<decltype(fn())>) {
      (*this)(fn);
    } else {
      decltype(fn()) answer{};
      (*this)([&] { answer = fn(); });
      return answer;
    }
  }
  bool stopped() const { return token_.stop_requested(); }
  void throwIfStopped() const {
    if (stopped()) throw WorkerStopped{};
  }

 private:
  platform::MainThread& main_;
  std::stop_token token_;
  std::vector<std::function<void()>> queued_;
  bool posted_ = false;  // posted since the last step
};

// A job's line to the main thread: its events (reported without waiting, in batches) and its
// questions (asked and waited for, after every event reported before them).
class JobChannel {
 public:
  JobChannel(WorkerSteps& steps, TransferEvents& events, TransferQuestions& questions)
      : steps_(steps), events_(events), questions_(questions) {}

  // Sent at once, with whatever later() queued, without waiting.
  void report(TransferEvent event) {
    later(std::move(event));
    steps_.post();
  }
  // Goes with the next report, question or send(): events that come back to back (the messages
  // of a retrieval) cost the main thread one wake-up.
  void later(TransferEvent event) {
    steps_.later([&events = events_, event = std::move(event)] { events.report(event); });
  }
  // Queued like later(), and sent once a tenth of a second has passed since the last sending:
  // a listing or a download shows itself as it goes without a wake-up per message.
  void soon(TransferEvent event) {
    later(std::move(event));
    if (const auto now = std::chrono::steady_clock::now(); now - lastSent_ >= std::chrono::milliseconds(100)) {
      lastSent_ = now;
      steps_.post();
    }
  }
  void send() { steps_.post(); }
  // One step that asks the questions of `fn(questions)` and returns its answer.
  template <class F>
  auto ask(F&& fn) {
    return steps_.ask([&] { return fn(questions_); });
  }
  WorkerSteps& steps() { return steps_; }

 private:
  WorkerSteps& steps_;
  TransferEvents& events_;
  TransferQuestions& questions_;
  std::chrono::steady_clock::time_point lastSent_{};
};

// Runs body on the calling (worker) thread: a stop cancels the thread's connections at once and
// ends it at its next step; finished is set at the end, once every effect the body queued has
// run on the main thread (a stop drops them), and the main thread is woken.
void runTransferThread(platform::MainThread& main, const std::stop_token& token, net::CancelSignal& cancel,
                       std::atomic<bool>& finished, const std::function<void(WorkerSteps&)>& body);

}  // namespace plumeroc::engine
