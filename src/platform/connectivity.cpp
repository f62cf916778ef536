/*
 * Decides whether the machine is online, for SystemConnectivity::online. It first asks
 * NetworkManager through nmcli, which runProgram runs with a three-second limit, and trusts a
 * full, limited, portal or none answer. Otherwise it reads the kernel's IPv4 and IPv6 route tables
 * and looks for a default route that is up and not a reject route. The runner and reader are
 * injected, so the parsing functions see only text.
 */
#include "platform/connectivity.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "platform/file_io.h"

// posix_spawnp gets the process's own environment, so the PATH lookup and nmcli see what the
// caller sees.
extern char** environ;

namespace plumeroc::platform {
namespace {

constexpr int kAnswerWithinMs = 3000;
constexpr std::size_t kMaxOutput = 64 * 1024;

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
  return s;
}

// The blank-separated fields of a line.
std::vector<std::string_view> fields(std::string_view line) {
  // Runs of spaces or tabs count as one separator and never produce empty fields.
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

template <class F>
void forEachLine(std::string_view text, F&& f) {
  // A final newline yields no empty last line.
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    f(text.substr(start, end - start));
    start = end + 1;
  }
}

bool hexFlags(std::string_view text, unsigned long& flags) {
  // Accepts at most eight hex digits; e.g. "0003" gives 3, which has the kRouteUp bit set.
  if (text.empty() || text.size() > 8) return false;
  flags = 0;
  for (const char c : text) {
    unsigned long digit = 0;
    if (c >= '0' && c <= '9') digit = static_cast<unsigned long>(c - '0');
    else if (c >= 'a' && c <= 'f') digit = static_cast<unsigned long>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F') digit = static_cast<unsigned long>(c - 'A' + 10);
    else return false;
    flags = flags * 16 + digit;
  }
  return true;
}

// These match the kernel's RTF_UP and RTF_REJECT route flags.
constexpr unsigned long kRouteUp = 0x0001;
constexpr unsigned long kRouteReject = 0x0200;

}  // namespace

std::optional<bool> nmcliConnectivity(std::string_view output) {
  const std::string_view state = trimmed(output);
  // The input is trimmed, so "full\n" counts. "unknown" or any other text gives nothing, which
  // makes the caller fall back to the routes.
  if (state == "none") return false;
  if (state == "full" || state == "limited" || state == "portal") return true;
  return std::nullopt;
}

bool hasDefaultRoute(std::string_view ipv4Routes, std::string_view ipv6Routes) {
  bool found = false;
  // Iface Destination Gateway Flags RefCnt Use Metric Mask ...
  forEachLine(ipv4Routes, [&](std::string_view line) {
    const auto f = fields(line);
    unsigned long flags = 0;
    // A zero destination and a zero mask mark the IPv4 default route; e.g. an eth0 line with flags
    // 0003 and mask 00000000 counts. The header line fails these tests and is skipped.
    if (f.size() >= 8 && f[1] == "00000000" && f[7] == "00000000" && hexFlags(f[3], flags) && (flags & kRouteUp) &&
        !(flags & kRouteReject))
      found = true;
  });
  // Destination PrefixLength Source SourcePrefix NextHop Metric RefCnt Use Flags Iface
  forEachLine(ipv6Routes, [&](std::string_view line) {
    const auto f = fields(line);
    unsigned long flags = 0;
    // An all-zero destination with prefix length 00 is the IPv6 default route, and routes on lo
    // never count.
    if (f.size() >= 10 && f[0] == std::string_view("00000000000000000000000000000000") && f[1] == "00" &&
        f[9] != "lo" && hexFlags(f[8], flags) && (flags & kRouteUp) && !(flags & kRouteReject))
      found = true;
  });
  return found;
}

std::optional<std::string> runProgram(const std::vector<std::string>& argv) {
  if (argv.empty()) return std::nullopt;
  int out[2];
  // O_CLOEXEC keeps the pipe's ends out of the child, except the write end duplicated onto its
  // standard output.
  if (::pipe2(out, O_CLOEXEC) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> args;
  // posix_spawnp takes non-const char pointers, so the arguments are copied into strings owned
  // here.
  std::vector<std::string> copies = argv;
  for (auto& a : copies) args.push_back(a.data());
  args.push_back(nullptr);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  if (spawned != 0) {
    ::close(out[0]);
    return std::nullopt;
  }
  std::string output;
  bool complete = false;
  // One deadline covers the whole answer: each poll waits only for what is left of the three
  // seconds.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerWithinMs);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd wait{out[0], POLLIN, 0};
    if (::poll(&wait, 1, static_cast<int>(left.count())) <= 0) break;
    char buffer[4096];
    const ssize_t n = ::read(out[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    // A read of zero is end of file and marks the output complete; a read error leaves it
    // incomplete.
    if (n <= 0) {
      complete = n == 0;
      break;
    }
    // Output beyond 64 KiB stops reading without completing, so the child is killed and nothing is
    // returned.
    if (output.size() + static_cast<std::size_t>(n) > kMaxOutput) break;
    output.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(out[0]);
  if (!complete) ::kill(pid, SIGKILL);  // the program we started, silent too long
  int status = 0;
  // The child is always reaped, and the wait is retried when a signal interrupts it.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // The output is used only when end of file was read and the program exited with status 0.
  if (!complete || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return output;
}

SystemConnectivity::SystemConnectivity()
    : SystemConnectivity(runProgram, [](std::string_view path) { return readFile(path, kMaxOutput * 16); }) {}

SystemConnectivity::SystemConnectivity(Runner runner, Reader reader)
    : runner_(std::move(runner)), reader_(std::move(reader)) {}

bool SystemConnectivity::online() {
  if (const auto answer = runner_({"nmcli", "-t", "-f", "CONNECTIVITY", "general"}))
    if (const auto verdict = nmcliConnectivity(*answer)) return *verdict;
  // A route file that cannot be read counts as empty and adds no default route, so with both
  // unreadable the machine counts as offline.
  return hasDefaultRoute(reader_("/proc/net/route").value_or(""), reader_("/proc/net/ipv6_route").value_or(""));
}

}  // namespace plumeroc::platform
