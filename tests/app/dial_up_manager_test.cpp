/*
 * Drives DialUpManager against a fake dial-up network, a headless main thread and a clock the test
 * moves by hand. It checks dialling, retries, hang-ups and the log and status texts each step
 * leaves. Reports from the network reach the manager through the main thread's queue, so the
 * report helper fires the fake's callback and then runs the pending work. The clock moves only
 * when a test advances now, which makes the five-second retry time-out exact.
 */
#include "app/dial_up_manager.h"

#include <gtest/gtest.h>

#include "app/dial_up_texts.h"
#include "platform/file_io.h"
#include "support/fake_dial_up.h"
#include "support/temp_dir.h"

namespace plumeroc::app {
namespace {

using Pending = DialUpManager::Pending;
using namespace std::chrono_literals;

class DialUp : public ::testing::Test {
 protected:
  // Connection index 1 is the one the fake dials as Modem; the starter records each waiting
  // operation the manager hands back once connected.
  DialUp() {
    settings.dialUpConnection = 1;
    settings.dialUpUser = "jean";
    settings.dialUpPassword = "s3cr\xE9t";
    manager.setPendingStarter([this](Pending p) { started.push_back(p); });
  }
  // The network's report as the main thread receives it.
  void report(int state, std::string error = {}) {
    // ASSERT_TRUE in a void helper ends only this helper, so the calling test goes on with its own
    // checks after the failure.
    ASSERT_TRUE(network.report);
    network.report(state, std::move(error));
    mainThread.runPending();
  }
  // Log lines carry a prefix ending in the arrow separator, so a line matches on the text after
  // it.
  bool logged(std::string_view line) const {
    for (const auto& l : log.lines())
      if (l.ends_with(std::string(" ----> ") + std::string(line))) return true;
    return false;
  }

