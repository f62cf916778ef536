// The main window driving the server operations against the real test servers: the tool
// button's check fills the server listing and announces the mail, the retrieval fills the
// account's tab, and the messages an archive rule filed are shown in the rule's report window.
#include <QLabel>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include "app/transfer_operations.h"
#include "core_fixture.h"
#include "filtering/filter_rules.h"
#include "net/support/test_servers.h"
#include "ui/plumeroc_application.h"
#include "ui/qt_text.h"
#include "ui/rule_report_window.h"
#include "ui_test_support.h"

using namespace plumeroc;

namespace {

class Online final : public platform::Connectivity {
 public:
  bool online() override { return true; }
};

QAction* actionNamed(QWidget& root, const QString& text) {
  for (QAction* a : root.findChildren<QAction*>())
    if (a->text() == text) return a;
  return nullptr;
}

// The window lets go of the operations' state before they end.
struct LetGo {
  testing::CoreFixture& fixture;
  ~LetGo() {
    fixture.window.reset();
    fixture.core->transfers().setServerOperations(nullptr);
  }
};

// The main window over a core with one POP3 account of the test server, and its operations.
std::unique_ptr<app::TransferOperations> startOnServer(testing::CoreFixture& f, const testing::TestServers::User& user,
                                                       Online& online) {
  const auto& servers = testing::TestServers::get();
  config::Configuration c;
  c.settings.announceByPopup = true;
  config::Account account;
  account.server = "localhost";
  account.port = std::to_string(servers.pop3);
  account.user = user.name;
  account.password = user.password;
  account.name = "Test";
  c.accounts = {account};
  platform::ensureDirectory(f.data());
  config::saveConfiguration(f.files(), c);
  f.startAndLoad();
  app::TransferOperations::Options options{{}, platform::GroupCommit::Flush::Auto};
  options.connection.caFile = servers.certFile;
  options.connection.readTimeoutMs = 10000;
  auto ops = std::make_unique<app::TransferOperations>(*f.core, f.mainThread, f.callbacks, online, options);
  f.core->transfers().setServerOperations(ops.get());
  return ops;
}

}  // namespace

class MainWindowServersTest : public QObject {
  Q_OBJECT

 private slots:
  void theToolButtonsCheckAndRetrieve() {
    const auto& servers = testing::TestServers::get();
    const auto user = servers.addUser("uichk");
    servers.seed(user, {"From: Anne <anne@example.org>\nTo: vous@plumeroc.test\nSubject: Premier\n"
                        "Date: Mon, 4 May 2025 10:00:00 +0200\nX-Priority: 1\n\nBonjour\n",
                        "From: Paul <paul@example.org>\nTo: vous@plumeroc.test\nSubject: Second\n"
                        "Date: Tue, 5 May 2025 10:00:00 +0200\n\nBonjour\n"});
    testing::CoreFixture f;
    Online online;
    auto ops = startOnServer(f, user, online);
    ui::MainWindow& w = *f.window;
    // Also when a check fails: the window lets go of the operations' state before they end.
    LetGo letGo{f};
    w.watchNewMail(ops->models().newMail);
    w.connectionTick();

    actionNamed(w, QString::fromUtf8("Vérifier boîtes"))->trigger();
    QVERIFY(f.core->transfers().flags().checking);
    QTRY_VERIFY_WITH_TIMEOUT(!f.core->transfers().flags().any(), 60000);
    auto* listing = w.tabs()->widget(0)->findChild<QTableView*>("ListView1");
    QCOMPARE(listing->model()->rowCount(), 2);
    QCOMPARE(listing->model()->index(0, 3).data().toString(), "Premier");
    QCOMPARE(listing->model()->index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
    w.statusTick();
    QCOMPARE(w.tabs()->tabToolTip(0), "Mail(s) disponible(s) sur les serveurs ( 2 )");
    // The end of the check announced the mail as the core decided (its last step may come after
    // the flag is cleared).
    QTRY_VERIFY_WITH_TIMEOUT(w.popup().isVisible(), 10000);
    QCOMPARE(w.popup().findChild<QLabel*>("popupText")->text(), "Vous avez 2 nouveau(x) message(s)");

    w.toolBar(false)->findChild<QToolButton*>("MENURETRIEVE")->defaultAction()->trigger();
    QVERIFY(f.core->transfers().flags().retrieving);
    QTRY_VERIFY_WITH_TIMEOUT(!f.core->transfers().flags().any(), 60000);
    QCOMPARE(listing->model()->rowCount(), 0);
    auto* stored = w.tabs()->widget(6)->findChild<QTableView*>();
    QVERIFY(stored);
    QCOMPARE(stored->model()->rowCount(), 2);
    w.statusTick();
    QCOMPARE(w.tabs()->tabText(6), "Test ( 2 )");
    QCOMPARE(w.tabs()->tabText(2), "Nouveau(x) message(s) ( 2 )");

    // The window lets go of the operations' state before they end.
    f.window.reset();
    f.core->transfers().setServerOperations(nullptr);
    ops.reset();
  }

  void aRetrievalInWhichAnArchiveRuleFiledMailShowsItsReport() {
    const auto& servers = testing::TestServers::get();
    const auto user = servers.addUser("uirule");
    servers.seed(user, {"From: Liste <liste@example.org>\nTo: vous@plumeroc.test\nSubject: [liste] Nouvelles\n"
                        "Date: Mon, 4 May 2025 10:00:00 +0200\n\nBonjour\n",
                        "From: Paul <paul@example.org>\nTo: vous@plumeroc.test\nSubject: Autre\n"
                        "Date: Tue, 5 May 2025 10:00:00 +0200\n\nBonjour\n"});
    testing::CoreFixture f;
    platform::ensureDirectory(f.data());
    filtering::saveRules(f.data("rule.ovt"), {{"Listes", "[liste]", "1", "Listes", "1"}});
    Online online;
    auto ops = startOnServer(f, user, online);
    ui::MainWindow& w = *f.window;
    LetGo letGo{f};
    w.watchTransfers(*ops);
    f.callbacks.setRuleReports([&w] { w.showRuleReports(); });
    w.connectionTick();

    w.toolBar(false)->findChild<QToolButton*>("MENURETRIEVE")->defaultAction()->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!f.core->transfers().flags().any(), 60000);
    const auto reports = [&w] {
      std::vector<ui::RuleReportWindow*> found;
      for (QWidget* child : w.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (auto* report = dynamic_cast<ui::RuleReportWindow*>(child)) found.push_back(report);
      return found;
    };
    QTRY_COMPARE_WITH_TIMEOUT(reports().size(), std::size_t{1}, 10000);
    ui::RuleReportWindow* report = reports().front();
    QVERIFY(report->isVisible());
    QCOMPARE(report->windowTitle(), QString::fromUtf8("Mail(s) filtré(s) pour la règle Listes"));
    QCOMPARE(report->messages()->topLevelItemCount(), 1);
    QCOMPARE(report->messages()->topLevelItem(0)->text(0), QString("[liste] Nouvelles"));
    QCOMPARE(report->messages()->topLevelItem(0)->text(1), QString("Liste <liste@example.org>"));
    testing::saveShot(report, "rule_report_after_retrieval");
    // The other message went to the account's tab.
    QCOMPARE(w.tabs()->widget(6)->findChild<QTableView*>()->model()->rowCount(), 1);
  }
};

int main(int argc, char** argv) {
  ui::PlumerocApplication application(argc, argv);
  MainWindowServersTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "main_window_servers_test.moc"
