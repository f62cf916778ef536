// The main window drawn over the application core, on a data directory the test prepares: the
// tabs and their captions, the lists, the status tick, the quit questions, the settings window's
// rebuild and the column sorting.
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include "core_fixture.h"
#include "ui/plumeroc_application.h"
#include "ui/qt_text.h"
#include "ui/settings_window.h"
#include "ui_test_support.h"

using namespace plumeroc;

namespace {

// The whole captions: a long one is shortened on its tab and whole in the tab's tool tip.
QStringList tabCaptions(QTabWidget* tabs) {
  // Tool tips are read instead of tab texts, because a long caption is shortened on the tab but
  // kept whole in the tool tip.
  QStringList texts;
  for (int i = 0; i < tabs->count(); ++i) texts << tabs->tabToolTip(i);
  return texts;
}

// Keeps the text after the " ----> " marker of each line, skipping its 7 characters. The tests
// read front() as the newest entry.
QStringList logMessages(const app::ActivityLog& log) {
  QStringList out;
  for (const auto& line : log.lines()) out << ui::qs(line.substr(line.find(" ----> ") + 7));
  return out;
}

// Records each command as a string, so a test can compare both which commands ran and their order.
// The timer callbacks record nothing.
class FakeOperations final : public app::ServerOperations {
 public:
  QStringList calls;
  void check() override { calls << "check"; }
  void retrieveAll() override { calls << "retrieveAll"; }
  // The account index is part of the record, so the first account's menu entry gives "retrieve 0".
  void retrieveAccount(std::size_t account) override { calls << QString("retrieve %1").arg(account); }
  void retrieveSelected(const std::vector<std::size_t>&) override { calls << "retrieveSelected"; }
  // Only the number of rows is recorded, not which rows.
  void deleteSelected(const std::vector<std::size_t>& rows) override { calls << QString("delete %1").arg(rows.size()); }
  void send() override { calls << "send"; }
  void onCheckTimer() override {}
  void onSendTimer() override {}
  void onConnectionTimer() override {}
};

// Counts the starts of sending; stopping is ignored.
class FakeWorkers final : public app::WorkerControl {
 public:
  int sendingStarted = 0;
  void stop(app::Operation) override {}
  void startSending() override { ++sendingStarted; }
};

// A reading or compose window as the core sees it.
class RecordingWindow final : public app::MessageWindow {
 public:
  // Keeps a reference to the caller's list, which must outlive the window. Each call appends its
  // verb followed by the window's name.
  RecordingWindow(QString name, QStringList& events) : name_(std::move(name)), events_(events) {}
  void show() override { events_ << "show " + name_; }
  void hide() override { events_ << "hide " + name_; }
  void closeWithoutAsking() override { events_ << "close " + name_; }

 private:
  QString name_;
  QStringList& events_;
};

// Matches the visible text exactly, mnemonic "&" and trailing spaces included, and returns the
// first action found among all descendants.
QAction* actionNamed(QWidget& root, const QString& text) {
  for (QAction* a : root.findChildren<QAction*>())
    if (a->text() == text) return a;
  return nullptr;
}

}  // namespace

class MainWindowCoreTest : public QObject {
  Q_OBJECT

 private slots:
  // The loading window's bar follows the loading when the window is repainted, not at each of its
  // steps (one per stored message).
  void theLoadingBarFollowsTheLoadingNowAndThen() {
    testing::CoreFixture f;
    f.prepareStore();
    constexpr int kMessages = 500;
    for (int i = 0; i < kMessages; ++i)
      app::testing::writeContainer(f.data("travail/m" + std::to_string(i) + ".pvlx"), {.identifier = std::to_string(i)});
    f.start();
    int steps = 0;
    int barChanges = 0;
    // Every progress change counts as a step. On the first step only, the loading window's bar is
    // found and a counter is connected to it, so the connection is made once and barChanges counts
    // every later repaint of the value.
    f.core->presentation().loadingWindow().progress.subscribe([&](const app::Progress::Change&) {
      if (steps++ > 0) return;
      auto* loading = f.window->findChild<QWidget*>("loadingWindow");
      QVERIFY(loading);
      auto* bar = loading->findChild<QProgressBar*>();
      QVERIFY(bar);
      QObject::connect(bar, &QProgressBar::valueChanged, [&] { ++barChanges; });
    });
    f.window->loadAtFirstShowing();
    // There is at least one step per stored message, and more in all.
    QVERIFY(steps > kMessages);
    // Only a load slower than four seconds would repaint the bar a hundred times.
    QVERIFY2(barChanges < 100, qPrintable(QString("%1 changes for %2 steps").arg(barChanges).arg(steps)));
    // Tab 6 is "Travail": 500 written messages plus the one the prepared store already holds
    // ("Travail ( 1 )" in the next test) give 501 rows.
    QCOMPARE(f.core->presentation().tabs()[6].list->size(), std::size_t{kMessages + 1});
  }

