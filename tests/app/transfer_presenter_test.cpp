// The transfer jobs' events as the user sees them: the log lines, the status text, the account
// summary's cells, the rows of the lists, the labels and the announcements the presenter makes of
// them, on a real core.
#include "app/transfer_presenter.h"

#include <gtest/gtest.h>

#include "app/transfer_fixture.h"
#include "platform/date_text.h"

namespace plumeroc::app {
namespace {

using namespace engine;
using testing::TransferCore;

// 13/05/2025 10:20:30, local time.
std::time_t at() {
  // tm_year counts from 1900 and tm_mon from 0, so 125 and 4 give May 2025; tm_isdst -1 lets
  // mktime decide daylight saving, so the time reads back as 10:20:30 local.
  std::tm t{};
  t.tm_year = 125;
  t.tm_mon = 4;
  t.tm_mday = 13;
  t.tm_hour = 10;
  t.tm_min = 20;
  t.tm_sec = 30;
  t.tm_isdst = -1;
  return std::mktime(&t);
}

// The date's last digit is the message number, so rows can be told apart by date; only numbers 0
// to 9 give a two-digit second. Priority 2 becomes the last column of a listing row.
ServerMessage serverMessage(std::uint32_t number, std::uint64_t size, const std::string& from,
                            const std::string& subject) {
  store::ServerHeader h;
  h.from = from;
  h.to = "moi@plumeroc.test";
  h.subject = subject;
  h.dateText = "13/05/2025 10:00:0" + std::to_string(number);
  h.priority = 2;
  return {number, size, h};
}

// A core with two accounts, and a presenter of its own over it.
struct Presented {
  // Two accounts on one server, bob at index 0 and eve at 1 to match the AccountRefs below;
  // autoRetrieve lets a check that finds mail start a retrieval through the first hook.
  Presented() {
    config::Configuration c;
    for (const char* user : {"bob", "eve"}) {
      config::Account a;
      a.server = "pop.example.org";
      a.user = user;
      a.name = user;
      c.accounts.push_back(a);
    }
    c.settings.autoRetrieve = true;
    core.configure(c);
    core.start();
    // The hooks only count their calls, so the tests can assert when the presenter would start a
    // retrieval or re-enable the check timer.
    presenter = std::make_unique<TransferPresenter>(
        *core.app, core.ui, models,
        TransferPresenter::Hooks{[this] { ++retrievalsStarted; }, [this] { ++checkTimerEnabled; }});
  }
  // Events are reported one at a time in the given order, as a job would send them.
  void report(std::initializer_list<TransferEvent> events) {
    for (const auto& e : events) presenter->report(e);
  }
  // The account summary's cell after the caption: 1 the status, 2 the senders.
  std::string cell(std::size_t account, std::size_t item) const {
    return std::string(core.app->presentation().tabs().accountSummary().cell(account, 1 + item));
  }
  // Flattens each row to caption|icon|subitems so whole lists compare as strings; an empty caption
  // leaves a leading bar.
  std::vector<std::string> rows(const ListModel& list) const {
    std::vector<std::string> out;
    for (const auto& row : list.rows()) {
      std::string line = row.caption + "|" + std::to_string(row.icon);
      for (const auto& item : row.subItems) line += "|" + item;
      out.push_back(line);
    }
    return out;
  }

