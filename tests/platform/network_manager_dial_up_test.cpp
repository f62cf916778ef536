/*
 * Exercises NetworkManagerDialUp against a fake NetworkManager reached over a private D-Bus
 * daemon: listing profiles, telling which is active, dialling with a password, hanging up, and
 * coping when the service or the bus is absent. Each fixture starts its own dbus-daemon, reads its
 * address from the daemon's first output line and exports it as the system bus address. The Python
 * fake, started on demand, writes each call it receives to a log file that the tests search. PATH
 * is narrowed to the empty temporary folder so that no helper program can be found.
 */
#include "platform/network_manager_dial_up.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>

#include "platform/dial_up_texts.h"
#include "platform/file_io.h"
#include "support/scoped_variable.h"
#include "support/temp_dir.h"

extern char** environ;

namespace plumeroc::platform {
namespace {

// A child process whose first line of output is awaited; ended with the test.
class Child {
 public:
  // The child's standard output becomes the pipe's write end; the parent keeps only the read end,
  // which firstLine reads.
  explicit Child(std::vector<std::string> argv) {
    int out[2];
    if (::pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    // posix_spawn takes argv[0] as a path without searching PATH, so callers pass full paths; on
    // failure pid_ is set to -1 so the destructor signals nothing.
    if (posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    output_ = out[0];
  }
  // SIGTERM and then a blocking reap, so no daemon or fake service outlives its test.
  ~Child() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
    if (output_ >= 0) ::close(output_);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // Reads one byte at a time so nothing after the newline is consumed; stops at a newline, end of
  // output, a read error or 10 seconds without data, returning what was gathered, empty if nothing
  // came.
  std::string firstLine() {
    std::string line;
    char c = 0;
    pollfd wait{output_, POLLIN, 0};
    while (::poll(&wait, 1, 10000) > 0 && ::read(output_, &c, 1) == 1 && c != '\n') line += c;
    return line;
  }

 private:
  pid_t pid_ = -1;
  int output_ = -1;
};

using States = std::vector<std::pair<int, std::string>>;

// The callback may run on another thread, so states are appended under the mutex; the wait ends
// when the last state is kDialConnected or any higher state, or after 20 seconds, and the
// collected list is returned either way.
States dialAndWait(NetworkManagerDialUp& network, const std::string& name, const std::string& password) {
  std::mutex mutex;
  std::condition_variable done;
  States states;
  // The login is always "jean"; only the profile name and the password vary between tests.
  EXPECT_TRUE(network.dial(name, "jean", password, [&](int state, std::string error) {
    std::lock_guard lock(mutex);
    states.emplace_back(state, std::move(error));
    done.notify_all();
  }));
  std::unique_lock lock(mutex);
  done.wait_for(lock, std::chrono::seconds(20), [&] { return !states.empty() && states.back().first >= kDialConnected; });
  return states;
}

// A private bus standing for the system bus, with the fake NetworkManager of
// fake_network_manager.py on it; nmcli is out of reach, so that nothing goes around the bus.
class FakeNetworkManager : public ::testing::Test {
 protected:
  void SetUp() override {
    // The daemon member is already running when SetUp starts; --print-address=1 makes its first
    // line the bus address, and an empty line means it did not start.
    address = daemon.firstLine();
    ASSERT_NE(address, "");
    // The variable is optional so it can be set only once the address is known; it is restored
    // when the fixture is destroyed.
    bus.emplace("DBUS_SYSTEM_BUS_ADDRESS", address);
  }
  void startNetworkManager() {
    // Only tests that call this get the service, so the last test can use the bus without it; the
    // fake receives the bus address and log path and prints "ready" once it is on the bus.
    manager = std::make_unique<Child>(std::vector<std::string>{"/usr/bin/python3", FAKE_NETWORK_MANAGER, address, log()});
    ASSERT_EQ(manager->firstLine(), "ready");
  }
  std::string log() const { return dir.path() + "/calls"; }
  // A missing log reads as empty, so searches simply find nothing.
  std::string calls() const { return readFile(log()).value_or(""); }

  ::plumeroc::testing::TempDir dir;
  ::plumeroc::testing::ScopedVariable path{"PATH", dir.path()};
  // Member order matters: the temporary folder and the PATH override exist before the daemon is
  // spawned, so its socket lies inside that folder.
  Child daemon{{"/usr/bin/dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1",
                "--address=unix:path=" + dir.path() + "/bus"}};
  std::string address;
  std::optional<::plumeroc::testing::ScopedVariable> bus;
  std::unique_ptr<Child> manager;
};

TEST_F(FakeNetworkManager, ProfilesAreListedByNameAndTheActiveOneIsKnown) {
  startNetworkManager();
  NetworkManagerDialUp network;
  // The last name comes back in the single-byte form the program uses, not as UTF-8.
  EXPECT_EQ(network.connectionNames(), (std::vector<std::string>{"Box", "Modem", "Panne", "Caf\xE9"}));
  EXPECT_TRUE(network.isActive("Box"));
  EXPECT_FALSE(network.isActive("Modem"));
}

TEST_F(FakeNetworkManager, ADialIsFollowedToConnectedThePasswordGivenOnlyForTheDialledProfile) {
  startNetworkManager();
  NetworkManagerDialUp network;
  const States states = dialAndWait(network, "Modem", "s3cr\xE9t");
  // At least the opening state and the final one; states may also repeat in between.
  ASSERT_GE(states.size(), 2u);  // at once, every silent second, at the end
  EXPECT_EQ(states.front().first, kDialConnectingDevice);
  EXPECT_EQ(states.back(), (std::pair<int, std::string>{kDialConnected, ""}));
  EXPECT_TRUE(network.isActive("Modem"));
  const std::string log = calls();
  EXPECT_NE(log.find("activate Modem\n"), std::string::npos) << log;
  // The password given with a single-byte é reaches the service as its UTF-8 bytes.
  EXPECT_NE(log.find("secrets s3cr\xC3\xA9t\n"), std::string::npos) << log;
  // The fake logs "other refused" when a secrets request for another profile gets no password, and
  // "leaked" if one did.
  EXPECT_NE(log.find("other refused\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("leaked"), std::string::npos) << log;

  network.hangUp("Modem");
  EXPECT_FALSE(network.isActive("Modem"));
  // Hanging up must reach the service as a deactivation of that profile.
  EXPECT_NE(calls().find("deactivate Modem\n"), std::string::npos);
}

TEST_F(FakeNetworkManager, AFailedActivationEndsDisconnectedWithNetworkManagersReason) {
  startNetworkManager();
  NetworkManagerDialUp network;
  const States failed = dialAndWait(network, "Panne", "");
  ASSERT_FALSE(failed.empty());
  // The service's failure reason is turned into the program's own login-failed text.
  EXPECT_EQ(failed.back(), (std::pair<int, std::string>{kDialDisconnected, std::string(texts::kReasonLoginFailed)}));
  EXPECT_FALSE(network.isActive("Panne"));
  // Without a password no agent is offered.
  EXPECT_EQ(calls().find("agent"), std::string::npos);

  // A profile the service does not know ends disconnected with kUnknownConnection followed by the
  // requested name.
  const States unknown = dialAndWait(network, "Absente", "");
  ASSERT_FALSE(unknown.empty());
  EXPECT_EQ(unknown.back(), (std::pair<int, std::string>{kDialDisconnected, std::string(texts::kUnknownConnection) + "Absente"}));
}

// First with the private bus but no service on it, then with an address whose socket does not
// exist.
TEST_F(FakeNetworkManager, WithoutNetworkManagerNothingIsListedOrActive) {
  // No NetworkManager on the bus, then no bus at all; nmcli is not there either.
  for (const bool withBus : {true, false}) {
    SCOPED_TRACE(withBus);
    ::plumeroc::testing::ScopedVariable system{"DBUS_SYSTEM_BUS_ADDRESS",
                                               withBus ? address : "unix:path=" + dir.path() + "/none"};
    NetworkManagerDialUp network;
    // nullopt, not an empty list, separates "could not ask" from "no profiles".
    EXPECT_EQ(network.connectionNames(), std::nullopt);
    EXPECT_FALSE(network.isActive("Box"));
    network.hangUp("Box");
    // Even without a service the callback receives a final disconnected state instead of never
    // being called.
    const States states = dialAndWait(network, "Box", "");
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.back().first, kDialDisconnected);
  }
}

}  // namespace
}  // namespace plumeroc::platform