  void tabsListsAndCaptionsComeFromTheStore() {
    testing::CoreFixture f;
    f.prepareStore();
    f.startAndLoad();
    ui::MainWindow& w = *f.window;
    QTabWidget* tabs = w.tabs();
    // The fixed tabs come first and then the folder and account tabs. The counts come from the
    // prepared store, and the outbox starts empty.
    QCOMPARE(tabCaptions(tabs), QStringList({"Mail(s) disponible(s) sur les serveurs ( 0 )", "Contact avec les serveurs",
                                          "Nouveau(x) message(s) ( 0 )", QString::fromUtf8("Boîte d'envoi ( 0 )"),
                                          "Mes Mails Favoris ( 0 )", "Informations et aide", "Travail ( 1 )",
                                          "Bob ( 3 )", "Al ( 1 )"}));
    // The account and folder pages are found by these object names in later tests; each is a
    // prefix followed by the account's or folder's name.
    QCOMPARE(tabs->widget(7)->objectName(), "k58ipopRexampleRorgbob");
    QCOMPARE(tabs->widget(6)->objectName(), "y58itravail");
    QVERIFY(!tabs->tabIcon(7).isNull());  // the account and folder tabs have their images
    QVERIFY(tabs->tabIcon(0).isNull());

    // The account's list: newest first, the priority digit as caption, priority 1 in red.
    auto* bob = tabs->widget(7)->findChild<QTableView*>("k59ipopRexampleRorgbob");
    // The objectName of the list view matches the page's name after its prefix.
    QVERIFY(bob);
    QAbstractItemModel* model = bob->model();
    // Column 3 is the subject. Rows are newest first, so "Bilan" comes before "urgent". Column 0
    // shows the priority digit, and only priority 1 has a red foreground; row 0 has no foreground
    // but has an icon.
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(model->headerData(3, Qt::Horizontal).toString(), "Titre :");
    QCOMPARE(model->index(0, 3).data().toString(), "Bilan");
    QCOMPARE(model->index(1, 3).data().toString(), "urgent");
    QCOMPARE(model->index(1, 0).data().toString(), "1");
    QCOMPARE(model->index(1, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
    QVERIFY(!model->index(0, 0).data(Qt::ForegroundRole).isValid());
    QVERIFY(!model->index(0, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
    // The IMAP tab: the stored list above the server list.
    QVERIFY(tabs->widget(8)->findChild<QTableView*>("k59iimapRexampleRorgalIMAPXLKIKIKILEZOKJEI"));
    // An IMAP tab holds two tables, the second with the suffix "2", and a tree named without the
    // prefix.
    QVERIFY(tabs->widget(8)->findChild<QTableView*>("k59iimapRexampleRorgalIMAPXLKIKIKILEZOKJEI2"));
    QVERIFY(tabs->widget(8)->findChild<QTreeWidget*>("imapRexampleRorgaltreeviewimap"));

    // The folder tree (LISTVIEW) mirrors the tabs; a double-click on a node opens its tab.
    QTreeWidget* tree = w.folderTree();
    // The tree's four roots group the general tabs, the POP3 accounts, the IMAP accounts and the
    // folders. Bob is the first child of the POP3 root.
    QVERIFY(!tree->isHidden());
    QStringList roots;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) roots << tree->topLevelItem(i)->text(0);
    QCOMPARE(roots, QStringList({QString::fromUtf8("Général"), "Comptes POP3", "Comptes IMAP", "Dossiers"}));
    QTreeWidgetItem* bobNode = tree->topLevelItem(1)->child(0);
    QCOMPARE(bobNode->text(0), "Bob");
    // The signal is emitted directly, so no click position or view geometry is involved.
    emit tree->itemDoubleClicked(bobNode, 0);
    QCOMPARE(tabs->currentIndex(), 7);

    // The tool bar with text (BARRE) and its menu of accounts.
    QVERIFY(!w.toolBar(true)->isHidden());
    // toolBar(true) is the bar with text and is shown; the other bar is hidden.
    QVERIFY(w.toolBar(false)->isHidden());
    auto* retrieve = w.toolBar(true)->findChild<QToolButton*>("MENURETRIEVE");
    QStringList entries;
    for (QAction* a : retrieve->menu()->actions())
      if (!a->isSeparator()) entries << a->text() + "|" + a->objectName();
    // Separators are skipped. The "all accounts" entry has no object name, and each account's
    // entry is named MNU_RETR followed by its index.
    QCOMPARE(entries, QStringList({"&Sur tous les comptes|", "Sur pop.example.org -> bob|MNU_RETR0"}));
    QCOMPARE(w.findChild<QLabel*>("logonName")->text(), "jean");

    // A message stored later joins its list; the next status tick counts it.
    store::StoredMessage m = app::testing::storedMessage(f.data("popRexampleRorgbob/n.pvlx"), "77",
                                                         "10/12/2026 09:00:00");
    // A registered message joins the list at once (4 rows), but the tab caption only changes on
    // the next statusTick, which also counts it in the new messages tab.
    m.subject = "Nouveau";
    f.core->presentation().registerStoredMessage(m, {"popRexampleRorgbob", "pop.example.org", "bob", ""});
    QCOMPARE(model->rowCount(), 4);
    QCOMPARE(tabs->tabText(7), "Bob ( 3 )");
    w.statusTick();
    QCOMPARE(tabs->tabText(7), "Bob ( 4 )");
    QCOMPARE(tabs->tabText(2), "Nouveau(x) message(s) ( 1 )");
  }

  void serverCommandsWaitForTheEngineAndThenStartIt() {
    testing::CoreFixture f;
    f.prepareStore();
    f.startAndLoad();
    ui::MainWindow& w = *f.window;
    QAction* check = actionNamed(w, QString::fromUtf8("Vérifier boîtes"));
    QAction* send = actionNamed(w, "Envoyer les mails ");
    QVERIFY(check && send);
    // Before any server operations are set, the commands stay disabled.
    QVERIFY(!check->isEnabled());
    QVERIFY(!send->isEnabled());

    FakeOperations ops;
    f.core->transfers().setServerOperations(&ops);
    // The commands are enabled on the connection tick that follows setServerOperations, not by the
    // call itself.
    w.connectionTick();
    QVERIFY(check->isEnabled());
    check->trigger();
    send->trigger();
    actionNamed(w, QString::fromUtf8("&Recevoir les e-mails qui se trouvent sur le serveur"))->trigger();
    w.toolBar(true)->findChild<QToolButton*>("MENURETRIEVE")->menu()->findChild<QAction*>("MNU_RETR0")->trigger();
    // Each command reaches the fake in trigger order. The account's menu entry passes index 0.
    QCOMPARE(ops.calls, QStringList({"check", "send", "retrieveAll", "retrieve 0"}));

    // The stops follow the running operations.
    QAction* stop = actionNamed(w, QString::fromUtf8("Arrêter"));
    // The stop actions follow the transfer flags only after a connectionTick.
    QAction* stopCheck = actionNamed(w, QString::fromUtf8("&Arrêter la vérification"));
    QVERIFY(!stop->isEnabled());
    QVERIFY(!stopCheck->isVisible());
    f.core->transfers().flags().checking = true;
    w.connectionTick();
    QVERIFY(stop->isEnabled());
    QVERIFY(stopCheck->isVisible());
    // Stopping the check clears its flag and disables "Arrêter" at once, without another tick, and
    // says so in the status label.
    stopCheck->trigger();
    QVERIFY(!f.core->transfers().flags().checking);
    QVERIFY(!stop->isEnabled());
    QCOMPARE(w.statusLabel()->text(), QString::fromUtf8("Fin du processus pour la vérification"));
    // ops is declared after f and dies first, so the core is given nullptr before the fake goes
    // out of scope.
    f.core->transfers().setServerOperations(nullptr);
  }

  void quittingWithAnOutboxItemOffersToSendIt() {
    FakeWorkers workers;
    testing::CoreFixture f;
    // With true, the store holds an outbox item, which is what makes quitting ask about sending.
    f.prepareStore(true);
    f.startAndLoad(&workers);
    f.window->show();

    // No: the program goes on to its last question, and No to that keeps it running.
    testing::SeenBox outbox, quit;
    // The handler answers No to the outbox question and then records the quit question that
    // follows.
    testing::onNextModal([&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      outbox = {box->windowTitle(), box->text(), box->icon(), true};
      box->done(QMessageBox::No);
      // Armed once this box is closed: the next one may take its place in memory.
      testing::recordNextBox(quit);
    });
    // Both questions are answered inside quitProgram, so the records are filled when it returns.
    f.window->quitProgram();
    QVERIFY(outbox.seen);
    QCOMPARE(outbox.caption, "Confirmation");
    QCOMPARE(outbox.text, QString::fromUtf8("Il y'a des mails dans votre boîte d'envoi.\nVoulez vous les envoyer ?"));
    QCOMPARE(outbox.icon, QMessageBox::Question);
    QVERIFY(quit.seen);
    QCOMPARE(quit.caption, "Plumeroc");
    QCOMPARE(quit.text, "Voulez-vous Quitter ?");
    QVERIFY(f.window->isVisible());
    QCOMPARE(workers.sendingStarted, 0);

    // Yes: sending starts and the quit is abandoned.
    testing::onNextModal([](QWidget* modal) { qobject_cast<QMessageBox*>(modal)->done(QMessageBox::Yes); });
    // Yes to sending starts the workers once and abandons the quit, so the second question is
    // never asked.
    f.window->quitProgram();
    QCOMPARE(workers.sendingStarted, 1);
    QVERIFY(!f.core->quitRequested());
    QVERIFY(f.window->isVisible());

    // Quitting from the tray while the start-up password is on asks the same questions, but a
    // quit abandoned leaves the window where it was: only the password opens it.
    f.core->config().configuration().settings.askStartupPassword = true;
    // With the start-up password on, only the password may show the window again.
    f.window->hideToTray();  // no tray offscreen: minimised
    int boxes = 0;
    // The second handler is armed inside the first, after its box has been answered, because the
    // quit question only opens once the outbox question has closed; both are answered No.
    testing::onNextModal([&boxes](QWidget* modal) {
      ++boxes;
      qobject_cast<QMessageBox*>(modal)->done(QMessageBox::No);
      testing::onNextModal([&boxes](QWidget* next) {
        ++boxes;
        qobject_cast<QMessageBox*>(next)->done(QMessageBox::No);
      });
    });
    f.window->quitProgram();
    QCOMPARE(boxes, 2);
    QVERIFY(f.window->isMinimized());
  }

  void theSettingsWindowRebuildsTheTabsOnlyWhenAccountsFoldersOrLayoutsChanged() {
    testing::CoreFixture f;
    f.prepareStore();
    f.startAndLoad();
    ui::MainWindow& w = *f.window;
    // QPointer becomes null if the page is deleted, which is how a rebuild of the tabs is
    // detected.
    QPointer<QWidget> bobPage = w.tabs()->widget(7);

    // A check box only: conf.ini is saved through the core, the tabs stay.
    testing::onNextModal([](QWidget* modal) {
      // The check box is found by its exact caption, space before "écran" included, and clicked
      // once to turn it on.
      auto* settings = dynamic_cast<ui::SettingsWindow*>(modal);
      QVERIFY(settings);
      for (QCheckBox* box : settings->findChildren<QCheckBox*>())
        if (box->text() == QString::fromUtf8("Avec une petite popup en bas de l' écran près du systray")) box->click();
      settings->close();
    });
    w.openSettings();
    QVERIFY(bobPage);
    // The change must be in memory, in conf.ini (read back into a fresh configuration) and in the
    // activity log.
    QVERIFY(f.core->config().configuration().settings.announceByPopup);
    config::Configuration reread;
    config::loadConfiguration(f.files(), reread);
    QVERIFY(reread.settings.announceByPopup);
    QVERIFY(logMessages(f.core->log()).contains(QString::fromUtf8("Le logiciel a sauvegardé ses paramètres")));

    // A new folder: the tabs are built again, with its tab.
    testing::onNextModal([](QWidget* modal) {
      // The folder dialog opens modally from the settings window, so its handler is armed before
      // addFolder is clicked. It is closed if applying did not close it.
      auto* settings = dynamic_cast<ui::SettingsWindow*>(modal);
      testing::onNextModal(
          [](QWidget* dialog) {
            dialog->findChild<QLineEdit*>("folderTabName")->setText("Factures");
            dialog->findChild<QLineEdit*>("folderDirName")->setText("factures");
            QTest::mouseClick(dialog->findChild<QPushButton*>("folderApply"), Qt::LeftButton);
            if (dialog->isVisible()) dialog->close();
          },
          settings);
      QTest::mouseClick(settings->findChild<QPushButton*>("addFolder"), Qt::LeftButton);
      settings->close();
    });
    w.openSettings();
    // The old page is gone, so the tabs were rebuilt. The new folder sits at index 7, after
    // "Travail" and before Bob, and the folder root now has two children.
    QVERIFY(!bobPage);
    QCOMPARE(w.tabs()->count(), 10);
    QCOMPARE(w.tabs()->widget(7)->objectName(), "y58ifactures");
    // The captions (shortened on the tabs of a window this narrow).
    QCOMPARE(w.tabs()->tabToolTip(7), "Factures ( 0 )");
    QCOMPARE(w.tabs()->tabToolTip(8), "Bob ( 3 )");
    QCOMPARE(w.folderTree()->topLevelItem(3)->childCount(), 2);
  }

  void aHeaderClickSortsTheListAndShowsItsImage() {
    testing::CoreFixture f;
    f.prepareStore();
    f.startAndLoad();
    f.window->show();
    f.window->tabs()->setCurrentIndex(7);
    auto* view = f.window->tabs()->widget(7)->findChild<QTableView*>("k59ipopRexampleRorgbob");
    QVERIFY(view);
    // Clicks on the header only land once the window is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    const auto subjects = [view] {
      QStringList out;
      for (int r = 0; r < view->model()->rowCount(); ++r) out << view->model()->index(r, 3).data().toString();
      return out;
    };
    const auto image = [view](int column) {
      // kSortImageRole gives the header's sort image; -1 means a column with no image.
      return view->model()->headerData(column, Qt::Horizontal, ui::ListItemModel::kSortImageRole).toInt();
    };
    QHeaderView* header = view->horizontalHeader();
    const auto click = [header](int column) {
      // The click lands 5 pixels into the section, halfway down the header, so it hits that
      // column's header and not a neighbour.
      QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                        QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    };
    // Text columns go down first, case ignored; the next click on any column turns the order.
    click(3);
    // The first click on a text column sorts it descending, ignoring case: "urgent" > "Depuis la
    // base" > "Bilan". That column then shows image 3, and the other columns show -1.
    QCOMPARE(subjects(), QStringList({"urgent", "Depuis la base", "Bilan"}));
    QCOMPARE(image(3), 3);
    QCOMPARE(image(2), -1);
    QCOMPARE(f.window->statusLabel()->text(), QString::fromUtf8("Colonnes rangées"));
    click(3);
    // A second click on the same column turns the order ascending and shows image 2.
    QCOMPARE(subjects(), QStringList({"Bilan", "Depuis la base", "urgent"}));
    QCOMPARE(image(3), 2);
    // Dates go up on a first click.
    click(2);
    // A first click on the date column sorts oldest first, with image 3 there, and clears the
    // subject column's image.
    QCOMPARE(subjects(), QStringList({"Depuis la base", "urgent", "Bilan"}));
    QCOMPARE(image(2), 3);
    QCOMPARE(image(3), -1);
  }

  void openingRowsMarksThemReadAndOpensTheFirst() {
    testing::CoreFixture f;
    f.prepareStore();
    f.startAndLoad();
    std::vector<std::string> opened;
    // The hook replaces the real opening of a reading window and records the base path it
    // receives.
    f.window->messageWindows.openStored = [&opened](const std::string& base) { opened.push_back(base); };
    auto* view = f.window->tabs()->widget(7)->findChild<ui::MessageListView*>("k59ipopRexampleRorgbob");
    QVERIFY(view);
    view->selectionModel()->select(view->model()->index(0, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    view->selectionModel()->select(view->model()->index(1, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Row 0 starts with icon 1, which the next lines expect to turn to 0 once the row is read.
    QCOMPARE(f.core->presentation().tabs()[7].list->row(0).icon, 1);
    QTest::keyClick(view, Qt::Key_Return);
    // Return with two rows selected opens only the first. The base path is passed without the
    // ".pvlx" suffix.
    QCOMPARE(opened, std::vector<std::string>{f.data("popRexampleRorgbob/c")});
    QCOMPARE(f.core->presentation().tabs()[7].list->row(0).icon, 0);
    QCOMPARE(f.core->presentation().tabs()[7].list->row(1).icon, 0);
    // Each selected row is marked read (icon 0); the unselected row keeps icon 1.
    QCOMPARE(f.core->presentation().tabs()[7].list->row(2).icon, 1);  // not selected
    // The read mark is also written to the stored mail's catalogue, under the full ".pvlx" path.
    const auto line = f.core->storedMail().catalog().find(f.data("popRexampleRorgbob/a.pvlx"));
    QVERIFY(line && line->read);
    QCOMPARE(logMessages(f.core->log()).contains("Lecture d'un message"), true);
  }

  // The old lookup by identifier and date gave both rows the first message.
  void twoMessagesWithTheSameIdentifierAndDateOpenEachItsOwn() {
    // Both files share identifier "9" and each uses its own file name as subject, so column 3
    // tells the rows apart.
    testing::CoreFixture f;
    f.prepareStore();
    for (const char* name : {"travail/twin1.pvlx", "travail/twin2.pvlx"})
      app::testing::writeContainer(f.data(name), {.identifier = "9", .subject = name});
    f.startAndLoad();
    std::vector<std::string> opened;
    f.window->messageWindows.openStored = [&opened](const std::string& base) { opened.push_back(base); };
    auto* view = f.window->findChild<ui::MessageListView*>("y59itravail");
    QVERIFY(view);
    const app::ListModel& list = *view->listModel().list();
    for (std::size_t row = 0; row < list.size(); ++row) {
      if (list.cell(row, 1) != "9") continue;
      view->selectionModel()->select(view->model()->index(static_cast<int>(row), 0),
                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
      QTest::keyClick(view, Qt::Key_Return);
      // Each row must open the file whose name is its subject.
      QCOMPARE(opened.back(), f.data(list.cell(row, 3) == "travail/twin1.pvlx" ? "travail/twin1" : "travail/twin2"));
    }
    std::sort(opened.begin(), opened.end());
    // Sorting makes the check independent of the list's row order: both files are opened, once
    // each.
    QCOMPARE(opened, (std::vector<std::string>{f.data("travail/twin1"), f.data("travail/twin2")}));
  }

  void ctrlBAnswersTheSelectedMessage() {
    testing::CoreFixture f;
    f.prepareStore();
    f.startAndLoad();
    std::vector<std::string> answered;
    f.window->messageWindows.reply = [&answered](const std::string& base) { answered.push_back(base); };
    f.window->tabs()->setCurrentIndex(7);
    auto* view = f.window->tabs()->widget(7)->findChild<ui::MessageListView*>("k59ipopRexampleRorgbob");
    QVERIFY(view);
    f.window->show();
    f.window->activateWindow();
    // The shortcut only reaches the view once the window is active.
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    QTest::keyClick(view, Qt::Key_B, Qt::ControlModifier);  // nothing selected: nothing
    QVERIFY(answered.empty());
    view->selectionModel()->select(view->model()->index(0, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::keyClick(view, Qt::Key_B, Qt::ControlModifier);
    // Ctrl+B answers the selected row, again by its base path without suffix.
    QCOMPARE(answered, std::vector<std::string>{f.data("popRexampleRorgbob/c")});
  }

  void ctrlMTakesTheMessageWindowsAlongToTheTray() {
    testing::CoreFixture f;
    f.prepareStore();
    f.startAndLoad();
    QStringList events;
    RecordingWindow reading("lecture", events), compose("ecriture", events);
    // The recording windows are declared after f and die before it, which is why the core's
    // windows are reset at the end of the test.
    f.core->windows().reading = {{f.data("popRexampleRorgbob/c"), &reading}};
    f.core->windows().compose = {&compose};
    f.window->show();
    f.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    // The events are cleared because showing the main window shows the message windows too.
    events.clear();  // the showing brought them forward
    QTest::keyClick(f.window.get(), Qt::Key_M, Qt::ControlModifier);
    // Ctrl+M hides the reading windows first and then the compose windows.
    QCOMPARE(events, QStringList({"hide lecture", "hide ecriture"}));
    QVERIFY(!f.window->isVisible() || f.window->isMinimized());  // no tray offscreen: minimised
    f.core->windows() = {};
  }

  void requestsFromOutsideSayWhatTheyWouldOpen() {
    testing::CoreFixture f;
    f.startAndLoad();
    const struct {
      std::string request;
      const char* logged;  // nullptr: only brought forward
    } cases[] = {
        {"okioki", nullptr},
        {"", nullptr},
        {"mailto:anne@exemple.fr?subject=R\xE9union", "Message à écrire, à : anne@exemple.fr ; sujet : Réunion"},
        {"FILETOSEND/tmp/a.pdf|/tmp/b.pdf|", "Message à écrire avec les fichiers : /tmp/a.pdf|/tmp/b.pdf|"},
        {"/tmp/m.pvlx", "Message à ouvrir : /tmp/m.pvlx"},
    };
    // Each case records the log length before the request. Cases without a message must leave the
    // log unchanged, and the others must put their message first.
    for (const auto& c : cases) {
      const std::size_t before = f.core->log().lines().size();
      f.window->handleRequest(c.request);
      QVERIFY(f.window->isVisible());
      if (!c.logged) {
        QCOMPARE(f.core->log().lines().size(), before);
      } else {
        QCOMPARE(logMessages(f.core->log()).front(), QString::fromUtf8(c.logged));
      }
    }
    // The program's own arguments: one message file, or a mail link second.
    f.window->handleCommandLine({"-reduce", "mailto:paul@exemple.fr"});
    // With "-reduce" first, the mail link taken from the second argument is logged with an empty
    // subject.
    QCOMPARE(logMessages(f.core->log()).front(), QString::fromUtf8("Message à écrire, à : paul@exemple.fr ; sujet : "));
    // With the message windows there, the requests go to them.
    std::string opened;
    // Once these hooks are set, requests go to them instead of being logged. An upper-case ".PVL"
    // path is still taken as a message file.
    f.window->messageWindows.openFile = [&opened](const std::string& path) { opened = "file " + path; };
    f.window->messageWindows.compose = [&opened](const app::OutsideRequest& r) { opened = "compose " + r.to; };
    f.window->handleCommandLine({"/tmp/M.PVL"});
    QCOMPARE(opened, std::string("file /tmp/M.PVL"));
    f.window->handleRequest("mailto:anne@exemple.fr");
    QCOMPARE(opened, std::string("compose anne@exemple.fr"));
  }
};

int main(int argc, char** argv) {
  // The application object is built before the test object, so the windows and widgets the tests
  // create have an application to live in.
  ui::PlumerocApplication application(argc, argv);
  MainWindowCoreTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "main_window_core_test.moc"
