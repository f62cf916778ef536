#pragma once
// The main thread as one worker job sees it, through a gate its owner can close. Closing drops
// the steps the job has queued and not yet run, so a job waiting in sync() gets false and ends
// even though the main thread is not serving it (the owner closes the gate and then joins the
// job, on the main thread). Steps posted after closing are dropped too.
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/main_thread.h"

namespace plumeroc::app {

class WorkerGate final : public platform::MainThread {
 public:
  explicit WorkerGate(platform::MainThread& owner);
  ~WorkerGate() override;
  WorkerGate(const WorkerGate&) = delete;
  WorkerGate& operator=(const WorkerGate&) = delete;

  void post(std::function<void()> fn) override;
  bool isMainThread() const override { return owner_.isMainThread(); }
  void close();

 private:
  struct State {
    std::mutex mutex;
    bool open = true;
    std::deque<std::function<void()>> pending;
  };
  platform::MainThread& owner_;
  std::shared_ptr<State> state_;
};

}  // namespace plumeroc::app