  // The core is declared first and the presenter last, so the presenter is destroyed before the
  // core it reports to.
  TransferCore core;
  TransferModels models;
  int retrievalsStarted = 0, checkTimerEnabled = 0;
  std::unique_ptr<TransferPresenter> presenter;
  // An AccountRef carries the configuration index together with the server and user the events
  // name.
  const AccountRef bob{0, "pop.example.org", "bob"};
  const AccountRef eve{1, "pop.example.org", "eve"};
};

TEST(TransferPresenter, TransferLabels) {
  struct Case {
    std::uint64_t received, size, ms;
    std::string counter, speed, timeLeft;
  };
  // 5000 bytes in 10 ms is 500 Ko/sec, leaving 5000 bytes, under a second. 1000 bytes in 1000 ms
  // is 1 Ko/sec, and the 4599000 bytes left take 4599 s, shown as 01:16:39. At 100 bytes a second
  // the whole-number speed is 0, so the time left is dropped; with no elapsed time both labels
  // stay empty.
  const Case cases[] = {
      {0, 0, 0, "0 / 0", "", ""},
      {5000, 10000, 10, "5000 / 10000", "500 Ko/sec", "Transfert du mail - Tps restant : 00:00:00"},
      {1000, 4600000, 1000, "1000 / 4600000", "1 Ko/sec", "Transfert du mail - Tps restant : 01:16:39"},
      {100, 1000, 1000, "100 / 1000", "0 Ko/sec", "Transfert du mail"},
  };
  for (const auto& c : cases) {
    const auto p = transferLabels(c.received, c.size, c.ms);
    EXPECT_EQ(p.counter, c.counter);
    EXPECT_EQ(p.speed, c.speed) << c.counter;
    EXPECT_EQ(p.timeLeft, c.timeLeft) << c.counter;
  }
}

TEST(TransferPresenter, ACheckFillsTheListingTheSummaryAndTheAnnouncement) {
  Presented p;
  // A stale row shows that starting a check clears the listing first.
  p.core.app->presentation().tabs().serverListing().append({"", 0, {"old row"}});
  p.report({event::JobStarted{Job::Check}, event::AccountVisited{Job::Check, p.bob, 2},
            event::AccountConnecting{Job::Check, p.bob}});
  EXPECT_TRUE(p.core.app->presentation().tabs().serverListing().empty());
  EXPECT_TRUE(p.core.app->transfers().flags().checking);
  // Searching is the tray state while a job visits the servers; ServersChecked returns it to Idle.
  EXPECT_EQ(p.models.newMail.tray(), NewMailState::Tray::Searching);
  EXPECT_EQ(p.cell(0, 1), "Connexion en cours...");
  EXPECT_EQ(p.core.app->log().statusText(), "Le logiciel recherche les nouveaux messages sur le serveur ...");

  // Four messages on bob: two listed, one junk candidate held for the review and one spam to
  // delete; eve has none.
  p.report({event::AccountOpened{Job::Check, p.bob, 4, at()}, event::HeaderRead{p.bob, 1, 4},
            event::ListingEntryFound{p.bob, serverMessage(1, 1000001, "A <a@x.org>", "Gros"), true},
            event::ListingEntryFound{p.bob, serverMessage(2, 10, "B <b@x.org>", "Petit"), false},
            event::JunkCandidate{p.bob, serverMessage(3, 20, "C <c@x.org>", "Promo")},
            event::SpamToDelete{p.bob, serverMessage(4, 30, "D <d@x.org>", "VIAGRA")},
            event::AccountDone{Job::Check, p.bob, at()}, event::AccountVisited{Job::Check, p.eve, 2},
            event::AccountConnecting{Job::Check, p.eve}, event::AccountOpened{Job::Check, p.eve, 0, at()},
            event::AccountDone{Job::Check, p.eve, at()}});
  // The 10:20:30 prefix is the time carried by the events.
  EXPECT_EQ(p.cell(0, 1), "10:20:30 Il y a 4 message(s) sur le serveur");
  // Each listed sender is appended after a space, in arrival order; eve's empty cell shows that an
  // account with nothing adds nothing.
  EXPECT_EQ(p.cell(0, 2), " A <a@x.org> B <b@x.org>");
  EXPECT_EQ(p.cell(1, 1), "10:20:30 Aucun message sur le serveur");
  EXPECT_EQ(p.cell(1, 2), "");
  EXPECT_EQ(p.core.app->log().statusText(), "T\xE9l\xE9""chargement des en-t\xEAtes pop.example.org : eve");
  // The junk candidate and the spam never reach the listing; they go to the junk model and the
  // spam list.
  EXPECT_EQ(p.rows(p.core.app->presentation().tabs().serverListing()),
            (std::vector<std::string>{
                "|5|pop.example.org|bob|Gros|A <a@x.org>|13/05/2025 10:00:01|1|1000001|2",
                "|0|pop.example.org|bob|Petit|B <b@x.org>|13/05/2025 10:00:02|2|10|2"}));
  EXPECT_EQ(p.rows(p.models.junk),
            std::vector<std::string>{"pop.example.org|1|bob|Promo|C <c@x.org>|13/05/2025 10:00:03|3|20"});
  // The spam row has the server as caption and icon -1, then sender, recipient, subject and date,
  // then a state text that a stored spam changes, as the retrieval test shows.
  EXPECT_EQ(p.rows(p.core.app->presentation().tabs().spamList()),
            std::vector<std::string>{"pop.example.org|-1|D <d@x.org>|moi@plumeroc.test|VIAGRA|13/05/2025 10:00:04|"
                                     "Impossible de r\xE9""cup\xE9rer|Aucun"});

  p.report({event::ServersChecked{}});
  EXPECT_FALSE(p.core.app->transfers().flags().checking);  // before the junk review, which may delete
  EXPECT_EQ(p.models.newMail.tray(), NewMailState::Tray::Idle);
  EXPECT_EQ(p.core.app->presentation().statusProgress().position(), 1);
  p.report({event::JobFinished{Job::Check}});
  EXPECT_EQ(p.retrievalsStarted, 1);  // automatic retrieval is on and mail waits
  EXPECT_EQ(p.models.newMail.raised(), 1u);
  ASSERT_TRUE(p.models.newMail.current());
  // The balloon counts the 2 listed messages, not the 4 on the server: the junk candidate and the
  // spam are left out.
  EXPECT_EQ(p.models.newMail.current()->balloonText, "Vous avez 2 messages sur le serveur !");
  // Only the listed senders and subjects appear, followed by the spam's server and sender after
  // the filtered clause.
  EXPECT_NE(p.models.newMail.current()->scrollingText.find(" , A <a@x.org> , B <b@x.org> , avec les sujets :  , Gros , "
                                                           "Petit ,les messages des serveurs suivants ont \xE9t\xE9 "
                                                           "filtr\xE9s : pop.example.org + D <d@x.org> "),
            std::string::npos)
      << p.models.newMail.current()->scrollingText;
  // front() is the newest line, so the thread-end line is logged after the end-of-check line.
  EXPECT_EQ(p.core.messages().front(), "Le thread de v\xE9rification des messages sur le serveur s'est termin\xE9 ...");
  EXPECT_TRUE(p.core.logged("Fin de la v\xE9rification."));
  EXPECT_TRUE(p.models.failedAccounts.empty());

  // A check that finds nothing announces nothing and starts no retrieval.
  p.report({event::JobStarted{Job::Check}, event::AccountVisited{Job::Check, p.bob, 2},
            event::AccountConnecting{Job::Check, p.bob}, event::AccountOpened{Job::Check, p.bob, 0, at()},
            event::AccountDone{Job::Check, p.bob, at()}, event::ServersChecked{}, event::JobFinished{Job::Check}});
  // The counters are unchanged and the senders cell is reset.
  EXPECT_EQ(p.retrievalsStarted, 1);
  EXPECT_EQ(p.models.newMail.raised(), 1u);
  EXPECT_EQ(p.cell(0, 2), "");
}

TEST(TransferPresenter, AnAccountFailureIsWordedPerJobAndCountedWhenTheAccountWasNotReached) {
  struct Case {
    const char* name;
    Job job;
    // Whether AccountOpened precedes the failure; an account that already showed its count is not
    // counted as failed, except after a broken session.
    bool opened;  // the account showed its count first
    AccountFailure reason;
    std::string detail;
    std::string status;  // the account's "Status :" cell
    std::string logged;  // "" when no line
    bool failed;
  };
  const std::string cannotConnect = "Erreur : Impossible de se connecter  ";
  // Check failures put a short reason in the status cell and log nothing; retrieval failures put
  // the detail after a fixed error prefix and log the same line; a deletion only logs.
  const std::vector<Case> cases = {
      {"check, settings", Job::Check, false, AccountFailure::MissingSettings, "",
       "Contact impossible, pas assez d'information", "", true},
      {"check, login", Job::Check, false, AccountFailure::LoginRefused, "-ERR non", "Identification Impossible", "", true},
      {"check, unreachable", Job::Check, false, AccountFailure::Unreachable, "Connexion refus\xE9""e",
       "Connexion refus\xE9""e", "", true},
      {"check, listing too long", Job::Check, true, AccountFailure::AnswerTooLarge, "trop longue", "trop longue", "",
       false},
      {"check, greeting too long", Job::Check, false, AccountFailure::AnswerTooLarge, "trop longue", "trop longue", "",
       true},
      {"check, broken session", Job::Check, true, AccountFailure::SessionFailed, "coupure", "Erreur Inconnue ", "", true},
      {"retrieval, unreachable", Job::Retrieval, false, AccountFailure::Unreachable, "x", cannotConnect + "x",
       cannotConnect + "x", true},
      {"retrieval, folder", Job::Retrieval, false, AccountFailure::FolderMissing, "Impossible de cr\xE9""er /d/",
       cannotConnect + "Impossible de cr\xE9""er /d/", cannotConnect + "Impossible de cr\xE9""er /d/", true},
      {"retrieval, not durable", Job::Retrieval, true, AccountFailure::NotDurable, "y",
       "Erreur : Impossible d'enregistrer les messages sur le disque  y",
       "Erreur : Impossible d'enregistrer les messages sur le disque  y", false},
      {"deletion", Job::Deletion, false, AccountFailure::Unreachable, "z", "", "Impossible d'acc\xE9""der au serveur",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Presented p;
    p.report({event::AccountVisited{c.job, p.bob, 2}, event::AccountConnecting{c.job, p.bob}});
    if (c.opened) p.report({event::AccountOpened{c.job, p.bob, 1, at()}});
    p.report({event::AccountFailed{c.job, p.bob, c.reason, c.detail}});
    // A deletion writes no summary cell, so its status is not compared.
    if (c.job != Job::Deletion) EXPECT_EQ(p.cell(0, 1), c.status);
    if (!c.logged.empty()) EXPECT_TRUE(p.core.logged(c.logged));
    EXPECT_EQ(p.models.failedAccounts, c.failed ? std::vector<std::size_t>{0} : std::vector<std::size_t>{});
  }
}

TEST(TransferPresenter, ARetrievalShowsEachMessageAndRegistersWhatItStored) {
  Presented p;
  auto& listing = p.core.app->presentation().tabs().serverListing();
  listing.append({"", 0, {"pop.example.org", "bob", "Un", "a@x.org", "13/05/2025 10:00:01", "1", "120", "3"}});
  p.report({event::JobStarted{Job::Retrieval}, event::AccountVisited{Job::Retrieval, p.bob, 2},
            event::AccountConnecting{Job::Retrieval, p.bob}});
  EXPECT_EQ(p.core.messages().front(), "R\xE9""cup\xE9ration de(s) e-mail(s) sur le(s) serveur(s)");
  EXPECT_EQ(p.cell(0, 1), "Connexion au serveur : pop.example.org -> bob");
  EXPECT_EQ(p.models.newMail.tray(), NewMailState::Tray::Searching);

  // The fields are the number, the total, the size and whether the message is being filtered; the
  // last flag switches the cell to the filtering text.
  p.report({event::MessageDownloading{p.bob, 2, 3, 120, false},
            event::TransferProgress{Job::Retrieval, 5000, 10000, 10}});
  EXPECT_EQ(p.core.app->log().statusText(), "T\xE9l\xE9""chargement du message 2 sur 3");
  // The listing is empty once the retrieval is under way.
  EXPECT_TRUE(listing.empty());
  // 5000 bytes in 10 ms give the 500 Ko/sec that transferLabels computes.
  EXPECT_EQ(p.models.reception.speed, "500 Ko/sec");
  p.report({event::MessageDownloading{p.bob, 3, 3, 99, true}});
  EXPECT_EQ(p.cell(0, 1), "Filtrage du message 3 sur 3");

  struct Case {
    TransferEvent event;
    std::string line;
  };
  // Each refusal and each unstored message is logged and also put in the account's status cell; a
  // file path, when present, is appended to the detail.
  const std::vector<Case> lines = {
      {event::MessageRefused{p.bob, 2, 5000, Refusal::TooLarge, {}},
       "Message 2 (5000 octets) laiss\xE9 sur le serveur, il ne sera plus t\xE9l\xE9""charg\xE9 : Message trop "
       "volumineux"},
      {event::MessageRefused{p.bob, 3, 100, Refusal::CutOff, "coupure"},
       "Message 3 (100 octets) laiss\xE9 sur le serveur, il ne sera plus t\xE9l\xE9""charg\xE9 : coupure"},
      {event::MessageNotStored{p.bob, 4, "illisible", std::nullopt}, "Erreur : Impossible de d\xE9""crypter MIME  illisible"},
      {event::MessageNotStored{p.bob, 4, "illisible", std::string("/d/MIME7.txt")},
       "Erreur : Impossible de d\xE9""crypter MIME  illisible info du fichier sur /d/MIME7.txt"},
  };
  // Each event is checked right after it is reported, since the next one replaces both the newest
  // line and the cell.
  for (const auto& c : lines) {
    p.presenter->report(c.event);
    EXPECT_EQ(p.core.messages().front(), c.line);
    EXPECT_EQ(p.cell(0, 1), c.line);
  }

  // One message stored in the account's folder, then a copy relegated to spam with an identifier
  // and a path under SPAM.
  WrittenMessage stored;
  stored.stored.path = p.core.data("popRexempleRorgbob/B.pvlx");
  stored.stored.subject = "Bonjour";
  stored.stored.sender = "a@x.org";
  stored.basePath = p.core.data("popRexempleRorgbob/B");
  stored.folder = "popRexempleRorgbob";
  stored.storedAt = at();
  WrittenMessage spam = stored;
  spam.relegatedToSpam = true;
  spam.stored.identifier = "42";
  spam.stored.path = p.core.data("SPAM/B.pvlx");
  // The ordinary message goes to the journal and the new-messages tab; the relegated one goes to
  // the spam list as recoverable and logs the spam warning.
  p.report({event::MessageStored{p.bob, stored}, event::MessageStored{p.bob, spam},
            event::AccountDone{Job::Retrieval, p.bob, at()}});
  // The journal text joins the storage time from at() with the base path, which has no extension.
  const std::string journal = "Recu le 13/05/2025 10:20:30 Enregistr\xE9 sous " + stored.basePath;
  // The journal row's icon is -1.
  EXPECT_EQ(p.rows(p.models.receivedJournal), std::vector<std::string>{journal + "|-1"});
  ASSERT_EQ(p.core.app->presentation().tabs().newMessages().size(), 1u);
  EXPECT_EQ(p.core.app->presentation().tabs().newMessages().row(0).subItems.back(), journal);
  EXPECT_EQ(p.core.app->presentation().tabs().newMessages().row(0).messagePath, stored.stored.path);
  ASSERT_EQ(p.core.app->presentation().tabs().spamList().size(), 1u);
  EXPECT_EQ(p.core.app->presentation().tabs().spamList().row(0).subItems[4], "R\xE9""cup\xE9rable");
  EXPECT_EQ(p.core.app->presentation().tabs().spamList().row(0).messagePath, spam.stored.path);
  EXPECT_TRUE(p.core.logged("ATTENTION : Un message de SPAM a \xE9t\xE9 supprim\xE9"));
  EXPECT_EQ(p.cell(0, 1), "10:20:30 Communication avec le serveur termin\xE9""e ...");

  // Raised by hand because no worker ran; JobFinished must lower it.
  p.core.app->transfers().flags().retrieving = true;
  p.report({event::JobFinished{Job::Retrieval}});
  EXPECT_FALSE(p.core.app->transfers().flags().retrieving);
  EXPECT_EQ(p.models.newMail.tray(), NewMailState::Tray::Idle);
  // The reception labels are cleared when the job ends.
  EXPECT_TRUE(p.models.reception.counter.empty());
  // Index 0 is newest: the thread-end line follows the end-of-retrieval line.
  EXPECT_EQ(p.core.messages()[0],
            "Le thread de r\xE9""cup\xE9ration des messages sur le serveur s'est termin\xE9 proprement");
  EXPECT_EQ(p.core.messages()[1], "Fin de la r\xE9""cup\xE9ration des messages");
}

// Only a rule that files into an archive folder yields a report when the retrieval ends; a
// user-folder rule yields none.
TEST(TransferPresenter, TheEndOfARetrievalShowsTheReportsOfTheArchiveRulesThatFiledMessages) {
  struct Case {
    const char* name;
    RuleResult::Kind kind;
    std::size_t reports;
  } const cases[] = {
      {"archive rule", RuleResult::Kind::ArchiveFolder, 1},
      {"user-folder rule", RuleResult::Kind::Folder, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Presented p;
    // The two rules match the two RuleResult values the cases build, the archive one and the
    // user-folder one.
    p.core.app->userData().rules() = {{"Listes", "liste", "1", "Listes", "1"}, {"Travail", "boss", "0", "travail", "0"}};
    WrittenMessage filed;
    filed.stored.path = p.core.data("ARCHIVE/Listes/B.pvlx");
    filed.basePath = p.core.data("ARCHIVE/Listes/B");
    filed.folder = "ARCHIVE/Listes";
    filed.rule = {c.kind, "Listes", "Listes"};
    if (c.kind == RuleResult::Kind::Folder) filed.rule = {c.kind, "travail", "Travail"};
    // The report is built when the job finishes, from the base paths of the messages the rule
    // filed.
    p.report({event::JobStarted{Job::Retrieval}, event::MessageStored{p.bob, filed}, event::JobFinished{Job::Retrieval}});
    ASSERT_EQ(p.models.ruleReports.size(), c.reports);
    // The UI is asked to show the reports exactly when there are some.
    EXPECT_EQ(p.core.ui.ruleReports, static_cast<int>(c.reports));
    if (c.reports) EXPECT_EQ(p.models.ruleReports[0].basePaths, std::vector<std::string>{filed.basePath});
  }
}

TEST(TransferPresenter, ADeletionRemovesTheDeletedRowsAndLogsItsSteps) {
  Presented p;
  auto& listing = p.core.app->presentation().tabs().serverListing();
  listing.append({"", 0, {"pop.example.org", "bob", "Promo", "c@x.org", "13/05/2025 10:00:03", "3", "20", "3"}});
  listing.append({"", 0, {"pop.example.org", "bob", "Autre", "c@x.org", "13/05/2025 10:00:09", "4", "20", "3"}});
  // kNoIndex marks an account known only by its server and user, without a configuration index.
  const AccountRef server{AccountRef::kNoIndex, "pop.example.org", "bob"};
  p.report({event::JobStarted{Job::Deletion}, event::AccountVisited{Job::Deletion, server, 1},
            event::AccountOpened{Job::Deletion, server, 2, at()}, event::DeletionsSent{server, 1},
            event::MessageDeletedOnServer{server, serverMessage(3, 20, "c@x.org", "Promo"), true},
            event::AccountDone{Job::Deletion, server, at()}});
  // Starting a deletion raises the deleting flag, which JobFinished lowers.
  EXPECT_TRUE(p.core.app->transfers().flags().deleting);
  const auto messages = p.core.messages();
  // The five newest lines, newest first, from the thread's end back to the procedure's start; min
  // keeps the slice within a shorter log.
  EXPECT_EQ(std::vector<std::string>(messages.begin(), messages.begin() + std::min<std::size_t>(5, messages.size())),
            (std::vector<std::string>{
                                   "Fin du Thread de suppression de message sur le serveur ...",
                                   "Fin de la suppression",
                                   "Connection pop.example.org",
                                   "Le thread de suppression de message sur le serveur est engag\xE9 !",
                                   "La proc\xE9""dure de suppression de message d\xE9marre",
                               }));
  // Only the thread's engagement and its end reach the attention list.
  EXPECT_EQ(p.core.app->log().attention(),
            (std::vector<std::string>{"Le thread de suppression de message sur le serveur est engag\xE9 !",
                                      "Fin du Thread de suppression de message sur le serveur ..."}));
  // Deleted message 3 leaves the listing while message 4 stays; the deleted one moves to the spam
  // list as unrecoverable.
  EXPECT_EQ(p.rows(listing), std::vector<std::string>{
                                 "|0|pop.example.org|bob|Autre|c@x.org|13/05/2025 10:00:09|4|20|3"});
  EXPECT_EQ(p.rows(p.core.app->presentation().tabs().spamList()),
            std::vector<std::string>{"pop.example.org|-1|c@x.org|bob|Promo|13/05/2025 10:00:03|Impossible de "
                                     "r\xE9""cup\xE9rer|Aucun"});
  p.report({event::JobFinished{Job::Deletion}});
  EXPECT_FALSE(p.core.app->transfers().flags().deleting);
}

TEST(TransferPresenter, ASendingShowsItsStagesAndEndsWithWhatWentWrong) {
  struct Case {
    const char* name;
    std::vector<TransferEvent> events;
    std::size_t unsent;
    std::string end;
    std::vector<std::string> attention;
  };
  // The suffix appended to the status when a connection fails.
  const std::string seeLog = " -> pour plus d'informations voir le log";
  // Two recipients, one refused, and the copy to the sent messages failed: each problem becomes an
  // attention line, but the item still counts as sent.
  event::ItemSent partly{"Bonjour", {"a@x.org", "b@x.org"}, {{"b@x.org", "550 inconnu"}}, std::string("disque plein")};
  const std::vector<Case> cases = {
      {"all sent",
       {event::ItemSent{"Bonjour", {"a@x.org"}, {}, std::nullopt}},
       0,
       "Le thread d'envoi des messages sur le serveur s'est termin\xE9 correctement !",
       {}},
      {"sent with errors",
       {partly},
       0,
       "Le thread d'envoi des messages sur le serveur s'est termin\xE9 avec des erreurs !",
       {"Destinataire refus\xE9 pour le message Bonjour : b@x.org -> 550 inconnu",
        "Message envoy\xE9, mais sa copie n'a pas pu \xEAtre enregistr\xE9""e dans les messages envoy\xE9s : Bonjour -> "
        "disque plein"}},
      {"not sent",
       {event::ItemNotSent{event::ItemNotSent::Reason::Transmission, "/o/a.mail", "Bonjour", "421 occup\xE9"},
        event::ItemNotSent{event::ItemNotSent::Reason::Incomplete, "/o/b.mail", "Vide", {}},
        event::ItemNotSent{event::ItemNotSent::Reason::Unreadable, "/o/c.mail", {}, {}},
        event::SmtpConnectFailed{"refus"}},
       3,
       "Le thread d'envoi des messages sur le serveur s'est termin\xE9 en \xE9""chec : 3 message(s) non envoy\xE9(s) !",
       {"Message non envoy\xE9 : Bonjour -> 421 occup\xE9", "Message non envoy\xE9 : Vide -> Message incomplet",
        "Message non envoy\xE9 : Fichier ILLISIBLE : /o/c.mail", "Impossible de se connecter au serveur SMTPrefus"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Presented p;
    // Raised by hand so the test can see JobFinished lower it.
    p.core.app->transfers().flags().sending = true;
    // The stages walk from connecting to transmitting; the SmtpState text stays in sendingState
    // until the job ends.
    p.report({event::JobStarted{Job::Sending}, event::SendingProgressed{SendingStage::Connecting},
              event::SendingProgressed{SendingStage::Connected}, event::SendingProgressed{SendingStage::ItemStarted, 0},
              event::SendingProgressed{SendingStage::Extracting}, event::SmtpState{"DATA"},
              event::SendingProgressed{SendingStage::Transmitting}});
    EXPECT_EQ(p.core.app->log().statusText(), "Envoi du message");
    EXPECT_EQ(p.models.sendingState, "DATA");
    for (const auto& e : c.events) p.presenter->report(e);
    // The unsent count picks the end line: 0 without attention lines is a success, 0 with them is
    // an end with errors, and a positive count is reported as a failure.
    p.report({event::JobFinished{Job::Sending, c.unsent}});
    EXPECT_EQ(p.core.messages().front(), c.end);
    EXPECT_EQ(p.core.app->log().attention(), c.attention);
    // The attention window is shown once, at the end, and only when something went wrong.
    EXPECT_EQ(p.core.ui.attentionShown, c.attention.empty() ? 0 : 1);
    EXPECT_FALSE(p.core.app->transfers().flags().sending);
    // Each ending re-enables the check timer through the second hook.
    EXPECT_EQ(p.checkTimerEnabled, 1);
    EXPECT_TRUE(p.models.sendingState.empty());
  }

  Presented p;
  // A successful send adds all recipients, joined by ", ", to the whitelist as one entry.
  p.report({event::ItemSent{"Bonjour", {"a@x.org", "b@x.org"}, {}, std::nullopt}});
  EXPECT_EQ(p.core.messages().front(), "Message avec comme titre Bonjour envoy\xE9 avec succ\xE8s !");
  EXPECT_EQ(p.core.app->log().statusText(), "Message envoy\xE9");
  const auto& whitelist = p.core.app->userData().antispam().whitelist.items();
  EXPECT_NE(std::find(whitelist.begin(), whitelist.end(), "a@x.org, b@x.org"), whitelist.end());
  // A transmission error logs the server's answer and sets a status with a leading ellipsis,
  // unlike the SMTP connection failure that follows.
  p.report({event::ItemNotSent{event::ItemNotSent::Reason::Transmission, "/o/a.mail", "Bonjour", "421"}});
  EXPECT_EQ(p.core.messages().front(), "Erreur de transmission au serveur 421");
  EXPECT_EQ(p.core.app->log().statusText(), "....Connexion Impossible au serveur" + seeLog);
  p.report({event::SmtpConnectFailed{"refus"}});
  EXPECT_EQ(p.core.app->log().statusText(), "Connexion Impossible au serveur" + seeLog);
  p.report({event::SendingProgressed{SendingStage::NothingToSend}});
  EXPECT_EQ(p.core.app->log().statusText(), "Aucun message \xE0 envoyer");
}

}  // namespace
}  // namespace plumeroc::app
