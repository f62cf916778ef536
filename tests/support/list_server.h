#pragma once
// A local HTTP or HTTPS file server for the tests of the anti-spam list download
// (tests/support/list_server.py), started by the test and stopped with it. Over HTTPS it serves a
// fresh self-signed certificate for the name "localhost" (certFile()).
#include <cstdint>
#include <string>

#include "support/loopback_process.h"
#include "support/temp_dir.h"

namespace plumeroc::testing {

class ListServer {
 public:
  // Serves the files of `dir`; `tls`: over HTTPS. Throws std::runtime_error when it cannot start.
  ListServer(std::string dir, bool tls);
  ListServer(const ListServer&) = delete;
  ListServer& operator=(const ListServer&) = delete;

  std::uint16_t port() const { return process_.port(); }
  // "http://127.0.0.1:PORT/" or "https://localhost:PORT/".
  std::string base() const;
  const std::string& certFile() const { return certFile_; }
  // Stops the server: its port then refuses connections.
  void stop() { process_.stop(); }

 private:
  TempDir keys_;
  std::string certFile_;
  bool tls_;
  LoopbackProcess process_;
};

}  // namespace plumeroc::testing
