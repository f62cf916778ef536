/*
 * Checks the NetworkManager dial-up wrapper. nmcliConnectionNames parses terse nmcli output.
 * NmcliDialUp lists connections, tells whether one is active, and dials one, reporting states
 * through a callback. The fixture puts a script named nmcli first in PATH. The script records its
 * arguments and the mode and content of the password file it is given, so the test can check what
 * reached the command line and what stayed in the file.
 */
#include "platform/dial_up.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <condition_variable>
#include <mutex>

#include "platform/file_io.h"
#include "support/scoped_variable.h"
#include "support/temp_dir.h"

namespace plumeroc::platform {
namespace {

TEST(NmcliConnectionNames, TerseNamesAreUnescapedAndConvertedAtMostSixteen) {
  // Terse output escapes ':' and '\' with a backslash, which is removed. Names arrive in UTF-8 and
  // come back in cp1252, so é becomes 0xE9.
  EXPECT_EQ(nmcliConnectionNames("Box\nMa conn\\:2\nA\\\\B\nCaf\xC3\xA9\n"),
            (std::vector<std::string>{"Box", "Ma conn:2", "A\\B", "Caf\xE9"}));
  // A last name without a newline still counts.
  EXPECT_EQ(nmcliConnectionNames("Dernier"), std::vector<std::string>{"Dernier"});
  EXPECT_TRUE(nmcliConnectionNames("").empty());
  std::string many;
  for (int i = 0; i < 20; ++i) many += "c" + std::to_string(i) + "\n";
  const auto names = nmcliConnectionNames(many);
  ASSERT_EQ(names.size(), 16u);
  // Of twenty lines only the first sixteen are kept, c0 to c15.
  EXPECT_EQ(names.back(), "c15");
}

// An nmcli of our own first in PATH: it writes its arguments and the password file it was given,
// and brings "Modem" up but not "Panne".
class FakeNmcli : public ::testing::Test {
 protected:
  FakeNmcli() {
    // The script answers --active with Modem and "connection show" with Box and Modem. It copies
    // the passwd-file's mode and content. It sleeps 1.2 s so a progress report can arrive during
    // the dial. It exits with 4 and an error line when the last argument is Panne.
    const std::string script =
        "#!/bin/sh\n"
        "echo \"$@\" >> '" + dir.path() + "/args'\n"
        "case \"$*\" in\n"
        "  *--active*) echo Modem; exit 0;;\n"
        "  *'connection show'*) printf 'Box\\nModem\\n'; exit 0;;\n"
        "esac\n"
        "while [ $# -gt 0 ]; do\n"
        "  if [ \"$1\" = passwd-file ]; then stat -c %a \"$2\" > '" + dir.path() + "/mode'; cat \"$2\" > '" +
        dir.path() + "/secrets'; fi\n"
        "  last=\"$1\"; shift\n"
        "done\n"
        "sleep 1.2\n"
        "case \"$last\" in Panne) echo 'Error: Connection activation failed: No carrier' >&2; exit 4;; esac\n"
        "exit 0\n";
    writeFileAtomically(dir.path() + "/nmcli", script);
    ::chmod((dir.path() + "/nmcli").c_str(), 0700);
  }
  // Dials and blocks until at least two states have arrived and the last is at least
  // kDialConnected, as both end states checked below are, or until ten seconds pass. It returns
  // every state seen.
  std::vector<std::pair<int, std::string>> dialAndWait(NmcliDialUp& network, const std::string& name,
                                                       const std::string& password) {
    std::mutex mutex;
    std::condition_variable done;
    std::vector<std::pair<int, std::string>> states;
    EXPECT_TRUE(network.dial(name, "jean", password, [&](int state, std::string error) {
      // The callback and the waiting thread share states, so each push happens under the mutex
      // before notifying.
      std::lock_guard lock(mutex);
      states.emplace_back(state, std::move(error));
      done.notify_all();
    }));
    std::unique_lock lock(mutex);
    // The predicate is tested under the lock, so states pushed before the wait began are not
    // missed.
    done.wait_for(lock, std::chrono::seconds(10), [&] { return states.size() > 1 && states.back().first >= kDialConnected; });
    return states;
  }

  ::plumeroc::testing::TempDir dir;
  ::plumeroc::testing::ScopedVariable path{"PATH", dir.path() + ":/usr/bin:/bin"};
  ::plumeroc::testing::ScopedVariable runtime{"XDG_RUNTIME_DIR", dir.path()};
};

TEST_F(FakeNmcli, ADialReportsItsProgressAndItsEndThePasswordOnlyInAPrivateFile) {
  NmcliDialUp network;
  EXPECT_EQ(network.connectionNames(), (std::vector<std::string>{"Box", "Modem"}));
  EXPECT_TRUE(network.isActive("Modem"));
  EXPECT_FALSE(network.isActive("Box"));

  auto states = dialAndWait(network, "Modem", "s3cr\xE9t");
  // One state at once, one after the silent second, one at the end.
  ASSERT_GE(states.size(), 3u);  // at once, after a silent second, at the end
  EXPECT_EQ(states.front().first, kDialConnectingDevice);
  EXPECT_EQ(states.back(), (std::pair<int, std::string>{kDialConnected, ""}));
  const std::string args = readFile(dir.path() + "/args").value_or("");
  EXPECT_NE(args.find("connection up id Modem passwd-file"), std::string::npos) << args;
  // The password never reaches the arguments, which anyone on the machine could read; only the
  // file holds it.
  EXPECT_EQ(args.find("s3cr"), std::string::npos) << args;
  EXPECT_EQ(readFile(dir.path() + "/mode").value_or(""), "600\n");
  // The cp1252 é is written in UTF-8 under the gsm.password key.
  EXPECT_NE(readFile(dir.path() + "/secrets").value_or("").find("gsm.password:s3cr\xC3\xA9t\n"), std::string::npos);
  // The file is gone with the dial.
  int left = 0;
  for (const auto& name : listDirectory(dir.path()))
    if (name.starts_with("plumeroc-dial-")) ++left;
  EXPECT_EQ(left, 0);

  // A failing activation ends in kDialDisconnected, carrying nmcli's stderr line as the error.
  states = dialAndWait(network, "Panne", "");
  ASSERT_FALSE(states.empty());
  EXPECT_EQ(states.back(),
            (std::pair<int, std::string>{kDialDisconnected, "Error: Connection activation failed: No carrier"}));
}

TEST(NmcliDialUp, WithoutNmcliNothingIsListedOrActive) {
  ::plumeroc::testing::TempDir empty;
  ::plumeroc::testing::ScopedVariable path{"PATH", empty.path()};
  NmcliDialUp network;
  // Without nmcli the list is nullopt, which differs from an empty list of connections.
  EXPECT_EQ(network.connectionNames(), std::nullopt);
  EXPECT_FALSE(network.isActive("Modem"));
}

}  // namespace
}  // namespace plumeroc::platform
