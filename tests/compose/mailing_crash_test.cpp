// Crash injection: a mailing of 120 contacts run in a child process killed with SIGKILL at random
// moments, then run again until it ends. The outbox must then hold exactly one whole item per
// contact: no recipient twice, no item without its pack, no ".mail" cut short.
//
// The strikes are drawn from a seed the test prints ("crash seed N"); give it back to replay:
//   PLUMEROC_CRASH_SEED=N ctest --test-dir build/test -R MailingCrash
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <random>
#include <thread>

#include "contacts/contact_file.h"
#include "engine/outbox_item.h"
#include "platform/file_io.h"
#include "support/temp_dir.h"

extern char** environ;

namespace plumeroc::compose {
namespace {

constexpr int kContacts = 120;

pid_t spawnMailing(const std::string& dataDir, int out) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out, 1);
  std::vector<std::string> args = {MAILING_CHILD_PATH, dataDir};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, MAILING_CHILD_PATH, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error("spawn");
  return pid;
}

// Runs the child; kills it after `killAfter` unless it ended first. True when it ran to its end.
bool runChild(const std::string& dataDir, std::chrono::milliseconds killAfter, bool kill) {
  const std::string log = dataDir + "child.out";
  const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const pid_t pid = spawnMailing(dataDir, out);
  ::close(out);
  if (kill) {
    std::this_thread::sleep_for(killAfter);
    ::kill(pid, SIGKILL);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(MailingCrash, NoDuplicateOrTornItemAfterKills) {
  ::plumeroc::testing::TempDir dir;
  contacts::ContactBook book;
  std::vector<contacts::Contact> contacts;
  for (int i = 0; i < kContacts; ++i)
    contacts.push_back({"Client " + std::to_string(i), "client" + std::to_string(i) + "@x.fr", "Clients", "", "", "", ""});
  book.assign(std::move(contacts));
  contacts::saveContactFile(dir.path() + std::string(contacts::kContactFileName), book);

  const char* given = std::getenv("PLUMEROC_CRASH_SEED");
  const unsigned seed = given ? static_cast<unsigned>(std::strtoul(given, nullptr, 10)) : std::random_device{}();
  std::printf("crash seed %u\n", seed);
  RecordProperty("seed", std::to_string(seed));
  std::mt19937 random(seed);
  // The first strikes come early (the first items), the later ones anywhere in the run.
  std::uniform_int_distribution<int> early(0, 60), anywhere(0, 1500);
  int endedAlone = 0;
  for (int strike = 0; strike < 15; ++strike) {
    const auto after = std::chrono::milliseconds(strike < 5 ? early(random) : anywhere(random));
    if (runChild(dir.path(), after, true)) ++endedAlone;
  }
  ASSERT_TRUE(runChild(dir.path(), {}, false));
  std::printf("runs that ended before their strike: %d\n", endedAlone);

  std::map<std::string, int> perRecipient;
  const auto items = engine::listOutboxItems(dir.path());
  for (const auto& path : items) {
    const auto text = platform::readFile(path);
    ASSERT_TRUE(text) << path;
    ASSERT_TRUE(text->ends_with("\r\n.\r\n")) << "cut short: " << path;
    const auto mail = engine::parseOutboxMail(*text);
    ASSERT_TRUE(mail) << path;
    ASSERT_EQ(engine::addressesOf(mail->fields.to).size(), 1u) << path;
    ASSERT_EQ(mail->parts.size(), 2u) << path;
    EXPECT_EQ(platform::readFile(path.substr(0, path.size() - 5) + ".pack").value_or("missing"), "   0") << path;
    ++perRecipient[mail->fields.to];
  }
  EXPECT_EQ(items.size(), static_cast<std::size_t>(kContacts));
  EXPECT_EQ(perRecipient.size(), static_cast<std::size_t>(kContacts));
  for (const auto& [recipient, count] : perRecipient) EXPECT_EQ(count, 1) << recipient;
}

}  // namespace
}  // namespace plumeroc::compose
