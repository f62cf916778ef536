// The IMAP tab against the real test Dovecot: shown, it lists the account's folders; its tree's
// commands create and rename a folder and list one; the server list's rows are downloaded into
// the account's local list and moved to another folder; a second command on the busy server asks
// first.
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include "app/imap_operations.h"
#include "core_fixture.h"
#include "net/support/test_servers.h"
#include "text/name_filters.h"
#include "ui/imap_tab.h"
#include "ui/plumeroc_application.h"
#include "ui/qt_text.h"
#include "ui_test_support.h"

using namespace plumeroc;

namespace {

QTreeWidgetItem* nodeCaptioned(QTreeWidget* tree, const QString& caption) {
  const auto found = tree->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
  return found.isEmpty() ? nullptr : found.front();
}

// Answers the next folder dialog with that name, by its button.
void nameFolder(const QString& name) {
  testing::onNextModal([name](QWidget* dialog) {
    dialog->findChild<QLineEdit*>("imapFolderName")->setText(name);
    dialog->findChild<QPushButton*>("imapFolderApply")->click();
  });
}

// Server rows marked as those of the account folder `from`, as a drag carries them.
std::unique_ptr<QMimeData> rowsOf(const std::string& from) {
  auto data = std::make_unique<QMimeData>();
  data->setData(ui::ImapTab::dragType(), QByteArray::fromStdString(from));
  return data;
}

// Answers Yes to the next question ("Confirmation"); then records the box that follows, if asked.
void answerYes(testing::SeenBox* then = nullptr) {
  testing::onNextModal([then](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (!box) return;
    QCOMPARE(box->windowTitle(), "Confirmation");
    if (then) testing::recordNextBox(*then, box);
    box->done(QMessageBox::Yes);
  });
}

}  // namespace

class ImapTabTest : public QObject {
  Q_OBJECT

