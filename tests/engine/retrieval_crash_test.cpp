// Crash injection: a retrieval of 50 messages, run in a child process killed with SIGKILL at
// random points 20 times, then run to its end. Every message must then be stored exactly once,
// in a valid container, and nothing else may be left in the account's folder.
//
// The strikes are drawn from a seed the test prints ("crash seed N") and records as the test's
// property "seed". To replay a run's strikes, give that seed back:
//   PLUMEROC_CRASH_SEED=N ctest --test-dir build/test -L integration -R RetrievalCrash
// (the child's own timing still varies from run to run, so a replay strikes at the same steps of
// the retrieval, not at the same instructions).
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>

#include "engine/transfer_test_support.h"
#include "support/temp_dir.h"

extern char** environ;

namespace plumeroc::engine {
namespace {

using testing::TestServers;

struct Child {
  pid_t pid = -1;
  int steps = -1;  // one byte per step of the retrieval
  int pace = -1;   // one byte lets it go on from a step
};

Child spawnRetrieval(const std::string& dataDir, const TestServers::User& user) {
  int out[2], in[2];
  if (::pipe(out) != 0 || ::pipe(in) != 0) throw std::runtime_error("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  for (const int fd : {out[0], out[1], in[0], in[1]}) posix_spawn_file_actions_addclose(&actions, fd);
  const auto& s = TestServers::get();
  std::string port = std::to_string(s.pop3);
  std::vector<std::string> args = {CRASH_CHILD_PATH, dataDir, port, user.name, user.password, s.certFile};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  Child child;
  const int rc = posix_spawn(&child.pid, CRASH_CHILD_PATH, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  ::close(in[0]);
  if (rc != 0) throw std::runtime_error("spawn");
  child.steps = out[0];
  child.pace = in[1];
  return child;
}

// Lets the child make n steps; false when it ended before.
bool allowSteps(const Child& child, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    char step;
    if (::read(child.steps, &step, 1) != 1) return false;
    if (::write(child.pace, "g", 1) != 1) return false;
  }
  return true;
}

int reap(Child& child) {
  int status = 0;
  ::waitpid(child.pid, &status, 0);
  ::close(child.steps);
  if (child.pace >= 0) ::close(child.pace);
  return status;
}

TEST(RetrievalCrash, KilledAtRandomPointsThenRunToTheEndStoresEveryMessageOnce) {
  const auto& s = TestServers::get();
  const auto user = s.addUser("crash");
  std::vector<std::string> seeded;
  for (int i = 0; i < 50; ++i)
    seeded.push_back(testing::datedMessage(1 + i % 28, "Message " + std::to_string(i),
                                           std::string(static_cast<std::size_t>(200 + i * 37), 'c') + "\n"));
  s.seed(user, seeded);
  ::plumeroc::testing::TempDir dir;

  const char* replay = std::getenv("PLUMEROC_CRASH_SEED");
  const std::uint32_t seed = replay ? static_cast<std::uint32_t>(std::strtoul(replay, nullptr, 10)) : std::random_device{}();
  std::printf("crash seed %u\n", seed);
  RecordProperty("seed", std::to_string(seed));
  SCOPED_TRACE("crash seed " + std::to_string(seed) + " (PLUMEROC_CRASH_SEED replays it)");
  std::mt19937 random(seed);
  const config::Account account = testing::accountOf(user, s.pop3, false);
  const std::string folder = testing::accountFolder(dir.path(), account);
  int cutWithMessagesStoredAndOnTheServer = 0;
  std::string rounds;  // what each strike left, shown when the case that matters was not met
  // Twenty strikes, and a few more while no strike has yet cut a run that had stored messages the
  // server still holds (on a loaded machine a run may get less far in its steps).
  for (int round = 0; round < 20 || (cutWithMessagesStoredAndOnTheServer == 0 && round < 40); ++round) {
    Child child = spawnRetrieval(dir.path(), user);
    // A run makes four steps before its first message (started, account visited, connecting,
    // opened), then one for each message an earlier run stored and three for each it stores (its
    // download, its rules' question, its storing): strike mostly just past what is stored (a few
    // messages further each round), sometimes anywhere before, then a little later still, so that
    // the kill falls anywhere between two steps (in a write, a flush, a command).
    std::size_t steps = 4 + store::listContainers(folder).size() +
                        std::uniform_int_distribution<std::size_t>(0, 30)(random);
    if (round % 4 == 3) steps = std::uniform_int_distribution<std::size_t>(0, steps)(random);
    allowSteps(child, steps);
    const auto until = std::chrono::steady_clock::now() +
                       std::chrono::microseconds(std::uniform_int_distribution<int>(0, 2000)(random));
    while (std::chrono::steady_clock::now() < until) {
    }
    ::kill(child.pid, SIGKILL);
    reap(child);
    const std::size_t stored = store::listContainers(folder).size(), onServer = s.messageFiles(user).size();
    rounds += " [" + std::to_string(steps) + " steps: " + std::to_string(stored) + " stored, " +
              std::to_string(onServer) + " on the server]";
    if (stored > 0 && onServer > 0) ++cutWithMessagesStoredAndOnTheServer;
  }
  // The case that matters was met: a run cut after storing messages that the server still holds.
  EXPECT_GT(cutWithMessagesStoredAndOnTheServer, 0) << rounds;
  Child last = spawnRetrieval(dir.path(), user);
  ::close(last.pace);  // unpaced
  last.pace = -1;
  char buffer[256];
  while (::read(last.steps, buffer, sizeof buffer) > 0) {
  }
  const int status = reap(last);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  EXPECT_TRUE(s.messageFiles(user).empty());
  const auto subjects = testing::storedSubjects(folder);
  std::map<std::string, int> counts;
  for (const auto& subject : subjects) ++counts[subject];
  ASSERT_EQ(counts.size(), 50u) << ::testing::PrintToString(subjects);
  for (const auto& [subject, count] : counts) {
    EXPECT_EQ(subject.rfind("Message ", 0), 0u) << subject;
    EXPECT_EQ(count, 1) << subject;
  }
  // Containers only: no component file, no temporary, no journal.
  EXPECT_EQ(platform::listDirectory(folder).size(), 50u);
}

}  // namespace
}  // namespace plumeroc::engine
