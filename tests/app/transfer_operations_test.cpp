// The starters of the server operations, their refusals, the timers and the stops, with accounts
// that lead nowhere (nothing here needs a mail server), and the new-mail notification decision.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include <gtest/gtest.h>

#include "app/new_mail_notification.h"
#include "app/transfer_fixture.h"
#include "support/fake_dial_up.h"

namespace plumeroc::app {
namespace {

using testing::TransferCore;

// The task-queue names that refused starters push; a one-account retrieval adds its index after a
// space, as the refusal cases and the tick test build from kRetrieveTask.
const std::string kCheckTask = "V\xE9rification des messages";
// The literal is split after an escape whose next letter is a hex digit, because a hex escape
// would otherwise swallow that letter; the same split recurs in the strings below.
const std::string kRetrieveTask = "R\xE9""cup\xE9ration des messages";

// A loopback port that takes connections and never says a word: a stuck server.
class SilentServer {
 public:
  // Binding to port 0 lets the system choose a free port, and getsockname reads it back; the
  // socket listens but nothing ever accepts or writes, so a client connects and then waits on a
  // read.
  SilentServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), len);
    ::listen(fd_, 8);
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
  }
  // The port stays open as long as the object lives, so the test that owns it keeps its stuck
  // server until the end.
  ~SilentServer() { ::close(fd_); }
  // The port as text, ready to go into an account's port field.
  std::string port() const { return std::to_string(port_); }

 private:
  int fd_ = -1;
  // The port in host byte order, converted from the address getsockname filled in.
  unsigned short port_ = 0;
};

// A port nobody listens on: connecting is refused at once.
std::string closedPort() {
  // Binds to a system-chosen port, reads its number and closes without listening, so a later
  // connect to that number is refused at once instead of hanging.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), len);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(fd);
  return std::to_string(ntohs(a.sin_port));
}

// One account on loopback at the given port, with the automatic-check flag set so the check timer
// includes it.
config::Configuration oneAccount(const std::string& port) {
  config::Configuration c;
  config::Account a;
  a.server = "127.0.0.1";
  a.port = port;
  a.user = "bob";
  a.password = "pw";
  a.name = "Bob";
  a.checkedAutomatically = true;
  c.accounts = {a};
  return c;
}

// One account that leads nowhere, and one message listed on its server.
void startWithOneListedMessage(TransferCore& core) {
  // The closed port makes each connection fail at once, so any job these tests start ends quickly
  // with an unreachable account.
  core.configure(oneAccount(closedPort()));
  core.start();
  // The subitems follow the listing's column order: server, user, subject, sender, date, then the
  // message number, size and priority seen in the presenter tests' rows.
  core.app->presentation().tabs().serverListing().append(
      {"", 0, {"127.0.0.1", "bob", "Sujet", "a@example.org", "01/05/2025 10:00:00", "1", "120", "3"}});
}

// Each case raises one operation's flag, calls a starter that this operation excludes, and states
// what the refusal must leave behind: two log lines, the status text, the tasks window and the
// queue.
struct RefusalCase {
  const char* name;
  Operation running;
  void (*start)(TransferOperations&);
  std::string refusal;
  std::string runningLine;  // logged without status
  std::string label;        // the tasks window's, "" when it is not shown
  std::vector<std::string> tasks;
};

