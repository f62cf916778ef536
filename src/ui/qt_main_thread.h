#pragma once
// The main thread of the desktop program is the Qt event loop: a worker's sync() queues its step
// there and waits until the loop has run it.
#include <QObject>
#include <QThread>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/main_thread.h"

namespace plumeroc::ui {

class QtMainThread final : public platform::MainThread {
 public:
  // Created on the thread that runs the Qt event loop.
  QtMainThread();
  ~QtMainThread() override;

  void post(std::function<void()> fn) override;
  bool isMainThread() const override;
  // Stops accepting work and drops what is queued, which releases the waiting workers.
  void shutDown();

 private:
  void drain();

  QThread* owner_;
  std::unique_ptr<QObject> context_;
  std::mutex mutex_;
  std::deque<std::function<void()>> queue_;
  bool drainQueued_ = false;
  bool closed_ = false;
};

}  // namespace plumeroc::ui
