/*
 * Starts a helper server as a child process whose standard output is a pipe, reads the port it
 * prints first, and sends SIGTERM on stop or destruction; makeLocalhostCertificate runs openssl to
 * write a certificate.
 */
#include "support/loopback_process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace plumeroc::testing {

LoopbackProcess::LoopbackProcess(const std::vector<std::string>& argv) {
  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("pipe failed");
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  close(out[1]);
  FILE* in = fdopen(out[0], "r");
  unsigned port = 0;
  // The first unsigned number on the child's output is the port; output that ends before a number
  // counts as no port, as when execvp fails and the child exits with 127.
  const bool read = in && std::fscanf(in, "%u", &port) == 1;
  if (in) std::fclose(in);
  if (!read || port == 0) {
    stop();
    throw std::runtime_error(argv.back() + ": the server did not start");
  }
  port_ = static_cast<std::uint16_t>(port);
}

void LoopbackProcess::stop() {
  // pid_ is negative before a successful fork and after a stop, so a second stop does nothing.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

void makeLocalhostCertificate(const std::string& dir) {
  const std::string command =
      "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj /CN=localhost "
      "-addext subjectAltName=DNS:localhost -keyout '" + dir + "key.pem' -out '" + dir + "cert.pem' >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) throw std::runtime_error("openssl req failed");
}

}  // namespace plumeroc::testing