  ::plumeroc::testing::TempDir dir;
  ActivityLog log{dir.path()};
  platform::HeadlessMainThread mainThread;
  ::plumeroc::testing::FakeDialUp network;
  config::Settings settings;
  std::chrono::steady_clock::time_point now{};
  // manager is declared after everything it refers to, so those members are built first; the
  // lambda reads now on each call, so advancing now moves the manager's clock.
  DialUpManager manager{log, mainThread, network, settings, [this] { return now; }};
  std::vector<Pending> started;
};

TEST_F(DialUp, AnAutomaticDialStartsTheWaitingOperationOnceConnectedAndHangsUpWhenIdle) {
  // Both kinds of waiting operation follow the same path; only Sending adds the automatic-success
  // log line.
  for (const Pending pending : {Pending::Check, Pending::Sending}) {
    SCOPED_TRACE(pending == Pending::Check ? "check" : "sending");
    started.clear();
    network.dials.clear();
    manager.dialAutomatically(pending);
    EXPECT_TRUE(logged("Connexion \xE0 internet en cours ..."));
    ASSERT_EQ(network.dials.size(), 1u);
    EXPECT_EQ(network.dials[0].name, "Modem");
    EXPECT_EQ(network.dials[0].user, "jean");
    EXPECT_EQ(network.dials[0].password, "s3cr\xE9t");
    EXPECT_EQ(log.statusText(), "Appel de l'ordinateur distant...");
    report(platform::kDialConnectingDevice);
    EXPECT_EQ(log.statusText(), "Connecting Device");
    EXPECT_TRUE(started.empty());
    network.active = {"Modem"};
    report(platform::kDialConnected);
    EXPECT_TRUE(logged("Connexion OK"));
    EXPECT_EQ(started, std::vector<Pending>{pending});
    EXPECT_EQ(logged("Connexion Automatique r\xE9ussi et envoi des messages"), pending == Pending::Sending);

    // Not while the operation runs; within the next tick once it has ended.
    manager.onTick(true);
    EXPECT_TRUE(network.hangUps.empty());
    manager.onTick(false);
    EXPECT_EQ(network.hangUps, std::vector<std::string>{"Modem"});
    EXPECT_TRUE(logged("Fin de la connexion"));
    network.hangUps.clear();
    manager.onTick(false);
    EXPECT_TRUE(network.hangUps.empty());
  }
}

// Timeline: state 0 at 0 s; at 4.9 s no redial; state 3 restarts the wait; at 9.8 s, 4.9 s after
// it, no redial; at 10.0 s, 5.1 s after it, the time-out is logged and a second dial made; 5 s
// later a third. Once Connected, even 60 s on, no further dial.
TEST_F(DialUp, ASilentDialIsTriedAgainEveryFiveSecondsUntilAStateArrives) {
  manager.dialAutomatically(Pending::Check);
  report(0);
  EXPECT_EQ(log.statusText(), "Opening Port");
  now += 4900ms;
  manager.onTick(false);
  EXPECT_EQ(network.dials.size(), 1u);
  report(3);  // each state restarts the time-out
  now += 4900ms;
  manager.onTick(false);
  EXPECT_EQ(network.dials.size(), 1u);
  now += 200ms;
  manager.onTick(false);
  EXPECT_TRUE(logged("Echec de la connection TimeOut"));
  EXPECT_EQ(network.dials.size(), 2u);
  now += 5000ms;
  manager.onTick(false);
  EXPECT_EQ(network.dials.size(), 3u);
  report(platform::kDialConnected);
  now += 60s;
  manager.onTick(true);
  EXPECT_EQ(network.dials.size(), 3u);
  EXPECT_EQ(started, std::vector<Pending>{Pending::Check});
}

// A dial the fake refuses shows an error at once. A Disconnected report keeps the system's reason
// in the log, ends the wait for a state, starts nothing and leaves nothing to hang up.
TEST_F(DialUp, AFailedDialIsReportedAndStartsNothing) {
  // Refused at once.
  network.dialStarts = false;
  manager.dialAutomatically(Pending::Check);
  EXPECT_EQ(log.statusText(), "Connexion impossible");
  // Brought down by the system: its reason is kept in the log.
  network.dialStarts = true;
  manager.dialAutomatically(Pending::Check);
  report(platform::kDialDisconnected, "Error: Connection activation failed: No carrier");
  EXPECT_TRUE(logged("Error: Connection activation failed: No carrier"));
  EXPECT_EQ(log.statusText(), "D\xE9""connect\xE9 d'internet");
  EXPECT_FALSE(manager.waitingForState());
  EXPECT_TRUE(started.empty());
  manager.onTick(false);
  EXPECT_TRUE(network.hangUps.empty());
  // Nothing in the log or the status ever holds the password.
  for (const auto& line : log.lines()) EXPECT_EQ(line.find("s3cr"), std::string::npos) << line;
}

TEST_F(DialUp, WithoutAChosenConnectionNothingIsDialled) {
  const struct {
    bool listable;
    int index;
  } cases[] = {{false, 0}, {true, -1}, {true, 2}};
  for (const auto& c : cases) {
    network.listable = c.listable;
    settings.dialUpConnection = c.index;
    manager.dialAutomatically(Pending::Check);
    manager.toggleByUser(false);
  }
  EXPECT_TRUE(network.dials.empty());
  network.listable = false;
  EXPECT_TRUE(manager.connections().empty());
}

// A user toggle while Modem is active only reports it. A user-made connection that reaches
// Connected starts no operation and is not hung up on an idle tick, but toggleByUser(true) hangs
// up the active connection.
TEST_F(DialUp, AnActiveConnectionIsNotDialledAgainAndAHandMadeOneIsNotHungUp) {
  network.active = {"Modem"};
  manager.toggleByUser(false);
  EXPECT_EQ(log.statusText(), "D\xE9j\xE0 connect\xE9");
  EXPECT_TRUE(network.dials.empty());
  EXPECT_TRUE(logged("Le logiciel tente de se connecter \xE0 internet"));
  EXPECT_TRUE(logged("Connection RASDIAL..."));

  network.active.clear();
  manager.toggleByUser(false);
  report(platform::kDialConnected);
  EXPECT_EQ(log.statusText(), "Connect\xE9 \xE0 internet");
  EXPECT_TRUE(started.empty());
  manager.onTick(false);
  EXPECT_TRUE(network.hangUps.empty());

  network.active = {"Modem"};
  manager.toggleByUser(true);
  EXPECT_EQ(network.hangUps, std::vector<std::string>{"Modem"});
  EXPECT_TRUE(logged("Le logiciel tente de fermer la connection \xE0 internet"));
  EXPECT_TRUE(logged("Fermeture de la Connection RASDIAL..."));
}

TEST(DialStateText, EveryStateHasItsTextAndOthersTheirNumber) {
  const struct {
    int state;
    std::string_view text;
  } cases[] = {{0, "Opening Port"},      {14, "Authenticated"},        {21, "Logon Network"},
               {22, ""},                 {23, ""},                     {4096, "Interactive"},
               {4099, "Password Expired"}, {8192, "Connected"},        {8193, "Disconnected"},
               {30, "Connection state #30"}, {4100, "Connection state #4100"}, {-1, "Connection state #-1"}};
  // Known states map to fixed texts, 22 and 23 to empty text, and any other number, negative
  // included, to the generic text with the number.
  for (const auto& c : cases) EXPECT_EQ(texts::dialStateText(c.state), c.text) << c.state;
}

TEST_F(DialUp, AReportAfterTheManagerIsGoneIsDropped) {
  auto gone = std::make_unique<DialUpManager>(log, mainThread, network, settings);
  gone->connect();
  gone.reset();
  network.report(platform::kDialConnected, {});
  // The task posted by the report outlives the manager; a count of 1 shows it was still queued and
  // run after the reset.
  EXPECT_EQ(mainThread.runPending(), 1u);  // ran, and found nobody
}

}  // namespace
}  // namespace plumeroc::app
