/*
 * A launch first derives a socket path from the program directory, then tries an exclusive flock
 * on path + ".lock". The winner binds and listens on the socket and starts a receiving thread. A
 * later launch connects, sends a 4-byte big-endian length and the request, and waits for a
 * one-byte acknowledgement. The receiving thread keeps requests in held_ under the mutex until
 * listen installs a callback, then passes each one to it. Both sides check the peer's uid with
 * SO_PEERCRED, and each wait for a send or receive gives up after five seconds.
 */
#include "platform/single_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>

#include "text/case.h"

namespace plumeroc::platform {
namespace {

// A longer request is cut to this size by the sender; a header above it makes the receiver drop
// the request without acknowledging.
constexpr std::uint32_t kMaxRequest = 1u << 20;
constexpr char kAck = '\x06';
constexpr int kPeerTimeoutMs = 5000;

bool fillAddress(const std::string& path, sockaddr_un& addr) {
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  // The path must leave room for a terminating NUL in sun_path, which the memset already supplies,
  // so a path of sizeof(sun_path) bytes or more is refused.
  if (path.size() >= sizeof addr.sun_path) return false;
  std::memcpy(addr.sun_path, path.data(), path.size());
  return true;
}

// Waits until fd is readable/writable; false on timeout or error.
bool waitFor(int fd, short events, int timeoutMs) {
  pollfd p{fd, events, 0};
  for (;;) {
    const int r = ::poll(&p, 1, timeoutMs);
    // A signal interrupting poll restarts the wait with the full timeout.
    if (r < 0 && errno == EINTR) continue;
    // A timeout, an error, or revents without the asked event (only POLLHUP, for instance) all
    // count as failure.
    return r > 0 && (p.revents & events) != 0;
  }
}

bool sendAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    if (!waitFor(fd, POLLOUT, kPeerTimeoutMs)) return false;
    // MSG_NOSIGNAL makes a peer that has closed produce an EPIPE error here rather than a SIGPIPE
    // for the process.
    const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool receiveAll(int fd, char* data, std::size_t size) {
  while (size > 0) {
    if (!waitFor(fd, POLLIN, kPeerTimeoutMs)) return false;
    const ssize_t n = ::recv(fd, data, size, 0);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    // Zero means the peer closed before all bytes came, which fails like any other error.
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

int connectTo(const std::string& path) {
  sockaddr_un addr{};
  if (!fillAddress(path, addr)) return -1;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool peerIsSameUser(int fd) {
  ucred cred{};
  socklen_t len = sizeof cred;
  // If the credentials cannot be read, the peer is refused.
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == ::getuid();
}

// Hands the request to the running instance and waits for its acknowledgement. The running
// instance may still be starting, so the socket is tried for a few seconds.
bool handOver(const std::string& path, std::string_view request) {
  int fd = -1;
  // Up to 50 tries 100 ms apart, about five seconds, cover an instance that holds the lock but has
  // not bound its socket yet.
  for (int attempt = 0; attempt < 50 && fd < 0; ++attempt) {
    fd = connectTo(path);
    if (fd < 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  if (fd < 0) return false;
  bool ok = peerIsSameUser(fd);
  // Example: a 3-byte request gives the header 00 00 00 03, most significant byte first, which
  // serve decodes the same way.
  const auto size = static_cast<std::uint32_t>(request.size() > kMaxRequest ? kMaxRequest : request.size());
  const unsigned char header[4] = {static_cast<unsigned char>(size >> 24), static_cast<unsigned char>(size >> 16),
                                   static_cast<unsigned char>(size >> 8), static_cast<unsigned char>(size)};
  char ack = 0;
  // Only a complete send followed by exactly the kAck byte counts as handed over; the socket is
  // closed in every case.
  ok = ok && sendAll(fd, reinterpret_cast<const char*>(header), 4) && sendAll(fd, request.data(), size) &&
       receiveAll(fd, &ack, 1) && ack == kAck;
  ::close(fd);
  return ok;
}

// The private runtime folder, checked to be a real folder of ours that nobody else can enter.
std::string runtimeFolder() {
  // XDG_RUNTIME_DIR is used only when it names a directory owned by this user.
  if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg && *xdg) {
    struct stat st {};
    if (::stat(xdg, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid()) return xdg;
  }
  const std::string dir = "/tmp/plumeroc-" + std::to_string(::getuid());
  ::mkdir(dir.c_str(), 0700);
  struct stat st {};
  // lstat rather than stat refuses a symlink at this path, and the folder must be ours with no
  // group or other bits. mkdir's result is ignored, since an existing folder passes when these
  // checks hold.
  if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() || (st.st_mode & 077) != 0)
    return {};
  return dir;
}

}  // namespace

std::string requestTextFromArguments(const std::vector<std::string>& arguments) {
  // Example: {"open", "  "} gives "open", {"open", "mail"} gives "mail", and {} gives "".
  if (arguments.size() >= 2 && !text::trim(arguments[1]).empty()) return arguments[1];
  return arguments.empty() ? std::string() : arguments[0];
}

std::string instanceSocketPath(std::string_view programDir) {
  const std::string folder = runtimeFolder();
  if (folder.empty()) return {};
  // One instance per program directory; the directory is hashed to keep the path short.
  std::uint64_t h = 14695981039346656037ull;  // FNV-1a, the same in every build
  for (char c : programDir) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  char name[64];
  // Sixteen hex digits of the hash give every directory a name of the same length.
  std::snprintf(name, sizeof name, "/plumeroc-%016llx.sock", static_cast<unsigned long long>(h));
  return folder + name;
}

bool handOverToRunningInstance(const std::string& socketPath, std::string_view request) {
  // A running instance listens from its first moments; a socket nobody answers is a dead one's.
  const int probe = connectTo(socketPath);
  if (probe < 0) return false;
  ::close(probe);
  return handOver(socketPath, request);
}

std::unique_ptr<SingleInstance> SingleInstance::claim(const std::string& socketPath, std::string_view request,
                                                      Outcome& outcome) {
  outcome = Outcome::Failed;
  sockaddr_un addr{};
  if (socketPath.empty() || !fillAddress(socketPath, addr)) return nullptr;

  const std::string lockPath = socketPath + ".lock";
  const int lockFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (lockFd < 0) return nullptr;
  // Another process holds the lock, so that process is treated as the running instance and gets
  // the request.
  if (::flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
    ::close(lockFd);
    outcome = handOver(socketPath, request) ? Outcome::HandedOver : Outcome::Failed;
    return nullptr;
  }

  // We hold the lock: any socket file left there belongs to an instance that died.
  ::unlink(socketPath.c_str());
  const int listenFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // While bind creates the socket file, umask 077 leaves it open to the owner only; the umask is
  // process-wide, so it is restored right after.
  const mode_t oldMask = ::umask(077);
  const bool bound = listenFd >= 0 && ::bind(listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  ::umask(oldMask);
  if (!bound || ::listen(listenFd, 8) != 0) {
    if (listenFd >= 0) ::close(listenFd);
    ::close(lockFd);
    return nullptr;
  }
  outcome = Outcome::First;
  return std::unique_ptr<SingleInstance>(new SingleInstance(socketPath, lockFd, listenFd));
}

SingleInstance::SingleInstance(std::string socketPath, int lockFd, int listenFd)
    : socketPath_(std::move(socketPath)), lockFd_(lockFd), listenFd_(listenFd) {
  // Without a wake pipe, the thread still stops, but only at its next 500 ms poll timeout.
  if (::pipe2(wakeFds_, O_CLOEXEC) != 0) wakeFds_[0] = wakeFds_[1] = -1;
  // A later launch waits only a few seconds for its acknowledgement: receive at once.
  thread_ = std::jthread([this](std::stop_token stop) { serve(stop); });
}

SingleInstance::~SingleInstance() {
  if (thread_.joinable()) {
    thread_.request_stop();
    // The byte wakes the poll in serve so it sees the stop request at once instead of at the
    // timeout.
    if (wakeFds_[1] >= 0) (void)!::write(wakeFds_[1], "x", 1);
    thread_.join();
  }
  ::unlink(socketPath_.c_str());
  ::close(listenFd_);
  for (int fd : wakeFds_)
    if (fd >= 0) ::close(fd);
  ::close(lockFd_);  // releases the lock last, once the socket is gone
}

void SingleInstance::listen(std::function<void(std::string)> onRequest) {
  std::lock_guard lock(mutex_);
  onRequest_ = std::move(onRequest);
  // Held requests go out in arrival order while the mutex is held, so a request that arrives
  // meanwhile waits and comes after them.
  for (auto& request : held_) onRequest_(std::move(request));
  held_.clear();
}

void SingleInstance::serve(const std::stop_token& stop) {
  while (!stop.stop_requested()) {
    pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakeFds_[0], POLLIN, 0}};
    // The 500 ms timeout lets the loop recheck the stop request even when no launch connects.
    if (::poll(fds, wakeFds_[0] >= 0 ? 2 : 1, 500) <= 0) continue;
    // Any event on the wake pipe skips the accept; the loop condition then ends the thread.
    if (fds[1].revents != 0 || !(fds[0].revents & POLLIN)) continue;
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    unsigned char header[4];
    if (peerIsSameUser(fd) && receiveAll(fd, reinterpret_cast<char*>(header), 4)) {
      const std::uint32_t size = (std::uint32_t{header[0]} << 24) | (std::uint32_t{header[1]} << 16) |
                                 (std::uint32_t{header[2]} << 8) | header[3];
      std::string request(size <= kMaxRequest ? size : 0, '\0');
      if (size <= kMaxRequest && receiveAll(fd, request.data(), request.size())) {
        {
          std::lock_guard lock(mutex_);
          if (onRequest_)
            onRequest_(std::move(request));
          else
            held_.push_back(std::move(request));
        }
        // The acknowledgement goes out only after the request was delivered or held, so the sender
        // may end as soon as it reads it; onRequest_ itself runs on this thread under the mutex.
        sendAll(fd, &kAck, 1);
      }
    }
    ::close(fd);
  }
}

}  // namespace plumeroc::platform
