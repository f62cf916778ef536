// The archive window, the folder name dialog, the folder chooser, the search wizard and its
// results window, and the lists' message entries, on the offscreen platform over a real core.
// With PLUMEROC_SHOTS_DIR set, each window is also saved there as a picture.
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include "core_fixture.h"
#include "app/archive_browser.h"
#include "ui/archive_window.h"
#include "ui/message_commands_ui.h"
#include "ui/message_list_view.h"
#include "ui/qt_text.h"
#include "ui/search_window.h"
#include "ui_test_support.h"

using namespace plumeroc;

namespace {

// Returns at once unless PLUMEROC_SHOTS_DIR is set and non-empty, so ordinary runs write nothing.
// Pending events are processed first so the picture includes the layout and painting queued by the
// steps before it. The file is the directory, a slash, the name and ".png": for example, "/tmp/s"
// and "archives" give "/tmp/s/archives.png".
void shoot(QWidget* widget, const char* name) {
  const QByteArray dir = qgetenv("PLUMEROC_SHOTS_DIR");
  if (dir.isEmpty()) return;
  QCoreApplication::processEvents();
  widget->grab().save(QString::fromUtf8(dir) + "/" + name + ".png");
}

// Lists the column-0 captions of an item and all its descendants in depth-first pre-order: the
// item, then each child's whole subtree in child order. A root with child A, where A holds B,
// gives root, A, B. Read that way, a folder-tree comparison runs from the archive root downward.
QStringList texts(QTreeWidgetItem* root) {
  QStringList out;
  // A std::function is used because a plain auto lambda cannot name itself to recurse.
  std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
    out << item->text(0);
    for (int i = 0; i < item->childCount(); ++i) walk(item->child(i));
  };
  walk(root);
  return out;
}

// Looks up the main window's view for a list model; the caller checks it for null before use.
ui::MessageListView* listOf(testing::CoreFixture& f, const app::ListModel& list) { return f.window->listView(list); }

}  // namespace

// Each slot builds its own fixture, so no state carries from one test to the next; QtTest runs
// every private slot as a test function.
class ArchiveSearchWindowsTest : public QObject {
  Q_OBJECT

 private slots:
  void archiveWindowShowsTheTreeAndTheFolderMessages() {
    testing::CoreFixture f;
    f.prepareStore();
    // The container is written before startAndLoad so that loading finds a message already in
    // Notes, while Notes/2005 is created afterwards and starts empty.
    app::testing::writeContainer(f.data("ARCHIVE/Notes/n.pvlx"), {.identifier = "9", .subject = "Note"});
    f.startAndLoad();
    app::createArchiveFolder(*f.core, "Notes/2005");
    f.window->messageCommands().openArchives();
    ui::ArchiveWindow* w = f.window->messageCommands().archiveWindow();
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->windowTitle(), ui::qs("Les archives"));
    // The captions carry counts with exact spacing: the root reads "(0) " and folders read "( n )
    // ", each with a trailing space. Every later lookup by caption depends on this form.
    QCOMPARE(texts(w->folders()->topLevelItem(0)), (QStringList{"Archive (0) ", "Notes ( 1 ) ", "2005 ( 0 ) "}));
    // No folder is listed until listFolder picks one.
    QCOMPARE(w->messages()->topLevelItemCount(), 0);
    w->listFolder("Notes");
    QCOMPARE(w->messages()->topLevelItemCount(), 1);
    QCOMPARE(w->messages()->topLevelItem(0)->text(1), QString("Note"));
    shoot(w, "archives");

    // "&Transmettre" hands the focused message's base path to the main window's forward.
    std::string forwarded;
    // The forward hook is replaced by a recorder, so no compose window opens. The value handed
    // over is the message path without its ".pvlx" extension.
    f.window->messageWindows.forward = [&](const std::string& base) { forwarded = base; };
    w->messages()->setCurrentItem(w->messages()->topLevelItem(0));
    w->forwardMessage();
    QCOMPARE(forwarded, f.data("ARCHIVE/Notes/n"));

