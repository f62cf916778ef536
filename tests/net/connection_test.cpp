/*
 * Checks Connection::open and reads against real loopback sockets that the test controls. The
 * cases are a bound port that never listens, a name that cannot resolve, a listener whose accept
 * queue is full, and cancellation through a shared CancelSignal. Failures are compared by
 * NetErrorKind and, for user-facing cases, by words in the message.
 */
#include "net/connection.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "net/net_error.h"

namespace plumeroc::net {
namespace {

// A listening socket on loopback that the test controls.
struct Listener {
  // Binding to port 0 lets the system pick a free port, which getsockname then reads back.
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  std::uint16_t port = 0;
  explicit Listener(int backlog) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    bind(fd, reinterpret_cast<sockaddr*>(&a), size);
    // A negative backlog skips listen, leaving the port bound but refusing connections.
    if (backlog >= 0) listen(fd, backlog);
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size);
    port = ntohs(a.sin_port);
  }
  ~Listener() { close(fd); }
};

// Returns the NetError f throws. When nothing is thrown it returns a Closed error saying "no
// error", which the caller's kind check then rejects.
NetError failure(const std::function<void()>& f) {
  try {
    f();
  } catch (const NetError& e) {
    return e;
  }
  return NetError(NetErrorKind::Closed, "no error");
}

TEST(Connection, RefusedAndUnknownServersSayWhy) {
  Listener notListening(-1);  // bound, never listening: the port refuses
  const auto refused = failure([&] { Connection::open("127.0.0.1", notListening.port, {}); });
  EXPECT_EQ(refused.kind(), NetErrorKind::Connect);
  EXPECT_NE(std::string(refused.what()).find("127.0.0.1:" + std::to_string(notListening.port)), std::string::npos);
  // The message must name the address and port and contain the stem "refus".
  EXPECT_NE(std::string(refused.what()).find("refus"), std::string::npos);
  // No "LOGIN" or "AUTHO" in a connection failure: the check reads those as a refused password.
  EXPECT_EQ(std::string(refused.what()).find("LOGIN"), std::string::npos);

  // The .invalid top-level domain is reserved and never resolves, so this must fail at name
  // resolution.
  EXPECT_EQ(failure([] { Connection::open("no-such-host.invalid", 110, {}); }).kind(), NetErrorKind::Resolve);
}

TEST(Connection, ConnectTimeOutWhenTheServerNeverAccepts) {
  // A full accept queue: the next handshakes are left unanswered.
  Listener full(0);
  std::vector<std::unique_ptr<Connection>> filling;
  ConnectionOptions options;
  options.connectTimeoutMs = 150;
  NetError last(NetErrorKind::Closed, "");
  const auto start = std::chrono::steady_clock::now();
  // Open connections stay in filling so the queue remains full; the loop stops at the first
  // failure, expected to be the 150 ms connect timeout.
  for (int i = 0; i < 8; ++i) {
    try {
      filling.push_back(Connection::open("127.0.0.1", full.port, options));
    } catch (const NetError& e) {
      last = e;
      break;
    }
  }
  EXPECT_EQ(last.kind(), NetErrorKind::Connect);
  EXPECT_NE(std::string(last.what()).find("d\xE9""lai"), std::string::npos);
  // The three-second bound shows the configured 150 ms ended the wait, not a longer system
  // default.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
}

TEST(Connection, CancelBeforeOrDuringAWait) {
  Listener server(4);
  ConnectionOptions options;
  options.cancel = std::make_shared<CancelSignal>();
  auto connection = Connection::open("127.0.0.1", server.port, options);
  // The unsynchronised thread may cancel before or during the blocking read; both must end the
  // read with Cancelled.
  std::thread stopper([&] { connection->cancel(); });
  EXPECT_EQ(failure([&] { connection->readLine(100); }).kind(), NetErrorKind::Cancelled);
  stopper.join();
  // Already cancelled: nothing more is even tried.
  EXPECT_EQ(failure([&] { Connection::open("127.0.0.1", server.port, options); }).kind(), NetErrorKind::Cancelled);
}

}  // namespace
}  // namespace plumeroc::net
