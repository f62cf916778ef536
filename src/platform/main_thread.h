#pragma once
// The thread that owns every shared list. Worker jobs touch shared state only through sync():
// the function runs on the main thread while the worker waits, one step at a time, so the shared
// state needs no locks. The desktop program posts into the Qt event loop; tests and headless
// runs use HeadlessMainThread.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace plumeroc::platform {

class MainThread {
 public:
  virtual ~MainThread() = default;
  // Queues fn to run on the main thread later. Dropped once the main thread has shut down.
  virtual void post(std::function<void()> fn) = 0;
  virtual bool isMainThread() const = 0;

  // Runs fn on the main thread and waits for it; inline when called on the main thread. An
  // exception thrown by fn is rethrown here. Returns false when the main thread has shut down
  // and fn did not run (the worker should end).
  bool sync(const std::function<void()>& fn);
};

// A small event loop on the thread that creates it.
class HeadlessMainThread final : public MainThread {
 public:
  HeadlessMainThread();
  ~HeadlessMainThread() override;

  void post(std::function<void()> fn) override;
  bool isMainThread() const override;

  // Runs what is queued now; returns how many functions ran.
  std::size_t runPending();
  // Waits until something is queued (or the timeout passes), then runs what is queued.
  std::size_t runFor(std::chrono::milliseconds timeout);
  // Runs until quit() is called (from any thread).
  void run();
  void quit();
  // Stops accepting work; waiting syncs return false.
  void shutDown();

 private:
  std::thread::id owner_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  bool quit_ = false;
  bool closed_ = false;
};

}  // namespace plumeroc::platform
