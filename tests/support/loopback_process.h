#pragma once
// A test's helper server as a child process: a program that prints its loopback port on its first
// line and serves until it is killed; and the self-signed certificate such a server presents.
#include <cstdint>
#include <string>
#include <vector>

namespace plumeroc::testing {

class LoopbackProcess {
 public:
  // Runs the program (argv[0] found on PATH) and reads its port. Throws std::runtime_error.
  explicit LoopbackProcess(const std::vector<std::string>& argv);
  ~LoopbackProcess() { stop(); }
  LoopbackProcess(const LoopbackProcess&) = delete;
  LoopbackProcess& operator=(const LoopbackProcess&) = delete;

  std::uint16_t port() const { return port_; }
  // Stops the process: its port then refuses connections.
  void stop();

 private:
  int pid_ = -1;
  std::uint16_t port_ = 0;
};

// Writes DIR/cert.pem and DIR/key.pem: a fresh self-signed certificate for the name "localhost".
// Throws std::runtime_error.
void makeLocalhostCertificate(const std::string& dir);

}  // namespace plumeroc::testing
