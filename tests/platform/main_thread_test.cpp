/*
 * Checks HeadlessMainThread. sync runs a function on the thread inside run and blocks its caller
 * until it has run, passing back any exception. Called on the main thread, sync runs the function
 * at once. quit ends run, and after shutDown sync returns false.
 */
#include "platform/main_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace plumeroc::platform {
namespace {

TEST(MainThread, WorkerStepsRunOnTheMainThreadOneAtATime) {
  HeadlessMainThread main;
  // No lock is needed because each push runs on the main thread, one call at a time.
  std::vector<int> shared;  // touched only on the main thread
  std::atomic<bool> allOnMain{true};
  std::jthread worker([&] {
    for (int i = 0; i < 100; ++i)
      main.sync([&] {
        allOnMain = allOnMain && main.isMainThread();
        shared.push_back(i);
      });
    main.quit();
  });
  // run keeps executing the queued steps until the worker calls quit.
  main.run();
  EXPECT_TRUE(allOnMain);
  ASSERT_EQ(shared.size(), 100u);
  EXPECT_EQ(shared.back(), 99);
}

TEST(MainThread, ExceptionsReachTheWorkerAndSyncInlineOnMain) {
  HeadlessMainThread main;
  bool ran = false;
  EXPECT_TRUE(main.sync([&] { ran = true; }));  // on the main thread: inline
  EXPECT_TRUE(ran);

  std::string caught;
  std::jthread worker([&] {
    try {
      // The exception is thrown again in the worker, the thread that called sync.
      main.sync([] { throw std::runtime_error("disque plein"); });
    } catch (const std::runtime_error& e) {
      caught = e.what();
    }
    main.quit();
  });
  main.run();
  // Joining ensures the worker's write to caught is complete before it is read.
  worker.join();
  EXPECT_EQ(caught, "disque plein");
}

TEST(MainThread, AWorkerWaitingOnAShutDownMainThreadIsReleased) {
  HeadlessMainThread main;
  std::atomic<bool> started{false};
  std::atomic<int> result{-1};
  std::jthread worker([&] {
    started = true;
    result = main.sync([] {}) ? 1 : 0;
  });
  while (!started) std::this_thread::yield();
  // A worker blocked in sync, or arriving later, gets false instead of waiting forever.
  main.shutDown();  // the step is dropped whether it was queued already or not
  worker.join();
  EXPECT_EQ(result, 0);
}

}  // namespace
}  // namespace plumeroc::platform
