#pragma once
// The console's HTTP(S) server: the connection threads read each request, check the login (in
// constant time, failures throttled per peer), find the session and its token, and hand the
// request to the main thread, where the core answers it; they never touch core state themselves.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/main_thread.h"
#include "webconsole/console_commands.h"
#include "webconsole/login_guard.h"

namespace httplib {
class Server;
}

namespace plumeroc::webconsole {

// Limits that keep one client from holding the server.
inline constexpr std::size_t kMaxBodyBytes = 64 * 1024;
inline constexpr int kIdleSeconds = 5;
inline constexpr int kConnectionThreads = 32;
inline constexpr int kListenBacklog = 128;

class ConsoleServer {
 public:
  // Runs on the main thread: the request handled, or the log line added.
  using Handler = std::function<ConsoleResponse(const ConsoleRequest&)>;
  using LogLine = std::function<void(const std::string&)>;

  struct Options {
    int port = 0;
    bool https = true;
    std::string certificatePath, keyPath;
    std::string login, password;  // cp1252
  };

  ConsoleServer(platform::MainThread& mainThread, Handler handler, LogLine log);
  ~ConsoleServer();
  ConsoleServer(const ConsoleServer&) = delete;
  ConsoleServer& operator=(const ConsoleServer&) = delete;

  // Binds and starts listening; the reason of a failure (the system's words) otherwise.
  std::optional<std::string> start(const Options& options);
  // Stops listening, answers the requests still waiting for the main thread, joins.
  void stop();
  bool running() const { return thread_.joinable(); }
  // The login may change while the server runs (the window's fields).
  void setCredentials(std::string login, std::string password);

 private:
  void serve(const void* request, void* response);
  ConsoleResponse dispatch(ConsoleRequest request);
  void post(std::string line);
  bool credentialsMatch(std::string_view authorization);

  platform::MainThread& mainThread_;
  // Shared with the steps posted to the main thread, which do nothing once it is reset.
  std::shared_ptr<Handler> handler_;
  std::shared_ptr<LogLine> log_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  std::atomic<bool> stopping_{false};
  bool https_ = true;
  std::mutex credentialsMutex_;
  std::string login_, password_;
  LoginGuard guard_;
  SessionTokens sessions_;
};

}  // namespace plumeroc::webconsole