 private slots:
  void browsesCreatesRenamesDownloadsAndMoves() {
    const auto& servers = testing::TestServers::get();
    const auto user = servers.addUser("uiimap");
    servers.seed(user, {"From: Anne <anne@example.org>\nTo: vous@plumeroc.test\nSubject: Premier\n"
                        "Date: Mon, 4 May 2025 10:00:00 +0200\n\nBonjour\n",
                        "From: Paul <paul@example.org>\nTo: vous@plumeroc.test\nSubject: Second\n"
                        "Date: Tue, 5 May 2025 10:00:00 +0200\n\nBonjour\n"});
    testing::CoreFixture f;
    config::Configuration c;
    config::Account account;
    account.server = "localhost";
    account.port = std::to_string(servers.imap);
    account.user = user.name;
    account.password = user.password;
    account.name = "Courrier IMAP";
    account.protocol = config::MailProtocol::Imap;
    c.accounts = {account};
    platform::ensureDirectory(f.data());
    config::saveConfiguration(f.files(), c);
    f.startAndLoad();
    ui::MainWindow& w = *f.window;

    app::ImapOperations::Options options;
    options.connection.caFile = servers.certFile;
    options.connection.readTimeoutMs = 10000;
    auto ops = std::make_unique<app::ImapOperations>(*f.core, f.mainThread, f.callbacks, options);
    // The window lets go of the operations before they go, whatever way the test ends.
    struct LetGo {
      testing::CoreFixture& fixture;
      std::unique_ptr<app::ImapOperations>& operations;
      ~LetGo() {
        fixture.window.reset();
        operations.reset();
      }
    } letGo{f, ops};
    w.watchImap(*ops);

    const std::string folder = text::accountFolderName(account.server, user.name);
    auto* tab = w.tabs()->findChild<ui::ImapTab*>(ui::qs("k58i" + folder));
    QVERIFY(tab);
    QTreeWidget* tree = tab->tree();
    QCOMPARE(tree->objectName(), ui::qs(folder + "treeviewimap"));
    // Shown, the tab lists the server's folders.
    w.tabs()->setCurrentWidget(tab);
    const QString inbox = QString::fromUtf8("Boîte de récéption (2)");
    QTRY_VERIFY_WITH_TIMEOUT(nodeCaptioned(tree, inbox), 20000);
    QCOMPARE(tree->topLevelItem(0)->text(0), "localhost");

    // Created at the root, then renamed; each change is followed by the tree as the server has it.
    tree->setCurrentItem(tree->topLevelItem(0));
    nameFolder(QString::fromUtf8("Projets & été"));
    tab->createFolder();
    QTRY_VERIFY_WITH_TIMEOUT(nodeCaptioned(tree, QString::fromUtf8("Projets & été (0)")), 20000);
    tree->setCurrentItem(nodeCaptioned(tree, QString::fromUtf8("Projets & été (0)")));
    nameFolder(QString::fromUtf8("Classés"));
    tab->renameFolder();
    QTRY_VERIFY_WITH_TIMEOUT(nodeCaptioned(tree, QString::fromUtf8("Classés (0)")), 20000);
    QVERIFY(!nodeCaptioned(tree, QString::fromUtf8("Projets & été (0)")));
    // INBOX is not renamed: no dialog, nothing sent.
    tree->setCurrentItem(nodeCaptioned(tree, inbox));
    tab->renameFolder();

    // A folder created under another; the parent is not deleted while it has it, the child is.
    tree->setCurrentItem(tree->topLevelItem(0));
    nameFolder("Parent");
    tab->createFolder();
    QTRY_VERIFY_WITH_TIMEOUT(nodeCaptioned(tree, "Parent (0)"), 20000);
    tree->setCurrentItem(nodeCaptioned(tree, "Parent (0)"));
    nameFolder("Enfant");
    tab->createFolder();
    QTRY_VERIFY_WITH_TIMEOUT(nodeCaptioned(tree, "Enfant (0)"), 20000);
    QCOMPARE(nodeCaptioned(tree, "Enfant (0)")->parent(), nodeCaptioned(tree, "Parent (0)"));
    testing::SeenBox notEmpty;
    answerYes(&notEmpty);
    tree->setCurrentItem(nodeCaptioned(tree, "Parent (0)"));
    tab->deleteFolder();
    QVERIFY(notEmpty.seen);
    QCOMPARE(notEmpty.text,
             QString::fromUtf8("Impossible de supprimer le répertoire n'est pas vide, supprimez les répertoires supérieurs."));
    QVERIFY(ops->idle());
    answerYes();
    tree->setCurrentItem(nodeCaptioned(tree, "Enfant (0)"));
    tab->deleteFolder();
    QTRY_VERIFY_WITH_TIMEOUT(ops->idle() && nodeCaptioned(tree, "Parent (0)") && !nodeCaptioned(tree, "Enfant (0)"),
                             20000);

    // The inbox listed; a second command while the server is busy asks first, and No leaves the
    // running one alone.
    QTreeWidgetItem* inboxNode = nodeCaptioned(tree, inbox);
    tab->listFolder(inboxNode);
    testing::SeenBox busy;
    testing::recordNextBox(busy);
    tab->listFolder(inboxNode);
    QVERIFY(busy.seen);
    QCOMPARE(busy.caption, "Attention");
    QCOMPARE(busy.text, QString::fromUtf8("Une action sur le même serveur est en cours, voulez vous l'arreter ?"));
    QTableView* serverList = tab->serverView();
    QTRY_COMPARE_WITH_TIMEOUT(serverList->model()->rowCount(), 2, 20000);
    const auto* label = tab->findChild<QLabel*>(ui::qs("k59i" + folder + "CaptionIMAP3"));
    QCOMPARE(label->text(), "INBOX");
    QCOMPARE(serverList->model()->index(0, 4).data().toString(), "Premier");
    QTRY_VERIFY_WITH_TIMEOUT(ops->idle(), 20000);

    // "Premier" downloaded: it comes into the account's local list and stays on the server.
    auto* stored = tab->findChild<QTableView*>(ui::qs("k59i" + folder + "IMAPXLKIKIKILEZOKJEI"));
    QVERIFY(stored);
    QCOMPARE(stored->model()->rowCount(), 0);
    serverList->selectRow(0);
    tab->downloadSelected();
    QTRY_COMPARE_WITH_TIMEOUT(stored->model()->rowCount(), 1, 20000);
    const auto column = [stored](const char* caption) {
      for (int c = 0; c < stored->model()->columnCount(); ++c)
        if (stored->model()->headerData(c, Qt::Horizontal).toString().startsWith(QLatin1String(caption))) return c;
      return -1;
    };
    QCOMPARE(stored->model()->index(0, column("Titre :")).data().toString(), "Premier");
    QCOMPARE(stored->model()->index(0, column("De :")).data().toString(), "Anne <anne@example.org>");
    QTRY_VERIFY_WITH_TIMEOUT(ops->idle() && nodeCaptioned(tree, inbox), 20000);
    QCOMPARE(serverList->model()->rowCount(), 2);

    // "Second" dropped onto the renamed folder: its row goes once the server has moved it. Rows
    // of another account's tab are not taken.
    serverList->selectRow(1);
    QTreeWidgetItem* target = nodeCaptioned(tree, QString::fromUtf8("Classés (0)"));
    QVERIFY(!tab->dropRows(target, rowsOf("otheraccount").get()));
    QVERIFY(ops->idle());
    QVERIFY(tab->dropRows(target, rowsOf(folder).get()));
    QTRY_VERIFY_WITH_TIMEOUT(nodeCaptioned(tree, QString::fromUtf8("Classés (1)")), 20000);
    QCOMPARE(serverList->model()->rowCount(), 1);
    QVERIFY(nodeCaptioned(tree, QString::fromUtf8("Boîte de récéption (1)")));
    QTRY_VERIFY_WITH_TIMEOUT(ops->idle(), 20000);

    w.resize(1100, 640);
    testing::saveShot(&w, "imap_tab");
  }
};

int main(int argc, char** argv) {
  ui::PlumerocApplication application(argc, argv);
  ImapTabTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "imap_tab_test.moc"
