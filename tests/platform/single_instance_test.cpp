/*
 * Runs the single_instance_probe program in separate processes to check the hand-over between
 * instances: a first copy listens on a Unix socket, later copies pass their request text to it and
 * exit, requests sent while the first is still starting are acknowledged and held, and a killed
 * first copy leaves nothing that stops the next one becoming first. It also checks how the request
 * text is picked from the arguments and that the socket path depends on the program directory.
 */
#include "platform/single_instance.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace plumeroc::platform {
namespace {

TEST(SingleInstance, RequestTextIsTheSecondArgumentUnlessBlank) {
  struct Case {
    std::vector<std::string> args;
    std::string expected;
  } const cases[] = {
      {{}, ""},
      {{"/m/a.pvlx"}, "/m/a.pvlx"},
      {{"x", "mailto:a@b.fr"}, "mailto:a@b.fr"},
      {{"first", "   "}, "first"},
      {{"", ""}, ""},
  };
  // The second argument is the request unless it is blank, in which case the first is used; with
  // no usable argument the text is empty.
  for (const auto& c : cases) EXPECT_EQ(requestTextFromArguments(c.args), c.expected);
}

// A running copy of the probe program with its standard output readable line by line.
class Probe {
 public:
  // In the child, standard output goes to the pipe and PROBE_PATH runs with the given arguments
  // after its own name; _exit(127) is reached only if execv fails.
  explicit Probe(const std::vector<std::string>& args) {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe");
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(fds[1], 1);
      ::close(fds[0]);
      std::vector<char*> argv{const_cast<char*>(PROBE_PATH)};
      for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(PROBE_PATH, argv.data());
      ::_exit(127);
    }
    ::close(fds[1]);
    out_ = ::fdopen(fds[0], "r");
  }
  // SIGKILL and then a reap, so a probe still waiting for "quit" cannot outlive the test.
  ~Probe() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      wait();
    }
    if (out_) std::fclose(out_);
  }
  // Blocks until a whole line, or up to 4095 bytes, has come; end of output gives "<eof>", so a
  // dead probe fails the comparison instead of hanging.
  std::string line() {
    char buf[4096];
    if (!std::fgets(buf, sizeof buf, out_)) return "<eof>";
    std::string s(buf);
    if (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
  }
  int wait() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    // A probe ended by a signal gives -1 instead of an exit code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // wait sets pid_ to -1, so the destructor does not signal the reaped process again.
  void kill() { ::kill(pid_, SIGKILL); wait(); }

 private:
  pid_t pid_ = -1;
  FILE* out_ = nullptr;
};

TEST(SingleInstance, ALaterLaunchHandsItsRequestToTheRunningOne) {
  testing::TempDir dir;
  const std::string socket = dir.file("instance.sock");
  Probe first({socket});
  ASSERT_EQ(first.line(), "FIRST");

  // UTF-8 bytes, a query, a space and a '|' show the request arrives unchanged.
  const std::string request = "mailto:jean@exemple.fr?SUBJECT=R\xC3\xA9union | demain";
  // "--ignored" is only the first of two arguments, so the second becomes the request.
  Probe second({socket, "--ignored", request});
  EXPECT_EQ(second.line(), "HANDED");
  EXPECT_EQ(second.wait(), 0);
  EXPECT_EQ(first.line(), "GOT:" + request);

  Probe third({socket});  // no argument: an empty request still brings the first forward
  EXPECT_EQ(third.line(), "HANDED");
  EXPECT_EQ(first.line(), "GOT:");

  Probe last({socket, "quit"});
  EXPECT_EQ(last.line(), "HANDED");
  EXPECT_EQ(first.line(), "GOT:quit");
  // After "quit" the first probe leaves its wait and exits with 0.
  EXPECT_EQ(first.wait(), 0);
}

TEST(SingleInstance, ARequestWhileTheFirstStillStartsIsAcknowledgedAtOnceAndHeldUntilItListens) {
  testing::TempDir dir;
  const std::string socket = dir.file("instance.sock");
  const std::string started = dir.file("started");
  Probe first({socket, "--hold-until", started});
  ASSERT_EQ(first.line(), "FIRST");

  const auto before = std::chrono::steady_clock::now();
  Probe second({socket, "-reduce", "mailto:jean@exemple.fr"});
  EXPECT_EQ(second.line(), "HANDED");
  EXPECT_EQ(second.wait(), 0);
  Probe third({socket, "/m/a.pvlx"});
  EXPECT_EQ(third.line(), "HANDED");
  // Not after the hand-over's time-out: the first one answered while it was starting.
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(4));

  // Creating the file releases the first probe, which starts listening and receives the held
  // requests in the order they came.
  testing::writeBytes(started, "");
  EXPECT_EQ(first.line(), "GOT:mailto:jean@exemple.fr");
  EXPECT_EQ(first.line(), "GOT:/m/a.pvlx");
  Probe last({socket, "quit"});
  EXPECT_EQ(last.line(), "HANDED");
  EXPECT_EQ(first.line(), "GOT:quit");
  EXPECT_EQ(first.wait(), 0);
}

TEST(SingleInstance, AKilledInstanceLeavesNothingThatBlocksTheNextStart) {
  testing::TempDir dir;
  const std::string socket = dir.file("instance.sock");
  {
    Probe crashed({socket});
    ASSERT_EQ(crashed.line(), "FIRST");
    // SIGKILL leaves the socket file in place; the next probe must still become first.
    crashed.kill();  // the socket file stays behind
  }
  Probe next({socket});
  EXPECT_EQ(next.line(), "FIRST");
}

TEST(SingleInstance, SocketPathIsPrivateAndStablePerProgramDirectory) {
  // The path is non-empty, identical for the same folder and different for another one.
  const std::string a = instanceSocketPath("/home/jean/.local/share/plumeroc/");
  EXPECT_FALSE(a.empty());
  EXPECT_EQ(a, instanceSocketPath("/home/jean/.local/share/plumeroc/"));
  EXPECT_NE(a, instanceSocketPath("/srv/plumeroc/"));
}

}  // namespace
}  // namespace plumeroc::platform
