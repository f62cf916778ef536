#pragma once
// One running instance per user and program directory. The first instance holds an exclusive
// lock on a lock file for its whole life and listens on a Unix-domain socket beside it; a later
// launch finds the lock taken, hands its request text to the running instance through the socket,
// waits until it has been received and ends. Only processes of the same user may hand over. The
// first instance receives from the moment it claims: requests that come while it still starts
// (welcome window, first settings, start-up password) are acknowledged and held until it listens.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace plumeroc::platform {

// The request text of a launch: the second argument when it is not blank, else the first
// (possibly empty). The arguments exclude the program name.
std::string requestTextFromArguments(const std::vector<std::string>& arguments);

// Folder and socket path of the instance of a program directory: $XDG_RUNTIME_DIR, else a
// private folder /tmp/plumeroc-UID (created 0700, refused when not ours).
std::string instanceSocketPath(std::string_view programDir);

// Hands the request to the instance running for socketPath, without ever becoming one: false
// when none runs (or it did not take the request).
bool handOverToRunningInstance(const std::string& socketPath, std::string_view request);

class SingleInstance {
 public:
  enum class Outcome { First, HandedOver, Failed };

  // Claims the instance for socketPath. When another instance runs, hands it the request text
  // (Outcome::HandedOver, or Failed when it did not answer) and returns no object.
  static std::unique_ptr<SingleInstance> claim(const std::string& socketPath, std::string_view request,
                                               Outcome& outcome);

  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // From now on every request goes to onRequest, first those held so far in their order (on the
  // calling thread), then each later one on the receiving thread: once per later launch, with the
  // exact text handed over (the caller posts it to the main thread).
  void listen(std::function<void(std::string)> onRequest);

 private:
  SingleInstance(std::string socketPath, int lockFd, int listenFd);
  void serve(const std::stop_token& stop);

  std::string socketPath_;
  int lockFd_;
  int listenFd_;
  int wakeFds_[2] = {-1, -1};
  std::mutex mutex_;  // the two below, shared with the receiving thread
  std::function<void(std::string)> onRequest_;
  std::vector<std::string> held_;
  std::jthread thread_;
};

}  // namespace plumeroc::platform
