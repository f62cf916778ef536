/*
 * Listens on a loopback port chosen by the system. For each accepted client, it opens a connection
 * to the upstream loopback port and relays both directions with a fixed delay. The constructor
 * binds and starts an accept thread. Each connection gets two pump threads, one per direction, and
 * each pump runs its own writer thread that sends every received chunk once its due time has
 * passed. A shared counter closes a connection's two sockets only after both of its pumps end. The
 * destructor shuts the listener down to end the accept loop, then joins every thread.
 */
#pragma once
// A TCP relay on loopback that holds every piece of data for a fixed delay in each direction: a
// distant server, for the benchmarks that show what pipelining saves.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace plumeroc::bench {

// A TCP relay that holds every piece of data for a fixed delay in each direction.
class DelayProxy {
 public:
  // The zeroed address leaves the port at 0, so the system picks a free one, read back below with
  // getsockname.
  DelayProxy(std::uint16_t upstream, int delayMs) : upstream_(upstream), delay_(delayMs) {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    if (bind(listener_, reinterpret_cast<sockaddr*>(&a), size) != 0 || listen(listener_, 8) != 0)
      throw std::runtime_error("proxy listen");
    getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &size);
    port_ = ntohs(a.sin_port);
    // The accept thread starts last, once listener_ is bound and listening.
    acceptor_ = std::thread([this] { acceptLoop(); });
  }
  ~DelayProxy() {
    // shutdown makes the blocked accept4 return an error, which ends acceptLoop so the join can
    // finish.
    shutdown(listener_, SHUT_RDWR);
    acceptor_.join();
    // Only the acceptor thread appends to pumps_, so the vector is read here only after that
    // thread has been joined.
    for (auto& t : pumps_) t.join();
    close(listener_);
  }
  std::uint16_t port() const { return port_; }

 private:
  void acceptLoop() {
    for (;;) {
      const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) return;
      const int server = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_in a{};
      a.sin_family = AF_INET;
      a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      a.sin_port = htons(upstream_);
      // If the upstream cannot be reached, both descriptors are closed and the loop goes on to the
      // next client.
      if (connect(server, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        close(client);
        close(server);
        continue;
      }
      // TCP_NODELAY on both legs stops Nagle's algorithm from holding back small writes, which
      // would add to the chosen delay.
      const int one = 1;
      setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
      setsockopt(server, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
      // Each direction increments the counter when it ends. Whichever finishes second closes both
      // sockets, so neither pump is left using a closed descriptor.
      auto done = std::make_shared<std::atomic<int>>(0);
      const auto closeBoth = [client, server, done] {
        if (++*done == 2) {
          close(client);
          close(server);
        }
      };
      pumps_.emplace_back([this, client, server, closeBoth] {
        pump(client, server);
        closeBoth();
      });
      pumps_.emplace_back([this, client, server, closeBoth] {
        pump(server, client);
        closeBoth();
      });
    }
  }

  // Reads from one side, writes to the other delay_ ms later.
  void pump(int from, int to) {
    using Clock = std::chrono::steady_clock;
    // Each pump has its own queue. The read loop below stamps every chunk with its due time, and
    // the writer thread sends the chunks in order as each comes due.
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<std::pair<Clock::time_point, std::string>> queue;
    bool ended = false;
    std::thread writer([&] {
      for (;;) {
        std::unique_lock lock(mutex);
        ready.wait(lock, [&] { return !queue.empty() || ended; });
        // The writer leaves only when the queue is empty and the reader has ended, so everything
        // read before end of input is still delivered.
        if (queue.empty()) break;
        auto [due, data] = std::move(queue.front());
        queue.pop_front();
        // The lock is released before sleeping, so the reader keeps queuing chunks while this one
        // waits.
        lock.unlock();
        std::this_thread::sleep_until(due);
        // send may take only part of the chunk, so the loop resumes from at. On an error, the rest
        // of this chunk is dropped and the writer moves on to the next.
        for (std::size_t at = 0; at < data.size();) {
          const ssize_t n = send(to, data.data() + at, data.size() - at, MSG_NOSIGNAL);
          if (n <= 0) break;
          at += static_cast<std::size_t>(n);
        }
      }
      // The half-close passes end of input to the other side after the last delayed chunk, so a
      // close also arrives delay_ ms late.
      shutdown(to, SHUT_WR);
    });
    char buffer[65536];
    for (;;) {
      const ssize_t n = recv(from, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      std::lock_guard lock(mutex);
      // The due time is taken when the chunk is received, so each chunk is delayed by delay_ ms
      // and the gaps between chunks are kept.
      queue.emplace_back(Clock::now() + std::chrono::milliseconds(delay_), std::string(buffer, static_cast<std::size_t>(n)));
      ready.notify_one();
    }
    {
      std::lock_guard lock(mutex);
      ended = true;
    }
    ready.notify_one();
    // The pump returns, and its socket may be closed, only after every queued chunk has been sent.
    writer.join();
  }

  std::uint16_t upstream_;
  int delay_;
  int listener_;
  std::uint16_t port_ = 0;
  std::thread acceptor_;
  // Two threads per connection, kept until the destructor joins them, even after their connection
  // has ended.
  std::vector<std::thread> pumps_;
};


}  // namespace plumeroc::bench
