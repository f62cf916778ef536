#include "app/worker_gate.h"

namespace plumeroc::app {

WorkerGate::WorkerGate(platform::MainThread& owner) : owner_(owner), state_(std::make_shared<State>()) {}

WorkerGate::~WorkerGate() { close(); }

void WorkerGate::post(std::function<void()> fn) {
  {
    std::lock_guard lock(state_->mutex);
    if (!state_->open) return;  // dropped: a waiting sync() returns false
    state_->pending.push_back(std::move(fn));
  }
  // The owner's loop runs the oldest pending step, if the gate is still open by then. It holds the
  // state, not the gate, so it is harmless after the gate is gone.
  owner_.post([state = state_] {
    std::function<void()> step;
    {
      std::lock_guard lock(state->mutex);
      if (!state->open || state->pending.empty()) return;
      step = std::move(state->pending.front());
      state->pending.pop_front();
    }
    step();
  });
}

void WorkerGate::close() {
  std::deque<std::function<void()>> dropped;
  {
    std::lock_guard lock(state_->mutex);
    state_->open = false;
    dropped.swap(state_->pending);
  }
  // Destroyed outside the lock: this breaks the promises the waiting worker holds.
}

}  // namespace plumeroc::app