    // Dragged rows: onto their own folder they stay; onto another folder they move. A drop from
    // elsewhere is not taken.
    const auto node = [w](const QString& caption) {
      const auto found = w->folders()->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
      return found.isEmpty() ? nullptr : found.front();
    };
    QTreeWidgetItem* notes = node("Notes ( 1 ) ");
    w->messages()->topLevelItem(0)->setSelected(true);
    // The source here is the main window, not one of the archive window's trees, so dropOn returns
    // false.
    QVERIFY(!w->dropOn(node("2005 ( 0 ) "), f.window.get()));
    // Dropping the selected row on the folder it already lives in is accepted but leaves the file
    // where it is.
    QVERIFY(w->dropOn(notes, w->messages()));
    QVERIFY(platform::fileExists(f.data("ARCHIVE/Notes/n.pvlx")));
    QVERIFY(w->dropOn(node("2005 ( 0 ) "), w->messages()));
    // The copy first, then the source goes.
    QTRY_VERIFY(platform::fileExists(f.data("ARCHIVE/Notes/2005/n.pvlx")));
    QTRY_VERIFY(!platform::fileExists(f.data("ARCHIVE/Notes/n.pvlx")));
    // After the move the window lists the target folder, named by its path relative to the archive
    // root.
    QTRY_COMPARE(w->listedFolder(), std::string("Notes/2005"));

