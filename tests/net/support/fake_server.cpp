/*
 * Plays a scripted peer on a loopback port the kernel picks, for one client at a time. The
 * constructor binds the socket, then starts a thread that runs the steps in order: it reads client
 * lines through the shared pending_ buffer, records each one under the mutex, and sends, expects,
 * skips, holds, closes or accepts another connection. A pipe written by the destructor wakes every
 * poll, and each wait is also capped at ten seconds, so the thread always ends. The first step
 * that goes wrong is stored as the failure and stops the script; after finish joins the thread,
 * received and failure no longer change.
 */
#include "net/support/fake_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace plumeroc::testing {
namespace {

// Nothing in a script waits longer than this: a test never hangs on a broken client.
constexpr int kLongestWaitMs = 10000;

// A partial send is continued from where it stopped. An error or a closed peer ends it without a
// word, and the next Expect step reports the failure. MSG_NOSIGNAL keeps a closed peer from
// raising SIGPIPE in the test process.
void sendAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

// The address is zeroed, so its port is 0 and the kernel picks a free one, which getsockname reads
// back. Any failed call in the chain throws before the thread exists.
FakeServer::FakeServer(std::vector<Step> script) : script_(std::move(script)) {
  listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(listener_, 4) != 0 ||
      getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0 || pipe(stopPipe_) != 0)
    throw std::runtime_error("fake server: cannot listen");
  port_ = ntohs(address.sin_port);
  // The thread starts last, once port_ and the stop pipe are set, since run uses both.
  thread_ = std::thread([this] { run(); });
}

FakeServer::~FakeServer() {
  // The byte on the stop pipe wakes any poll in run or readLine, so the join does not wait for the
  // ten-second cap.
  [[maybe_unused]] const auto n = ::write(stopPipe_[1], "x", 1);
  if (thread_.joinable()) thread_.join();
  ::close(listener_);
  ::close(stopPipe_[0]);
  ::close(stopPipe_[1]);
}

void FakeServer::finish() {
  if (thread_.joinable()) thread_.join();
}

std::vector<std::string> FakeServer::received() const {
  std::lock_guard lock(mutex_);
  return received_;
}

std::string FakeServer::failure() const {
  std::lock_guard lock(mutex_);
  return failure_;
}

// Returns one line without its LF and any CR before it. Bytes after it stay in pending_, so a
// pipelined batch that arrives in one recv gives several lines. Returns false on timeout, stop,
// close or error.
bool FakeServer::readLine(int fd, std::string& line) {
  for (;;) {
    const auto lf = pending_.find('\n');
    if (lf != std::string::npos) {
      line = pending_.substr(0, lf);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      pending_.erase(0, lf + 1);
      std::lock_guard lock(mutex_);
      received_.push_back(line);
      return true;
    }
    pollfd waits[2] = {{fd, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
    // A readable stop pipe ends the wait even when client data is also pending.
    if (poll(waits, 2, kLongestWaitMs) <= 0 || waits[1].revents) return false;
    char buffer[65536];
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    pending_.append(buffer, static_cast<std::size_t>(n));
  }
}

void FakeServer::run() {
  pollfd waits[2] = {{listener_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
  // If no client connects within the cap, the thread ends with no failure recorded.
  if (poll(waits, 2, kLongestWaitMs) <= 0 || waits[1].revents) return;
  int fd = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
  if (fd < 0) return;
  const auto fail = [&](std::string why) {
    std::lock_guard lock(mutex_);
    if (failure_.empty()) failure_ = std::move(why);
  };
  std::string line;
  for (std::size_t i = 0; i < script_.size(); ++i) {
    const Step& step = script_[i];
    const std::string where = "step " + std::to_string(i) + ": ";
    if (step.kind == Step::Kind::Send) {
      sendAll(fd, step.text);
    } else if (step.kind == Step::Kind::SendSlowly) {
      // Each piece is size divided by count, at least one byte. For example, 10 bytes in 3 pieces
      // go out as 3, 3, 3 and 1, with a delay after each.
      const std::size_t piece = std::max<std::size_t>(1, step.text.size() / std::max<std::size_t>(1, step.count));
      for (std::size_t at = 0; at < step.text.size(); at += piece) {
        sendAll(fd, step.text.substr(at, piece));
        std::this_thread::sleep_for(std::chrono::milliseconds(step.delayMs));
      }
    } else if (step.kind == Step::Kind::Expect) {
      if (!readLine(fd, line)) {
        fail(where + "no line, expected " + step.text);
        break;
      }
      // With a trailing '*' the rest is a prefix, so "EHLO *" matches any line starting with "EHLO
      // ".
      const bool prefix = !step.text.empty() && step.text.back() == '*';
      const std::string wanted = prefix ? step.text.substr(0, step.text.size() - 1) : step.text;
      if (prefix ? line.compare(0, wanted.size(), wanted) != 0 : line != wanted) {
        fail(where + "got \"" + line + "\", expected \"" + step.text + "\"");
        break;
      }
    } else if (step.kind == Step::Kind::Skip) {
      bool ok = true;
      for (std::size_t n = 0; n < step.count && ok; ++n) ok = readLine(fd, line);
      if (!ok) {
        fail(where + "the client sent fewer lines than " + std::to_string(step.count));
        break;
      }
    } else if (step.kind == Step::Kind::Hold) {
      // Hold keeps reading and recording lines until the client closes, the stop pipe fires, or
      // ten seconds pass with nothing received.
      while (readLine(fd, line)) {
      }
    } else if (step.kind == Step::Kind::Close) {
      break;
    } else if (step.kind == Step::Kind::Accept) {
      ::close(fd);
      // Bytes left over from the old connection must not be read as lines of the new one.
      pending_.clear();
      // waits still holds the listener and the stop pipe from the start of run, so this waits for
      // the client's next connection.
      if (poll(waits, 2, kLongestWaitMs) <= 0 || waits[1].revents ||
          (fd = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC)) < 0) {
        fail(where + "no second connection");
        return;
      }
    }
  }
  ::close(fd);
}

}  // namespace plumeroc::testing
