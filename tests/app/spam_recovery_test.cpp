// The spam tab's commands through the core: set-aside spam recovered into a folder (file, rows,
// catalogue line, whitelist) or deleted, rows that cannot be recovered refused, and the engine
// switched on and off with its tab.
#include "app/spam_recovery.h"

#include <gtest/gtest.h>

#include "app/app_fixture.h"
#include "app/list_loading.h"
#include "app/transfer_fixture.h"
#include "filtering/antispam_lists.h"
#include "text/name_filters.h"

namespace plumeroc::app {
namespace {

using testing::TransferCore;
using Strings = std::vector<std::string>;

// A core with anti-spam on, one POP account, a user folder and one message set aside in SPAM/
// (listed by the start-up), then a row the check's violent mode added, which has no container.
struct SpamStore {
  SpamStore() {
    testing::useUtc();
    config::Configuration c;
    config::Account a;
    a.server = "127.0.0.1";
    a.port = "1";
    a.user = "bob";
    c.accounts = {a};
    c.folders = {{"Travail", "travail"}};
    c.settings.spamFiltering = true;
    core.configure(c);
    testing::writeContainer(core.data("SPAM/s1.pvlx"),
                            {.identifier = "7", .from = "Vente <vente@promo.example>", .subject = "Promo"});
    core.start();
    spamList().append({"127.0.0.1", -1, {"x@y.z", "bob", "Bombe", "01/12/2026 08:00:00", "Impossible de r\xE9""cup\xE9rer", "Aucun"}});
  }
  ListModel& spamList() { return core.app->presentation().tabs().spamList(); }
  ListModel& folderList() { return *core.app->presentation().tabs().tabOfFolder("travail")->list; }

  TransferCore core;
};

TEST(SpamRecovery, OnlyRecoverableRowsAreTakenAndNoneIsSaidSo) {
  SpamStore s;
  ASSERT_EQ(s.spamList().size(), 2u);
  EXPECT_EQ(recoverableSpam(*s.core.app, {0, 1}), Strings{s.core.data("SPAM/s1.pvlx")});
  EXPECT_FALSE(spamToRecover(*s.core.app, {1}));
  EXPECT_EQ(s.core.ui.informed, Strings{"Impossible: Aucun mail s\xE9l\xE9""ctionn\xE9 n'est r\xE9""cup\xE9rable, ou "
                                        "aucun mail s\xE9l\xE9""ctionn\xE9."});
  EXPECT_FALSE(spamToRecover(*s.core.app, {}));
}

TEST(SpamRecovery, MessagesMoveIntoTheFolderWithRowsLinesAndWhitelist) {
  SpamStore s;
  Application& app = *s.core.app;
  // A message the running retrieval set aside: a row, no catalogue line yet.
  const std::string fresh = s.core.data("SPAM/s2.pvlx");
  testing::writeContainer(fresh, {.identifier = "8", .from = "pub@promo.example", .subject = "Soldes"});
  ListRow row = spamRow(testing::storedMessage(fresh, "8", "02/12/2026 09:00:00"), "");
  s.spamList().append(std::move(row));
  ASSERT_FALSE(app.storedMail().catalog().contains(fresh));

  const MoveRequest request = recoveryRequest(app, "travail", recoverableSpam(app, {0, 1, 2}), true);
  const auto outcomes = runMoves(app, s.core.mainThread, request);
  ASSERT_EQ(outcomes.size(), 2u);
  for (const auto& outcome : outcomes) {
    EXPECT_EQ(outcome.error, "");
    EXPECT_FALSE(platform::fileExists(outcome.from));
    EXPECT_TRUE(platform::fileExists(outcome.to));
    EXPECT_TRUE(app.storedMail().catalog().contains(outcome.to));
    EXPECT_FALSE(app.storedMail().catalog().contains(outcome.from));
  }
  EXPECT_EQ(outcomes[0].to, s.core.data("travail/s1.pvlx"));
  EXPECT_EQ(outcomes[1].to, s.core.data("travail/s2.pvlx"));
  // Only the row of the check's spam stays; the folder's list shows both, as its rows do.
  ASSERT_EQ(s.spamList().size(), 1u);
  EXPECT_EQ(s.spamList().cell(0, 3), "Bombe");
  ASSERT_EQ(s.folderList().size(), 2u);
  EXPECT_EQ(s.folderList().row(0).messagePath, outcomes[0].to);
  EXPECT_EQ(s.folderList().cell(0, 3), "Promo");
  EXPECT_EQ(s.folderList().row(1).messagePath, outcomes[1].to);
  EXPECT_EQ(s.folderList().cell(1, 1), "8");
  // Both senders' addresses are trusted from now on, and saved.
  filtering::AntispamLists saved;
  filtering::loadAntispamLists(s.core.data(), saved);
  EXPECT_EQ(saved.whitelist.items(), (Strings{"vente@promo.example", "pub@promo.example"}));
}

TEST(SpamRecovery, RefusedTargetsAndMessages) {
  SpamStore s;
  Application& app = *s.core.app;
  const std::string listed = s.core.data("SPAM/s1.pvlx");
  EXPECT_THROW(recoveryRequest(app, "nowhere", {listed}, false), std::invalid_argument);
  testing::writeContainer(s.core.data("travail/t.pvlx"), {});
  EXPECT_THROW(recoveryRequest(app, "travail", {s.core.data("travail/t.pvlx")}, false), std::invalid_argument);
  EXPECT_TRUE(platform::fileExists(listed));
  EXPECT_TRUE(app.userData().antispam().whitelist.empty());
}

TEST(SpamRecovery, DeletionTakesTheRecoverableRowsOnly) {
  SpamStore s;
  Application& app = *s.core.app;
  EXPECT_FALSE(spamDeletion(app, {1}));
  const auto request = spamDeletion(app, {0, 1});
  ASSERT_TRUE(request);
  runMoves(app, s.core.mainThread, *request);
  EXPECT_FALSE(platform::fileExists(s.core.data("SPAM/s1.pvlx")));
  ASSERT_EQ(s.spamList().size(), 1u);
  EXPECT_EQ(s.spamList().cell(0, 3), "Bombe");
}

TEST(SpamRecovery, TheEngineSwitchedOffAndOnTakesItsTabAtOnce) {
  SpamStore s;
  Application& app = *s.core.app;
  int rebuilt = 0;
  app.presentation().tabs().subscribe([&](const TabSet::Change& c) { rebuilt += c.kind == TabSet::ChangeKind::Rebuilt; });
  config::Settings& settings = app.config().configuration().settings;
  settings.spamFiltering = false;
  applySpamFiltering(app);
  EXPECT_FALSE(app.presentation().tabs().hasSpamTab());
  EXPECT_TRUE(s.spamList().empty());
  EXPECT_TRUE(s.core.logged("Le moteur Anti-Spam est d\xE9sactiv\xE9"));
  settings.spamFiltering = true;
  applySpamFiltering(app);
  ASSERT_TRUE(app.presentation().tabs().hasSpamTab());
  EXPECT_EQ(app.presentation().tabs()[kSpamTabPosition].name, kSpamTabName);
  ASSERT_EQ(s.spamList().size(), 1u);  // read again from SPAM/
  EXPECT_EQ(s.spamList().cell(0, 3), "Promo");
  EXPECT_TRUE(s.core.logged("Le moteur Anti-Spam est activ\xE9"));
  EXPECT_EQ(rebuilt, 2);
  applySpamFiltering(app);  // no change: nothing is built again
  EXPECT_EQ(rebuilt, 2);
}

}  // namespace
}  // namespace plumeroc::app
