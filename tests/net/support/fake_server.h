#pragma once
// A scripted server on loopback for transcript tests: it plays its steps against one client
// connection and records every line the client sent, for the cases a real server will not
// produce (garbage, a cut connection, silence).
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace plumeroc::testing {

class FakeServer {
 public:
  struct Step {
    enum class Kind { Send, Expect, Skip, Close, Hold, SendSlowly, Accept };
    Kind kind;
    std::string text;
    std::size_t count = 0;
    int delayMs = 0;
  };
  static Step send(std::string bytes) { return {Step::Kind::Send, std::move(bytes)}; }
  // The next client line must equal the text; a text ending in '*' is a prefix.
  static Step expect(std::string line) { return {Step::Kind::Expect, std::move(line)}; }
  // Reads n client lines without answering in between (a pipelined batch).
  static Step skip(std::size_t n) { return {Step::Kind::Skip, {}, n}; }
  static Step close() { return {Step::Kind::Close, {}}; }
  // Keeps the connection open, answering nothing, until the client goes away.
  static Step hold() { return {Step::Kind::Hold, {}}; }
  // Closes this connection and takes the client's next one.
  static Step accept() { return {Step::Kind::Accept, {}}; }
  // The bytes in pieces, delayMs apart.
  static Step sendSlowly(std::string bytes, std::size_t pieces, int delayMs) {
    return {Step::Kind::SendSlowly, std::move(bytes), pieces, delayMs};
  }

  explicit FakeServer(std::vector<Step> script);
  ~FakeServer();
  FakeServer(const FakeServer&) = delete;
  FakeServer& operator=(const FakeServer&) = delete;

  std::uint16_t port() const { return port_; }
  // Waits for the end of the script (at most a few seconds); then the transcript is complete.
  void finish();
  std::vector<std::string> received() const;
  // The first step that did not go as written, or empty.
  std::string failure() const;

 private:
  void run();
  bool readLine(int fd, std::string& line);

  std::vector<Step> script_;
  int listener_ = -1;
  int stopPipe_[2] = {-1, -1};
  std::uint16_t port_ = 0;
  std::string pending_;
  mutable std::mutex mutex_;
  std::vector<std::string> received_;
  std::string failure_;
  std::thread thread_;
};

}  // namespace plumeroc::testing
