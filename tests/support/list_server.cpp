#include "support/list_server.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace plumeroc::testing {

ListServer::ListServer(std::string dir, bool tls) : tls_(tls) {
  std::string key;
  if (tls) {
    certFile_ = keys_.path() + "cert.pem";
    key = keys_.path() + "key.pem";
    const std::string command =
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj /CN=localhost "
        "-addext subjectAltName=DNS:localhost -keyout '" + key + "' -out '" + certFile_ + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) throw std::runtime_error("openssl req failed");
  }
  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("pipe failed");
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    if (tls)
      execlp("python3", "python3", PLUMEROC_LIST_SERVER, dir.c_str(), certFile_.c_str(), key.c_str(), nullptr);
    else
      execlp("python3", "python3", PLUMEROC_LIST_SERVER, dir.c_str(), nullptr);
    _exit(127);
  }
  close(out[1]);
  FILE* in = fdopen(out[0], "r");
  unsigned port = 0;
  const bool read = in && std::fscanf(in, "%u", &port) == 1;
  if (in) std::fclose(in);
  if (!read || port == 0) {
    stop();
    throw std::runtime_error("the list server did not start");
  }
  port_ = static_cast<std::uint16_t>(port);
}

ListServer::~ListServer() { stop(); }

std::string ListServer::base() const {
  return (tls_ ? "https://localhost:" : "http://127.0.0.1:") + std::to_string(port_) + "/";
}

void ListServer::stop() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

}  // namespace plumeroc::testing
