/*
 * Brings NetworkManager connections up and down by running nmcli. Listing and hanging up run nmcli
 * through runProgram and wait for it. A dial starts a worker thread that puts any password in a
 * private file and runs nmcli through runWatched, reporting progress each second; it then removes
 * the file and reports the outcome. The atomic running_ flag allows one dial at a time, and child_
 * holds the running nmcli's id so the destructor can stop it before joining the thread.
 */
#include "platform/dial_up.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/connectivity.h"
#include "text/cp1252.h"

// The process environment, handed unchanged to the spawned nmcli.
extern char** environ;

namespace plumeroc::platform {
namespace {

constexpr std::size_t kMaxConnections = 16;
// Output is appended only while it is under this size, and one read adds up to 4096 bytes, so up
// to 20479 bytes may be kept.
constexpr std::size_t kMaxOutput = 16 * 1024;
constexpr int kProgressEveryMs = 1000;
// NetworkManager's own limit on an activation; a modem may take long.
constexpr const char* kActivationWaitSeconds = "90";

std::string trimmedLine(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  return text;
}

struct Finished {
  bool succeeded = false;
  std::string output;  // standard output and error together
};

// Runs argv and calls progress every second until it ends; pid receives the child's id while it runs.
Finished runWatched(const std::vector<std::string>& argv, const std::function<void()>& progress,
                    std::atomic<int>& pid) {
  Finished finished;
  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) return finished;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's standard output and error both go to the pipe's write end. The dup2 copies lose
  // close-on-exec, so only they survive the exec.
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, out[1], 2);
  // Standard input is /dev/null, so anything nmcli tries to read there meets end of input at once.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  std::vector<std::string> copies = argv;
  std::vector<char*> args;
  for (auto& a : copies) args.push_back(a.data());
  args.push_back(nullptr);
  pid_t child = -1;
  const int spawned = posix_spawnp(&child, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  if (spawned != 0) {
    ::close(out[0]);
    return finished;
  }
  pid = child;
  for (;;) {
    pollfd wait{out[0], POLLIN, 0};
    const int ready = ::poll(&wait, 1, kProgressEveryMs);
    if (ready < 0 && errno == EINTR) continue;
    // Poll timed out: a silent second still produces a progress call.
    if (ready == 0) {
      progress();
      continue;
    }
    char buffer[4096];
    const ssize_t n = ::read(out[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    // End of file or a read error ends the wait for output.
    if (n <= 0) break;
    if (finished.output.size() < kMaxOutput) finished.output.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(out[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // Cleared once the child is reaped, so the destructor no longer signals it.
  pid = -1;
  finished.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return finished;
}

// A file of the user alone holding the secrets nmcli may ask for, whatever the connection's kind.
std::string writePasswordFile(const std::string& password) {
  // With an empty password no file is made, and the dial passes no passwd-file argument.
  if (password.empty()) return {};
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::string path = std::string(runtime && *runtime ? runtime : "/tmp") + "/plumeroc-dial-XXXXXX";
  // mkstemp replaces the XXXXXX with a unique suffix and creates the file exclusively.
  const int fd = ::mkstemp(path.data());  // mode 0600
  if (fd < 0) return {};
  const std::string utf8 = text::cp1252ToUtf8(password);
  std::string content;
  // One key:value line for each kind of connection's password setting, so the same file serves
  // mobile, PPPoE and VPN profiles.
  for (const char* key : {"gsm.password", "cdma.password", "pppoe.password", "vpn.secrets.password"})
    content += std::string(key) + ":" + utf8 + "\n";
  const bool written = ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
  ::close(fd);
  // After a short write the file is removed and the dial goes on without one.
  if (!written) {
    ::unlink(path.c_str());
    return {};
  }
  return path;
}

}  // namespace

// A backslash makes the next character literal, and an unescaped newline ends a name. Empty lines
// are skipped and only the first 16 names are kept. For example, Home\:Net, newline, Work, newline
// gives Home:Net and Work.
std::vector<std::string> nmcliConnectionNames(std::string_view output) {
  std::vector<std::string> names;
  std::string name;
  bool escaped = false;
  bool any = false;
  for (const char c : output) {
    if (escaped) {
      name += c;
      escaped = false;
    } else if (c == '\\') {
      escaped = true;
    } else if (c == '\n') {
      if (any && names.size() < kMaxConnections) names.push_back(text::utf8ToCp1252(trimmedLine(name)));
      name.clear();
      any = false;
      continue;
    } else {
      name += c;
    }
    any = true;
  }
  if (any && names.size() < kMaxConnections) names.push_back(text::utf8ToCp1252(trimmedLine(name)));
  return names;
}

NmcliDialUp::~NmcliDialUp() {
  // Terminating a running nmcli closes its pipe, so the dial thread's read ends and the join below
  // can return.
  if (const int pid = child_.load(); pid > 0) ::kill(pid, SIGTERM);
  if (dialing_.joinable()) dialing_.join();
}

std::optional<std::vector<std::string>> NmcliDialUp::connectionNames() {
  const auto output = runProgram({"nmcli", "-t", "-f", "NAME", "connection", "show"});
  if (!output) return std::nullopt;
  return nmcliConnectionNames(*output);
}

bool NmcliDialUp::isActive(std::string_view name) {
  const auto output = runProgram({"nmcli", "-t", "-f", "NAME", "connection", "show", "--active"});
  if (!output) return false;
  for (const std::string& active : nmcliConnectionNames(*output))
    if (active == name) return true;
  return false;
}

bool NmcliDialUp::dial(const std::string& name, const std::string& /*user*/, const std::string& password,
                                StateReport report) {
  // One dial at a time: a dial asked again while one runs is the running one.
  if (running_.exchange(true)) return true;
  // Assigning to a joinable std::thread calls std::terminate. So the previous dial's thread, which
  // has already cleared running_, is joined first.
  if (dialing_.joinable()) dialing_.join();
  dialing_ = std::thread([this, name, password, report = std::move(report)] {
    const std::string passwords = writePasswordFile(password);
    std::vector<std::string> argv{"nmcli", "--wait", kActivationWaitSeconds, "connection", "up", "id",
                                  text::cp1252ToUtf8(name)};
    if (!passwords.empty()) {
      argv.push_back("passwd-file");
      argv.push_back(passwords);
    }
    report(kDialConnectingDevice, {});
    const Finished finished = runWatched(argv, [&report] { report(kDialConnectingDevice, {}); }, child_);
    if (!passwords.empty()) ::unlink(passwords.c_str());
    running_ = false;
    if (finished.succeeded)
      report(kDialConnected, {});
    else
      report(kDialDisconnected, text::utf8ToCp1252(trimmedLine(finished.output)));
  });
  return true;
}

void NmcliDialUp::hangUp(const std::string& name) {
  runProgram({"nmcli", "connection", "down", "id", text::cp1252ToUtf8(name)});
}

}  // namespace plumeroc::platform
