// A tiny program for the single-instance tests: single_instance_probe SOCKET [ARGS...].
// The first instance prints "FIRST", then "GOT:" + each request text it receives (until it gets
// "quit"); a later one prints "HANDED" or "FAILED". A first instance started with
// "--hold-until FILE" is still starting until FILE exists: it listens only then.
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/single_instance.h"

int main(int argc, char** argv) {
  using plumeroc::platform::SingleInstance;
  if (argc < 2) return 2;
  const std::vector<std::string> args(argv + 2, argv + argc);
  SingleInstance::Outcome outcome{};
  auto instance = SingleInstance::claim(argv[1], plumeroc::platform::requestTextFromArguments(args), outcome);
  if (outcome != SingleInstance::Outcome::First) {
    std::puts(outcome == SingleInstance::Outcome::HandedOver ? "HANDED" : "FAILED");
    return outcome == SingleInstance::Outcome::HandedOver ? 0 : 1;
  }
  if (args.size() == 2 && args[0] == "--hold-until") {
    std::puts("FIRST");
    std::fflush(stdout);
    while (::access(args[1].c_str(), F_OK) != 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::mutex m;
  std::condition_variable cv;
  bool done = false;
  instance->listen([&](std::string request) {
    std::lock_guard lock(m);
    std::printf("GOT:%s\n", request.c_str());
    std::fflush(stdout);
    if (request == "quit") {
      done = true;
      cv.notify_all();
    }
  });
  if (args.empty() || args[0] != "--hold-until") {
    std::puts("FIRST");
    std::fflush(stdout);
  }
  std::unique_lock lock(m);
  cv.wait(lock, [&] { return done; });
  return 0;
}
