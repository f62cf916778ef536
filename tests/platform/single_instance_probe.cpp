// A tiny program for the single-instance tests: single_instance_probe SOCKET [ARGS...].
// The first instance prints "FIRST", then "GOT:" + each request text it receives (until it gets
// "quit"); a later one prints "HANDED" or "FAILED".
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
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
  std::puts("FIRST");
  std::fflush(stdout);
  std::unique_lock lock(m);
  cv.wait(lock, [&] { return done; });
  return 0;
}