    // A dragged folder moves into the node it is dropped on, with what it holds; never below itself.
    w->folders()->setCurrentItem(node("Notes ( 0 ) "));
    // Dropping Notes onto its own child 2005 returns true, yet the file is still found in
    // Notes/2005 afterwards.
    QVERIFY(w->dropOn(node("2005 ( 1 ) "), w->folders()));
    QVERIFY(platform::fileExists(f.data("ARCHIVE/Notes/2005/n.pvlx")));
    w->folders()->setCurrentItem(node("2005 ( 1 ) "));
    // Dropping 2005 on the root moves it up with its message, leaving Notes empty beside it.
    QVERIFY(w->dropOn(w->folders()->topLevelItem(0), w->folders()));
    QVERIFY(platform::fileExists(f.data("ARCHIVE/2005/n.pvlx")));
    QCOMPARE(texts(w->folders()->topLevelItem(0)), (QStringList{"Archive (0) ", "2005 ( 1 ) ", "Notes ( 0 ) "}));
  }

  void folderNameDialogIgnoresWorkingFolderNames() {
    // Create mode with an empty path proposes a default name; a null parent makes the dialog
    // top-level, so it can be shown and grabbed alone.
    ui::FolderNameDialog dialog(ui::FolderNameDialog::Mode::Create, "", nullptr);
    QCOMPARE(dialog.windowTitle(), ui::qs("Cr\xE9""er un dossier"));
    QCOMPARE(dialog.field()->text(), QString("Nouveau Dossier"));
    dialog.show();
    shoot(&dialog, "folder_name_dialog");
    // A name of this kind is refused, so clicking keeps the dialog open; the next name is accepted
    // with its surrounding spaces trimmed.
    dialog.field()->setText("ABCTE8P");
    dialog.button()->click();
    QVERIFY(dialog.isVisible());  // stays open
    dialog.field()->setText("  Clients  ");
    dialog.button()->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.name(), std::string("Clients"));
    // Rename mode shows the full relative path in the title but puts only the last segment in the
    // field: "Notes/2005" gives "2005".
    ui::FolderNameDialog rename(ui::FolderNameDialog::Mode::Rename, "Notes/2005", nullptr);
    QCOMPARE(rename.windowTitle(), QString("Nouveau nom pour Notes/2005"));
    QCOMPARE(rename.field()->text(), QString("2005"));
  }

  void archivingIntoAChosenFolderFromTheListMovesTheRow() {
    testing::CoreFixture f;
    f.prepareStore();
    f.startAndLoad();
    app::createArchiveFolder(*f.core, "Clients");
    // The list is reached through the tab that holds folder "popRexampleRorgbob", the one whose
    // files the test moves.
    app::ListModel& bob = *f.core->presentation().tabs().tabOfFolder("popRexampleRorgbob")->list;
    ui::MessageListView* view = listOf(f, bob);
    QVERIFY(view);
    // The size is kept so the move can be checked as exactly one row fewer.
    const std::size_t before = bob.size();
    int row = -1;
    // The row is found by its path, not assumed, so list order does not matter; if the message is
    // absent, row stays -1 and the QVERIFY stops the test.
    for (std::size_t i = 0; i < bob.size(); ++i)
      if (bob.row(i).messagePath == f.data("popRexampleRorgbob/a.pvlx")) row = static_cast<int>(i);
    QVERIFY(row >= 0);
    view->selectRow(row);
    // The question: Yes; then the chooser: pick "Clients" and close it.
    testing::onNextModal([&](QWidget* box) {
      testing::onNextModal(
          [&](QWidget* modal) {
            shoot(modal, "folder_chooser");
            auto* tree = modal->findChild<QTreeWidget*>();
            QCOMPARE(tree->topLevelItem(0)->text(0), QString("Archive"));
            // Clients is the only folder created, so it is the first child of the "Archive" root.
            tree->setCurrentItem(tree->topLevelItem(0)->child(0));
            qobject_cast<QDialog*>(modal)->accept();
          },
          box);
      qobject_cast<QMessageBox*>(box)->done(QMessageBox::Yes);
    });
    QMenu menu;
    // addEntries fills a fresh menu for the view's current selection; entries are found by object
    // name rather than by caption.
    f.window->messageCommands().addEntries(menu, *view);
    QAction* chosen = menu.findChild<QAction*>("archiveChosen");
    QVERIFY(chosen && chosen->isEnabled());
    chosen->trigger();
    // The row goes away later than trigger returns, so the size is polled; the file is then
    // checked at both ends.
    QTRY_COMPARE(bob.size(), before - 1);
    QVERIFY(platform::fileExists(f.data("ARCHIVE/Clients/a.pvlx")));
    QVERIFY(!platform::fileExists(f.data("popRexampleRorgbob/a.pvlx")));
    // Its two lines: found, then the message and its base path.
    const auto& lines = f.core->log().lines();
    // Log lines carry " ----> " before their text, so only the tail of each line is compared and
    // whatever precedes the arrow is ignored.
    const auto logged = [&](const std::string& text) {
      return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.ends_with(" ----> " + text); });
    };
    QVERIFY(logged("DEBUG : Message trouv\xE9"));
    const std::string a = f.data("popRexampleRorgbob/a");
    // The second line joins the file path and the base path with a bar, as in ".../a.pvlx|.../a".
    QVERIFY(logged("DEBUG :" + a + ".pvlx|" + a));

    // The blocking and address-book entries, on a row that stays: the question, then one box.
    view->selectRow(0);
    QMenu again;
    f.window->messageCommands().addEntries(again, *view);
    for (const char* name : {"blockSender", "blockSubject", "addSenders"})
      QVERIFY(again.findChild<QAction*>(name) && again.findChild<QAction*>(name)->isEnabled());
    // One question and then one information box: the inner handler closes the second box with Ok
    // after the outer one answers Yes.
    testing::onNextModal([](QWidget* box) {
      testing::onNextModal([](QWidget* info) { qobject_cast<QMessageBox*>(info)->done(QMessageBox::Ok); }, box);
      qobject_cast<QMessageBox*>(box)->done(QMessageBox::Yes);
    });
    again.findChild<QAction*>("blockSubject")->trigger();
    // One Yes adds exactly one blocked title.
    QCOMPARE(f.core->userData().antispam().blockedTitles.size(), std::size_t{1});
  }

  void theSearchWizardFindsAndItsResultsDeleteFromTheMainLists() {
    testing::CoreFixture f;
    f.prepareStore();
    f.startAndLoad();
    // Checks that the messages menu and its sendAll entry exist before the search window is
    // opened.
    QMenu* messages = f.window->menuBar()->findChild<QMenu*>("messagesMenu");
    QVERIFY(messages->findChild<QAction*>("sendAll"));
    f.window->messageCommands().openSearch();
    ui::SearchWindow* w = f.window->messageCommands().searchWindow();
    QVERIFY(w && w->isVisible());
    w->setMode(app::SearchMode::Title);
    shoot(w, "search_page1");
    w->findChild<QPushButton*>("searchNext")->click();
    w->field()->setCurrentText("bilan");
    shoot(w, "search_page2");
    w->runSearch();
    // runSearch returns before the search ends, so running() is polled.
    QTRY_VERIFY(!w->running());
    QCOMPARE(w->results()->rows()->topLevelItemCount(), 1);
    QCOMPARE(w->hitPaths(), std::vector<std::string>{f.data("popRexampleRorgbob/c.pvlx")});
    // Only the start of the counter is compared, since more text follows the spaces.
    QVERIFY(w->counter()->text().startsWith("1 mail(s) correspondant(s)   "));
    shoot(w, "search_page3");
    w->results()->show();
    shoot(w->results(), "search_results");
    // The search records its query in history.hst, ended by CRLF.
    QCOMPARE(platform::readFile(f.data("history.hst")), std::optional<std::string>("bilan\r\n"));

    app::ListModel& bob = *f.core->presentation().tabs().tabOfFolder("popRexampleRorgbob")->list;
    const std::size_t before = bob.size();
    w->results()->rows()->topLevelItem(0)->setSelected(true);
    // This answers the confirmation that deleteSelected raises.
    testing::onNextModal([](QWidget* box) { qobject_cast<QMessageBox*>(box)->done(QMessageBox::Yes); });
    w->results()->deleteSelected();
    // The result row goes at once, while the main list shrinks later; hence QCOMPARE here and
    // QTRY_COMPARE next.
    QCOMPARE(w->results()->rows()->topLevelItemCount(), 0);
    QTRY_COMPARE(bob.size(), before - 1);
    QVERIFY(!platform::fileExists(f.data("popRexampleRorgbob/c.pvlx")));
  }

  // A header click sorts through the program's shared direction, "Date" by its date-times (as
  // text, "02/01/2025" would come before "15/12/2024"), and the status text says so.
  void theResultsSortTheirDateColumnAsDateTimes() {
    testing::CoreFixture f;
    f.prepareStore();
    f.startAndLoad();
    f.window->messageCommands().openSearch();
    ui::SearchResultsWindow* results = f.window->messageCommands().searchWindow()->results();
    // Rows from the window's opening are cleared, so only the four added below remain.
    results->clear();
    // Column 2 holds date-times, and the fourth row's date is unreadable, to show where such a row
    // lands.
    results->add({{"b@x.test", "un", "02/01/2025 10:00:00", "/a.pvlx"},
                  {"C@x.test", "deux", "15/12/2024 09:00:00", "/b.pvlx"},
                  {"a@x.test", "trois", "02/01/2025 08:30:00", "/c.pvlx"},
                  {"d@x.test", "quatre", "pas une date", "/d.pvlx"}});
    QTreeWidget* rows = results->rows();
    const auto column = [rows](int c) {
      QStringList out;
      for (int i = 0; i < rows->topLevelItemCount(); ++i) out << rows->topLevelItem(i)->text(c);
      return out;
    };
    f.core->log().setStatusText("");
    emit rows->header()->sectionClicked(2);  // first pass: dates ascending, the unreadable first
    // Ascending: the unreadable date first, then 15/12/2024 09:00, then 02/01/2025 08:30, then
    // 02/01/2025 10:00, which gives quatre, deux, trois, un.
    QCOMPARE(column(1), (QStringList{"quatre", "deux", "trois", "un"}));
    QCOMPARE(QString::fromLatin1(f.core->log().statusText().c_str()), QString::fromLatin1("Colonnes rang\xE9""es"));
    emit rows->header()->sectionClicked(2);  // the flag flipped: newest first
    QCOMPARE(column(1), (QStringList{"un", "trois", "deux", "quatre"}));
    emit rows->header()->sectionClicked(0);  // a text column, without regard to case, descending
    QCOMPARE(column(0), (QStringList{"d@x.test", "C@x.test", "b@x.test", "a@x.test"}));
    // The header shows no sort arrow for these clicks.
    QVERIFY(!rows->header()->isSortIndicatorShown());
  }
};

// The .moc include is needed because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(ArchiveSearchWindowsTest)
#include "archive_search_windows_test.moc"
