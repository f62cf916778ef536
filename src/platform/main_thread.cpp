/*
 * Runs functions on one owner thread. post() queues them under a mutex, and the owner drains the
 * queue in batches through runPending(), runFor() or run(). sync() builds on post() with a shared
 * promise, so a worker blocks until its function has run, or learns of shutdown when the unrun
 * function is destroyed and the promise breaks. quit() only ends run(), while closed_, once set by
 * shutDown(), makes post() drop everything after it.
 */
#include "platform/main_thread.h"

#include <exception>
#include <future>
#include <memory>

namespace plumeroc::platform {

bool MainThread::sync(const std::function<void()>& fn) {
  // On the owner thread, waiting on its own queue would never end, since no other thread drains
  // it.
  if (isMainThread()) {
    fn();
    return true;
  }
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> result = done->get_future();
  // The promise lives only in the queued function: dropping it unrun breaks the promise.
  post([done = std::move(done), &fn] {
    try {
      fn();
      done->set_value();
    } catch (...) {
      done->set_exception(std::current_exception());
    }
  });
  try {
    result.get();
    return true;
  } catch (const std::future_error&) {
    return false;  // dropped unrun: the main thread has shut down
  }
}

HeadlessMainThread::HeadlessMainThread() : owner_(std::this_thread::get_id()) {}

HeadlessMainThread::~HeadlessMainThread() { shutDown(); }

void HeadlessMainThread::post(std::function<void()> fn) {
  {
    std::lock_guard lock(mutex_);
    // A refused function is destroyed here, inside post(), so a sync() waiting on it gets its
    // broken promise at once.
    if (closed_) return;
    queue_.push_back(std::move(fn));
  }
  wake_.notify_all();
}

bool HeadlessMainThread::isMainThread() const { return std::this_thread::get_id() == owner_; }

std::size_t HeadlessMainThread::runPending() {
  std::deque<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    // Swapping the queue out lets the batch run without the lock, so its functions may post again;
    // those land in the next batch, not this one.
    batch.swap(queue_);
  }
  for (auto& fn : batch) fn();
  return batch.size();
}

std::size_t HeadlessMainThread::runFor(std::chrono::milliseconds timeout) {
  {
    std::unique_lock lock(mutex_);
    wake_.wait_for(lock, timeout, [this] { return !queue_.empty() || quit_; });
  }
  return runPending();
}

void HeadlessMainThread::run() {
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return !queue_.empty() || quit_; });
      // quit() waits for the queue to drain, and clearing quit_ lets run() be entered again later.
      if (quit_ && queue_.empty()) {
        quit_ = false;
        return;
      }
    }
    runPending();
  }
}

void HeadlessMainThread::quit() {
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
}

void HeadlessMainThread::shutDown() {
  std::deque<std::function<void()>> dropped;
  {
    std::lock_guard lock(mutex_);
    // closed_ is set under the same lock as the swap, so no post() can slip a function in after
    // the drop.
    closed_ = true;
    dropped.swap(queue_);
  }
  // Destroying the queued functions breaks their promises, which wakes the waiting workers.
  dropped.clear();
  wake_.notify_all();
}

}  // namespace plumeroc::platform