TEST(TransferStarters, RefuseWhileAnExcludingOperationRuns) {
  const std::string checking = "La v\xE9rification est d\xE9j\xE0 en cours, si celle-ci est bloqu\xE9""e, terminez le thread...";
  const std::string retrieving =
      "La r\xE9""cup\xE9ration est d\xE9j\xE0 en cours, si celle-ci est bloqu\xE9""e, terminez le thread...";
  const std::string deleting = "La suppression est d\xE9j\xE0 en cours, si celle-ci est bloqu\xE9""e, terminez le thread...";
  const std::vector<RefusalCase> cases = {
      {"check during a retrieval", Operation::Retrieve, [](TransferOperations& o) { o.check(); },
       "Chargement d\xE9j\xE0 en cours Verif", retrieving, "R\xE9""cup\xE9ration en cours", {kCheckTask}},
      {"retrieve all during a check", Operation::Check, [](TransferOperations& o) { o.retrieveAll(); },
       "Chargement d\xE9j\xE0 en cours -> r\xE9""ception", checking, "V\xE9rification en cours", {kRetrieveTask}},
      {"one account during a deletion", Operation::Delete, [](TransferOperations& o) { o.retrieveAccount(0); },
       "Chargement d\xE9j\xE0 en cours -> r\xE9""ception", deleting, "Suppression en cours", {kRetrieveTask + " 0"}},
      {"selected during a check", Operation::Check, [](TransferOperations& o) { o.retrieveSelected({0}); },
       "Chargement d\xE9j\xE0 en cours -> r\xE9""ception", checking, "", {}},
      {"send during a sending", Operation::Send, [](TransferOperations& o) { o.send(); },
       "La proc\xE9""dure d'envoi s'\xE9""ffectue d\xE9j\xE0",
       "L'envoi est d\xE9j\xE0 en cours, si celle-ci est bloqu\xE9""e, terminez le thread...", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TransferCore core;
    startWithOneListedMessage(core);
    // Only the flag is raised and no worker runs, so the starter sees a busy operation with no
    // real job behind it.
    core.app->transfers().flags().flag(c.running) = true;
    c.start(*core.ops);
    // idle() stays true because the refused starter launched no worker.
    EXPECT_TRUE(core.ops->idle());  // nothing started
    const auto messages = core.messages();
    // At least the refusal and the line naming the running operation must be present.
    ASSERT_GE(messages.size(), 2u);
    EXPECT_TRUE(core.logged(c.refusal));
    EXPECT_TRUE(core.logged(c.runningLine));
    EXPECT_EQ(core.app->log().statusText(), c.refusal);  // the running line leaves the status
    // The window appears only when the refusal queued a task for later; a selective retrieval and
    // a second sending queue nothing, so their label is empty.
    EXPECT_EQ(core.ops->tasksWindow().visible, !c.label.empty());
    if (!c.label.empty()) EXPECT_EQ(core.ops->tasksWindow().label, c.label);
    // A refused check or retrieval is queued by name for the connection timer to start later, as
    // the tick test shows.
    EXPECT_EQ(core.app->transfers().tasks(), c.tasks);
  }
}

TEST(TransferStarters, DeletingOnTheServerAsksFirstAndMayStopWhatExcludesIt) {
  const std::string confirm = "Attention: \xCAtes vous sur de vouloir supprimer le(s) messsage(s) ?";
  const std::string stopOthers =
      "Erreur: Des autres op\xE9rations sont en cours sur le serveur, voulez vous les stopper ?";
  // The answers are scripted in order: the confirmation first, then, only when a check runs,
  // whether to stop it.
  const struct {
    const char* name;
    bool checking;
    std::deque<Answer> answers;
    std::vector<std::string> asked;
    bool deletes;
  } cases[] = {
      {"no", false, {Answer::No}, {confirm}, false},
      {"yes", false, {Answer::Yes}, {confirm}, true},
      {"yes, but the check goes on", true, {Answer::Yes, Answer::No}, {confirm, stopOthers}, false},
      {"yes, and the check is stopped", true, {Answer::Yes, Answer::Yes}, {confirm, stopOthers}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TransferCore core;
    startWithOneListedMessage(core);
    core.app->transfers().flags().checking = c.checking;
    core.app->transfers().flags().sending = true;  // sending does not exclude a deletion: never stopped for it
    // Answers are used front to back; once the deque is empty, ask() returns the default No.
    core.ui.answers = c.answers;
    core.ops->deleteSelected({0});
    EXPECT_EQ(core.ui.asked, c.asked);
    // The deletion starts only when it is confirmed and nothing that excludes it is left running.
    EXPECT_EQ(core.app->transfers().flags().deleting, c.deletes);
    // The check survives when it was not running or when the stop was declined.
    EXPECT_EQ(core.app->transfers().flags().checking, c.checking && !c.deletes);
    EXPECT_TRUE(core.app->transfers().flags().sending);
    // Cleared by hand because no worker exists to lower it; runUntilIdle then lets any deletion
    // that started fail on the closed port and end.
    core.app->transfers().flags().sending = false;
    core.runUntilIdle();
  }
}

// With no account configured, the starters log the check's refusal line but queue no task and show
// no window.
TEST(TransferStarters, WithoutAccountACheckIsRefusedButNotQueued) {
  TransferCore core;
  core.start();
  core.ops->check();
  core.ops->retrieveAll();
  EXPECT_TRUE(core.logged("Chargement d\xE9j\xE0 en cours Verif"));
  EXPECT_TRUE(core.app->transfers().tasks().empty());
  EXPECT_FALSE(core.ops->tasksWindow().visible);
  EXPECT_TRUE(core.ops->idle());
}

TEST(TransferStarters, AnUnreadableHeaderCannotBeRetrievedSelectively) {
  TransferCore core;
  core.configure(oneAccount(closedPort()));
  core.start();
  // Unlike the row built by startWithOneListedMessage, this one has an empty subject and a
  // placeholder sender.
  core.app->presentation().tabs().serverListing().append(
      {"", 0, {"127.0.0.1", "bob", "", "expediteur.inconnu@plumeroc.invalid", "01/05/2025 10:00:00", "1", "120", "3"}});
  // The refusal goes through inform(), not a question, and no retrieval flag is raised.
  core.ops->retrieveSelected({0});
  EXPECT_EQ(core.ui.informed, (std::vector<std::string>{
                                  "Attention: Vous ne pouvez t\xE9l\xE9""charger un mail s\xE9l\xE9""ctivement si "
                                  "celui-ci est illisible !"}));
  EXPECT_FALSE(core.app->transfers().flags().retrieving);
  EXPECT_TRUE(core.ops->idle());
}

TEST(TransferStarters, TheTickRunsAQueuedRetrievalOfOneAccountAndAFailureIsNoted) {
  TransferCore core;
  core.configure(oneAccount(closedPort()));
  core.start();
  // A queued task names its account after the task name, so the tick retrieves account 0 alone.
  core.app->transfers().tasks() = {kRetrieveTask + " 0"};
  core.app->transfers().flags().checking = true;
  // The connection timer runs a queued task only when no excluding operation is flagged.
  core.ops->onConnectionTimer();  // a check runs: the task waits
  EXPECT_EQ(core.app->transfers().tasks().size(), 1u);
  core.app->transfers().flags().checking = false;
  core.ops->onConnectionTimer();
  EXPECT_TRUE(core.app->transfers().flags().retrieving);
  EXPECT_TRUE(core.app->transfers().tasks().empty());
  // A task started from the queue leaves the tasks window hidden but still sets its label.
  EXPECT_FALSE(core.ops->tasksWindow().visible);
  EXPECT_EQ(core.ops->tasksWindow().label, "R\xE9""cup\xE9ration en cours");
  // The attempt fails on the closed port, and the failure is recorded as account index 0 in
  // failedAccounts.
  core.runUntilIdle();
  EXPECT_FALSE(core.app->transfers().flags().retrieving);
  EXPECT_EQ(core.ops->models().failedAccounts, (std::vector<std::size_t>{0}));
  // Column 2 of the account summary is the status cell; only the prefix is compared, since the
  // connection error's detail follows it.
  const std::string status(core.app->presentation().tabs().accountSummary().cell(0, 2));
  EXPECT_EQ(status.rfind("Erreur : Impossible de se connecter", 0), 0u) << status;
}

// startupAction 0 starts nothing, 1 a check and 2 a retrieval.
TEST(TransferTimers, TheStartupOptionStartsACheckOrARetrievalOnceTheStartIsOver) {
  const struct {
    int startupAction;
    bool checks, retrieves;
  } cases[] = {{0, false, false}, {1, true, false}, {2, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.startupAction);
    TransferCore core;
    auto configuration = oneAccount(closedPort());
    configuration.settings.startupAction = c.startupAction;
    core.configure(configuration);
    core.start();
    EXPECT_TRUE(core.ops->idle());  // loading alone starts nothing
    // The action runs only through this separate call, made once loading is over; start() alone
    // must not trigger it.
    core.app->runStartupAction();
    EXPECT_EQ(core.app->transfers().flags().checking, c.checks);
    EXPECT_EQ(core.app->transfers().flags().retrieving, c.retrieves);
    // Waits for the started job to fail on the closed port, so the core is idle before it is
    // destroyed.
    core.runUntilIdle();
  }
}

// "CONFOR" offline: the tick dials the chosen connection, the check waits for it and starts once
// it is up; the connection goes down on the first tick after the check has ended.
TEST(TransferTimers, OfflineTheAutomaticCheckDialsAndRunsOnceConnectedThenHangsUp) {
  // Connection 1 is the one expected to be dialed, under the name Modem.
  TransferCore core;
  auto c = oneAccount(closedPort());
  c.settings.dialBeforeAutomatic = true;
  c.settings.dialUpConnection = 1;
  core.configure(c);
  core.start();
  ::plumeroc::testing::FakeDialUp network;
  // The manager reads the loaded settings, so it can only be built after start(); the operations
  // get its address and are detached from it before it goes out of scope.
  DialUpManager dialUp(core.app->log(), core.mainThread, network, core.app->config().configuration().settings);
  core.ops->setDialUp(&dialUp);
  // Offline, the check timer dials instead of checking and keeps the check pending.
  core.connectivity.isOnline = false;

  core.ops->onCheckTimer();
  EXPECT_TRUE(core.logged("Connexion \xE0 internet en cours ..."));
  ASSERT_EQ(network.dials.size(), 1u);
  EXPECT_EQ(network.dials[0].name, "Modem");
  EXPECT_TRUE(core.ops->checkPending());
  EXPECT_FALSE(core.app->transfers().flags().checking);

  network.active = {"Modem"};
  // The fake network reports the connection; the pending check starts from the main thread's
  // queue, which is why runPending is needed before the flag is up.
  network.report(platform::kDialConnected, {});
  core.mainThread.runPending();
  EXPECT_TRUE(core.app->transfers().flags().checking);
  EXPECT_FALSE(core.ops->checkPending());
  // The connection timer keeps the line up while a check runs.
  core.ops->onConnectionTimer();
  EXPECT_TRUE(network.hangUps.empty());  // the check still runs
  core.runUntilIdle();
  // Once the check has ended, the next tick hangs up the dialed connection by its name and logs
  // the end.
  core.ops->onConnectionTimer();
  EXPECT_EQ(network.hangUps, std::vector<std::string>{"Modem"});
  EXPECT_TRUE(core.logged("Fin de la connexion"));
  // The operations would otherwise keep the address of a manager that is about to be destroyed.
  core.ops->setDialUp(nullptr);
}

// The transfers side of Application points at the live TransferOperations from its construction
// and loses it when the operations are destroyed.
TEST(TransferStops, TheTransferSideServesTheCoreFromItsMakingToItsEnd) {
  TransferCore core;
  core.configure(oneAccount(closedPort()));
  core.start();
  EXPECT_EQ(core.app->transfers().serverOperations(), core.ops.get());
  // Destroying the operations unregisters them, leaving a null pointer behind.
  core.ops.reset();
  EXPECT_EQ(core.app->transfers().serverOperations(), nullptr);
  // Nothing is left to reach: the stops of the windows go nowhere.
  core.app->transfers().stopAllOperations();
  EXPECT_FALSE(core.app->transfers().flags().any());
}

// pauseAutomaticWhenOffline makes the check timer consult the online switch before starting
// anything.
TEST(TransferTimers, TheAutomaticCheckFollowsTheOnlineTest) {
  TransferCore core;
  auto c = oneAccount(closedPort());
  c.settings.pauseAutomaticWhenOffline = true;
  core.configure(c);
  core.start();
  core.connectivity.isOnline = false;
  // Offline with the pause set, the timer only logs and leaves the check flag down.
  core.ops->onCheckTimer();
  EXPECT_TRUE(core.logged("Vous n'\xEAtes pas connect\xE9 au net la v\xE9rification ne sera pas d\xE9marr\xE9""e ..."));
  EXPECT_FALSE(core.app->transfers().flags().checking);

  core.connectivity.isOnline = true;
  core.ops->onCheckTimer();
  EXPECT_TRUE(core.app->transfers().flags().checking);
  EXPECT_TRUE(core.logged("Le logiciel d\xE9marre le thread de v\xE9rification, automatiquement ..."));
  // This check fails on the closed port and ends.
  core.runUntilIdle();
  EXPECT_FALSE(core.app->transfers().flags().checking);

  // The timer's check skips an account without the automatic-check flag.
  core.app->config().configuration().accounts[0].checkedAutomatically = false;
  core.ops->onCheckTimer();
  core.runUntilIdle();
  // An empty list shows the second check visited no account, since a visit to the closed port
  // would have recorded account 0 as failed.
  EXPECT_TRUE(core.ops->models().failedAccounts.empty());
}

// The silent server accepts the connection but never greets, so the check blocks in a read until a
// stop cuts it.
TEST(TransferStops, AStuckCheckIsUnblockedAndEveryStopEndsItsWorkerAtOnce) {
  SilentServer stuck;
  TransferCore core;
  auto c = oneAccount(stuck.port());
  c.settings.pauseAutomaticWhenOffline = true;
  // unblockAutomaticCheck lets the check timer replace a check that is still running rather than
  // only refuse.
  c.settings.unblockAutomaticCheck = true;
  core.configure(c);
  core.start();
  core.ops->check();
  ASSERT_TRUE(core.app->transfers().flags().checking);
  // Gives the worker time to connect and block on the silent server before the timer fires.
  core.mainThread.runFor(std::chrono::milliseconds(50));

  // Taken before the stops, so the last assertion measures how long they take to end the blocked
  // reads.
  const auto before = std::chrono::steady_clock::now();
  core.ops->onCheckTimer();  // the check hangs on a silent server: a new one replaces it
  EXPECT_TRUE(core.logged("Chargement d\xE9j\xE0 en cours Verif 2"));
  // The log names the blocked worker by its number, 1, while the refusal line carries 2 for the
  // replacing check.
  EXPECT_TRUE(core.logged("Deblocage du thread N\xB0""1"));
  EXPECT_TRUE(core.app->transfers().flags().checking);
  // The replacing check is running, so the operations are not idle.
  EXPECT_FALSE(core.ops->idle());

  core.ops->stop(Operation::Check);  // an individual stop
  // idle() right after stop() shows the stop ended the worker without any serving of the main
  // thread.
  EXPECT_TRUE(core.ops->idle());

  core.ops->check();
  core.mainThread.runFor(std::chrono::milliseconds(50));
  core.app->transfers().stopWorkers();  // the global stop
  EXPECT_TRUE(core.ops->idle());
  // The global stop lowers every operation flag as well.
  EXPECT_FALSE(core.app->transfers().flags().any());
  // The silent server would hold a read for a minute: the stops cut the connections.
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(10));
}

TEST(NewMailNotification, TheDecisionFollowsTheSettingsTheListingAndTheAcknowledgement) {
  NewMailNotice notice;
  notice.total = 5;
  notice.listed = 5;
  // Senders and subjects each open with a separator; the scrolling text quotes them exactly as
  // given.
  notice.senders = " , a@x.org , b@x.org";
  notice.subjects = " , Un , Deux";
  config::Settings all;
  all.announceByPopup = all.announceByBanner = all.playSound = all.announceInTray = true;
  all.soundFile = "son.wav";

  // rows is the server listing's row count; a total above zero with no row left, as when all went
  // to spam, still raises for the tray but opens no window.
  struct Case {
    const char* name;
    std::size_t total, rows;
    bool acknowledged;
    bool raised, windows;
  };
  for (const auto& c : std::vector<Case>{{"mail listed", 5, 5, false, true, true},
                                         {"acknowledged", 5, 5, true, false, false},
                                         {"nothing on the servers", 0, 0, false, false, false},
                                         {"all set aside as spam", 2, 0, false, true, false}}) {
    SCOPED_TRACE(c.name);
    NewMailNotice n = notice;
    n.total = c.total;
    // An acknowledged state or a zero total suppresses the decision entirely.
    const auto decided = decideNewMailNotification(all, n, c.rows, c.acknowledged);
    ASSERT_EQ(decided.has_value(), c.raised);
    if (!decided) continue;
    EXPECT_EQ(decided->popup, c.windows);
    EXPECT_EQ(decided->banner, c.windows);
    EXPECT_EQ(decided->sound, c.windows);
    EXPECT_EQ(decided->balloon, c.windows);
    // The tray's new-mail state is set for every raised decision, even one without windows.
    EXPECT_TRUE(decided->trayNewMail);
  }

  auto n = notice;
  // A non-empty spam text appends the filtered-servers clause at the end of the scrolling text.
  n.spam = "pop.x.org + c@x.org ";
  const auto d = decideNewMailNotification(all, n, 5, false);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->popupText, "Vous avez 5 nouveau(x) message(s)");
  // Eighteen leading spaces, then the count sentence, the senders, the subjects and the spam
  // clause, each joined as given.
  EXPECT_EQ(d->scrollingText, std::string(18, ' ') +
                                  "Vous avez 5 nouveau(x) message(s) , Les personnes suivantes vous ont \xE9""crit :  , "
                                  "a@x.org , b@x.org , avec les sujets :  , Un , Deux ,les messages des serveurs "
                                  "suivants ont \xE9t\xE9 filtr\xE9s : pop.x.org + c@x.org ");
  EXPECT_EQ(d->balloonTitle, "Vous avez des nouveaux messages !");
  // The balloon repeats the total, 5 here.
  EXPECT_EQ(d->balloonText, "Vous avez 5 messages sur le serveur !");
  EXPECT_EQ(d->soundFile, "son.wav");

  // "OPtion1": showing the pop-up acknowledges, so the next check stays quiet until a starter.
  NewMailState state;
  // With notifyWhileWaiting set, a successful raise also marks the state acknowledged.
  all.notifyWhileWaiting = true;
  EXPECT_TRUE(state.raise(all, notice, 5));
  EXPECT_EQ(state.tray(), NewMailState::Tray::NewMail);
  EXPECT_TRUE(state.acknowledged());
  // A repeat raise is refused while the state is acknowledged.
  EXPECT_FALSE(state.raise(all, notice, 5));
  // What a starter does; after it, the same notice raises again.
  state.clearAcknowledged();
  EXPECT_TRUE(state.raise(all, notice, 5));
  // Only the two raises that went through are counted.
  EXPECT_EQ(state.raised(), 2u);
}

}  // namespace
}  // namespace plumeroc::app
