// The IMAP tab against the real test Dovecot: shown, it lists the account's folders; its tree's
// commands create and rename a folder and list one; the server list's rows are downloaded into
// the account's local list and moved to another folder; a second command on the busy server asks
// first. Rows are refused past nineteen, follow what another client expunged, and move when dropped on
// the tree.
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include "app/imap_operations.h"
#include "core_fixture.h"
#include "net/imap_client.h"
#include "net/support/test_servers.h"
#include "text/name_filters.h"
#include "ui/imap_tab.h"
#include "ui/list_images.h"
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

// The account of `user` on the test Dovecot, its program started with IMAP operations and its
// tab found.
struct OpenTab {
  explicit OpenTab(const testing::TestServers::User& user) {
    const auto& servers = testing::TestServers::get();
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
    app::ImapOperations::Options options;
    options.connection.caFile = servers.certFile;
    options.connection.readTimeoutMs = 10000;
    ops = std::make_unique<app::ImapOperations>(*f.core, f.mainThread, f.callbacks, options);
    f.window->watchImap(*ops);
    folder = text::accountFolderName(account.server, user.name);
    tab = f.window->tabs()->findChild<ui::ImapTab*>(ui::qs("k58i" + folder));
  }
  // The window lets go of the operations before they go, whatever way the test ends.
  ~OpenTab() {
    f.window.reset();
    ops.reset();
  }

  testing::CoreFixture f;
  std::unique_ptr<app::ImapOperations> ops;
  std::string folder;
  ui::ImapTab* tab = nullptr;
};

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
    OpenTab open(user);
    ui::MainWindow& w = *open.f.window;
    ui::ImapTab* tab = open.tab;
    auto& ops = open.ops;
    const std::string& folder = open.folder;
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
  // Nothing is asked before a folder is listed; twenty rows are too many for a download; rows
  // another client expunged since the listing leave the list when an operation finds them gone;
  // this tab's rows dropped on a folder of the tree are moved there, another tab's are not taken.
  void refusesAndFollowsTheServer() {
    const auto& servers = testing::TestServers::get();
    const auto user = servers.addUser("uiimaplimit");
    std::vector<std::string> messages;
    for (int i = 1; i <= 20; ++i) {
      const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
      messages.push_back("From: Anne <anne@example.org>\nTo: vous@plumeroc.test\nSubject: Message " + n +
                         "\nDate: Mon, 4 May 2025 10:" + n + ":00 +0200\n\nBonjour\n");
    }
    servers.seed(user, messages);
    OpenTab open(user);
    QVERIFY(open.tab);
    ui::ImapTab* tab = open.tab;
    open.f.window->show();
    open.f.window->tabs()->setCurrentWidget(tab);
    QTreeWidget* tree = tab->tree();
    QTRY_VERIFY_WITH_TIMEOUT(nodeCaptioned(tree, QString::fromUtf8("Boîte de récéption (20)")), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(open.ops->idle(), 20000);

    QCOMPARE(tab->findChild<QLabel*>(ui::qs("k59i" + open.folder + "CaptionIMAP3"))->text(), "(Aucun)");
    tab->downloadSelected();
    tab->deleteSelected();
    QVERIFY(open.ops->idle());

    // A blocked subject: its row carries the spam mark, not the unread envelope.
    open.f.core->userData().antispam().blockedTitles.append("Message 03");
    tab->listFolder(nodeCaptioned(tree, QString::fromUtf8("Boîte de récéption (20)")));
    QTableView* serverList = tab->serverView();
    QTRY_COMPARE_WITH_TIMEOUT(serverList->model()->rowCount(), 20, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(open.ops->idle(), 20000);
    const auto rowOf = [serverList](const QString& subject) {
      for (int r = 0; r < serverList->model()->rowCount(); ++r)
        if (serverList->model()->index(r, 4).data().toString() == subject) return r;
      return -1;
    };
    const auto iconOf = [serverList](int row) {
      return serverList->model()->index(row, 0).data(Qt::DecorationRole).value<QIcon>().pixmap(16).toImage();
    };
    QCOMPARE(iconOf(rowOf("Message 03")), ui::serverRowIcon(1).pixmap(16).toImage());
    QCOMPARE(iconOf(rowOf("Message 04")), ui::rowIcon(0).pixmap(16).toImage());
    QVERIFY(ui::serverRowIcon(1).pixmap(16).toImage() != ui::rowIcon(1).pixmap(16).toImage());
    serverList->selectAll();
    testing::SeenBox tooMany;
    testing::recordNextBox(tooMany);
    tab->downloadSelected();
    QVERIFY(tooMany.seen);
    QCOMPARE(tooMany.text, QString::fromUtf8("Séléctionnez moins de 20 mails svp."));
    QVERIFY(open.ops->idle());

    {
      net::ImapOptions options;
      options.connection.caFile = servers.certFile;
      net::ImapClient other(options);
      other.connect({"localhost", servers.imap, user.name, user.password});
      other.select("INBOX");
      const auto uids = other.uidSearch("SUBJECT \"Message 01\"");
      QCOMPARE(uids.size(), std::size_t{1});
      other.uidMarkDeleted(uids);
      other.uidExpunge(uids);
      other.logout();
    }
    serverList->clearSelection();
    serverList->selectRow(rowOf("Message 01"));
    tab->downloadSelected();
    QTRY_VERIFY_WITH_TIMEOUT(rowOf("Message 01") < 0, 20000);
    QCOMPARE(serverList->model()->rowCount(), 19);
    QTRY_VERIFY_WITH_TIMEOUT(open.ops->idle(), 20000);

    tree->setCurrentItem(tree->topLevelItem(0));
    nameFolder("Rangement");
    tab->createFolder();
    QTRY_VERIFY_WITH_TIMEOUT(open.ops->idle() && nodeCaptioned(tree, "Rangement (0)"), 20000);
    // As a drag reaches the tree: the drop goes where the entering was accepted.
    const auto dropOn = [tree](QTreeWidgetItem* item, const QMimeData* data) {
      const QPoint at = tree->visualItemRect(item).center();
      QDragEnterEvent enter(at, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(tree->viewport(), &enter);
      if (!enter.isAccepted()) return false;
      QDropEvent drop(QPointF(at), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(tree->viewport(), &drop);
      return drop.isAccepted();
    };
    serverList->clearSelection();
    serverList->selectRow(rowOf("Message 02"));
    QVERIFY(!dropOn(nodeCaptioned(tree, "Rangement (0)"), rowsOf("otheraccount").get()));
    QVERIFY(open.ops->idle());
    QVERIFY(dropOn(nodeCaptioned(tree, "Rangement (0)"), rowsOf(open.folder).get()));
    QTRY_VERIFY_WITH_TIMEOUT(nodeCaptioned(tree, "Rangement (1)"), 20000);
    QVERIFY(rowOf("Message 02") < 0);
    QTRY_VERIFY_WITH_TIMEOUT(open.ops->idle(), 20000);
  }
};

int main(int argc, char** argv) {
  ui::PlumerocApplication application(argc, argv);
  ImapTabTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "imap_tab_test.moc"
