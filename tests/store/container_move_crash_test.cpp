// Crash injection: a batch move of 200 messages (in batches of 16) run in a child process, killed
// with SIGKILL at random points 20 times. After every strike each message must be in one place or
// both, never in neither; after the next start's resolution, in exactly one, with no half copy
// left. A last run then moves what is left.
//
// The strikes are drawn from a seed the test prints; PLUMEROC_CRASH_SEED=N replays it.
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/file_io.h"
#include "store/container_mover.h"
#include "support/temp_dir.h"

extern char** environ;

namespace plumeroc::store {
namespace {

constexpr int kMessages = 200;

struct Child {
  pid_t pid = -1;
  int steps = -1;
};

Child spawnMove(const std::string& dataDir) {
  int out[2];
  if (::pipe(out) != 0) throw std::runtime_error("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, out[1]);
  std::string path = MOVE_CHILD_PATH, dir = dataDir;
  char* argv[] = {path.data(), dir.data(), nullptr};
  Child child;
  const int rc = posix_spawn(&child.pid, path.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  if (rc != 0) throw std::runtime_error("spawn");
  child.steps = out[0];
  return child;
}

int reap(Child& child) {
  int status = 0;
  ::waitpid(child.pid, &status, 0);
  ::close(child.steps);
  return status;
}

// How many files of the two folders hold each message (by content); what else is there.
std::map<std::string, int> copiesOf(const std::string& dataDir, std::vector<std::string>& strays) {
  std::map<std::string, int> copies;
  for (const char* folder : {"acc/", "ARCHIVE/"})
    for (const auto& name : platform::listDirectory(dataDir + folder)) {
      if (!name.ends_with(".pvlx")) {
        strays.push_back(std::string(folder) + name);
        continue;
      }
      ++copies[platform::readFile(dataDir + folder + name).value_or("?")];
    }
  return copies;
}

std::string content(int i) { return "message " + std::to_string(i) + std::string(300 + i * 13, 'x'); }

TEST(ContainerMoveCrash, KilledAtRandomPointsEveryMessageStaysInOnePlaceOrBothAndEndsInOne) {
  ::plumeroc::testing::TempDir dir;
  for (int i = 0; i < kMessages; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "acc/m%03d.pvlx", i);
    ::plumeroc::testing::writeBytes(dir.file(name), content(i));
  }
  // A few names already taken in the archive: those messages get new names, nothing is replaced.
  ::plumeroc::testing::writeBytes(dir.file("ARCHIVE/m005.pvlx"), "another message");
  ::plumeroc::testing::writeBytes(dir.file("ARCHIVE/m150.pvlx"), "yet another");

  const char* replay = std::getenv("PLUMEROC_CRASH_SEED");
  const std::uint32_t seed =
      replay ? static_cast<std::uint32_t>(std::strtoul(replay, nullptr, 10)) : std::random_device{}();
  std::printf("crash seed %u\n", seed);
  RecordProperty("seed", std::to_string(seed));
  SCOPED_TRACE("crash seed " + std::to_string(seed) + " (PLUMEROC_CRASH_SEED replays it)");
  std::mt19937 random(seed);
  int cutWithTwoCopies = 0;
  // Twenty strikes, and more while none has yet left a message in both places (the case that
  // matters: the copy durable, the source not yet removed).
  for (int round = 0; round < 20 || (cutWithTwoCopies == 0 && round < 60); ++round) {
    // Most of a move's time goes in its flushes, where a kill takes effect only once the flush is
    // over: every other round strikes as soon as a few copies have their names in the archive
    // (then the flush and the sources' removal are still to come), the others after a few
    // batches and a random wait of up to about one batch.
    const int renamesToWait = round % 2 == 1 ? std::uniform_int_distribution<int>(1, 20)(random) : 0;
    const int watch = ::inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, dir.file("ARCHIVE").c_str(), IN_MOVED_TO | IN_CREATE), 0);
    Child child = spawnMove(dir.path());
    if (renamesToWait > 0) {
      alignas(inotify_event) char events[4096];
      for (int seen = 0; seen < renamesToWait;) {
        pollfd fd{watch, POLLIN, 0};
        if (::poll(&fd, 1, 2000) <= 0) break;  // the batch is over
        const ssize_t n = ::read(watch, events, sizeof events);
        for (ssize_t at = 0; at < n;) {
          const auto* event = reinterpret_cast<const inotify_event*>(events + at);
          if (std::string_view(event->name).ends_with(".pvlx")) ++seen;
          at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
      }
    } else {
      const int moves = std::uniform_int_distribution<int>(0, 3)(random);
      char step;
      for (int i = 0; i < moves && ::read(child.steps, &step, 1) == 1; ++i) {
      }
      const auto until = std::chrono::steady_clock::now() +
                         std::chrono::microseconds(std::uniform_int_distribution<int>(0, 30000)(random));
      while (std::chrono::steady_clock::now() < until) {
      }
    }
    ::kill(child.pid, SIGKILL);
    ::close(watch);
    reap(child);

    std::vector<std::string> strays;
    auto copies = copiesOf(dir.path(), strays);
    for (int i = 0; i < kMessages; ++i) {
      ASSERT_GE(copies[content(i)], 1) << "message " << i << " lost in round " << round;
      if (copies[content(i)] == 2) ++cutWithTwoCopies;
    }
    ASSERT_TRUE(hasInterruptedMoves(dir.path()) || strays.empty());
    resolveInterruptedMoves(dir.path());
    strays.clear();
    copies = copiesOf(dir.path(), strays);
    EXPECT_TRUE(strays.empty()) << strays.front();
    for (int i = 0; i < kMessages; ++i) ASSERT_EQ(copies[content(i)], 1) << "message " << i << ", round " << round;
  }
  EXPECT_GT(cutWithTwoCopies, 0) << "no strike left a message in both places";

  Child last = spawnMove(dir.path());
  char buffer[256];
  while (::read(last.steps, buffer, sizeof buffer) > 0) {
  }
  const int status = reap(last);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(platform::listDirectory(dir.file("acc")).empty());
  EXPECT_EQ(platform::listDirectory(dir.file("ARCHIVE")).size(), std::size_t{kMessages + 2});
  EXPECT_EQ(platform::readFile(dir.file("ARCHIVE/m005.pvlx")), "another message");
  EXPECT_FALSE(hasInterruptedMoves(dir.path()));
}

}  // namespace
}  // namespace plumeroc::store
