// The repair window with its progress window, the settings page that opens it, and the export and
// import wizard from the main window's tool button and menu, on a store of their own.
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QtTest>

#include "core_fixture.h"
#include "store/export_archive.h"
#include "ui/export_import_wizard.h"
#include "ui/maintenance_texts.h"
#include "ui/plumeroc_application.h"
#include "ui/qt_text.h"
#include "ui/repair_window.h"
#include "ui/settings_window.h"
#include "ui_test_support.h"

using namespace plumeroc;

namespace {

// Answers every question Yes and closes every other box, recording their texts, until stopped.
class BoxAnswerer {
 public:
  // Each 10 ms the timer looks at the active modal widget and skips anything that is not a visible
  // QMessageBox or is the widget passed as except. A modal box runs its own event loop, so the
  // timer keeps firing while the code under test is blocked inside that box.
  explicit BoxAnswerer(QWidget* except) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this, except] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || box == except || !box->isVisible()) return;
      // The text is recorded before the box is answered, so texts keeps the order in which the
      // boxes appeared.
      texts << box->text();
      // Boxes that offer Yes get Yes and all others get Ok, so a question goes ahead and a plain
      // message simply closes.
      box->done(box->standardButtons().testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok);
    });
    timer_.start();
  }
  QStringList texts;

 private:
  // The QTimer stops when the answerer is destroyed, so the answerer's scope limits which boxes it
  // answers.
  QTimer timer_;
};

// With PLUMEROC_SHOTS_DIR set, the window as it is now goes there as NAME.png (for the notes).
void shot(QWidget* window, const char* name) {
  const QByteArray dir = qgetenv("PLUMEROC_SHOTS_DIR");
  // Without the variable nothing is grabbed or saved.
  if (dir.isEmpty()) return;
  // Pending paints and layouts run first, so the grab shows the window as it now stands.
  QApplication::processEvents();
  window->grab().save(QString::fromLocal8Bit(dir) + "/" + name + ".png");
}

// Returns every record in archive order as a pair of size and name, until next() yields nothing.
std::vector<std::pair<std::uint64_t, std::string>> records(const std::string& archive) {
  std::vector<std::pair<std::uint64_t, std::string>> all;
  store::ArchiveReader reader(archive);
  while (auto r = reader.next()) all.emplace_back(r->size, r->name);
  return all;
}

}  // namespace

class MaintenanceWindowsTest : public QObject {
  Q_OBJECT

 private slots:
  void theWizardExportsTheTickedGroupFromTheToolButton() {
    testing::CoreFixture f;
    f.prepareStore();
    f.startAndLoad();
    bool ended = false;
    // The end-of-program hook is replaced with a flag so the test process keeps running; an export
    // must leave it false.
    f.window->endProgramAfterMaintenance = [&ended] { ended = true; };
    QAction* tool = f.window->findChild<QAction*>("toolImportExport");
    QVERIFY(tool);
    QCOMPARE(tool->toolTip(), ui::qs(ui::texts::kToolImportExportHint));
    bool menuFound = false;
    for (QAction* menu : f.window->menuBar()->actions())
      for (QAction* entry : menu->menu()->actions()) menuFound |= entry->text() == ui::qs(ui::texts::kMenuImportExport);
    QVERIFY(menuFound);

    const std::string archive = f.dir.file("out/ExportVLX.evlx");
    // The folder holding the archive is created first, because the export writes into it.
    platform::ensureDirectory(f.dir.file("out"));
    QStringList groups, boxes;
    int rows = 0;
    // Triggering the tool shows the wizard modally, so the whole session runs inside this handler;
    // its findings go into rows, groups and boxes and are checked after trigger() returns.
    testing::onNextModal([&](QWidget* modal) {
      auto* wizard = dynamic_cast<ui::ExportImportWizard*>(modal);
      if (!wizard) return;
      QCOMPARE(wizard->page(), ui::ExportImportWizard::First);
      shot(wizard, "wizard-first-page");
      QString help;
      // A second handler catches the help box, keeps its text and closes it with Ok.
      testing::onNextModal([&help](QWidget* box) {
        help = qobject_cast<QMessageBox*>(box)->text();
        qobject_cast<QMessageBox*>(box)->done(QMessageBox::Ok);
      });
      wizard->findChild<QPushButton*>("helpButton")->click();
      QVERIFY(help.contains("High-Speed"));
      // Index 1 leads to the export list page; the import test uses index 0 and reaches the Import
      // page.
      wizard->choice()->setCurrentIndex(1);
      wizard->continueFromFirstPage();
      QCOMPARE(wizard->page(), ui::ExportImportWizard::List);
      rows = wizard->list()->topLevelItemCount();
      for (int i = 0; i < wizard->groups()->count(); ++i) groups << wizard->groups()->itemText(i);
      // Ticks only the bob account's group by its index among the group names read above, so only
      // that account's messages are exported.
      wizard->toggleGroup(static_cast<int>(groups.indexOf("Compte : pop.example.orgbob")));
      shot(wizard, "wizard-export-list");
      wizard->destination()->setText(ui::qs(archive));
      wizard->continueFromList();
      shot(wizard, "wizard-final-page");
      // The answerer is made only now, so it catches the boxes raised by startExport and leaves
      // the wizard itself alone.
      BoxAnswerer answerer(wizard);
      wizard->startExport();
      // Copied out before the answerer is destroyed at the end of the handler.
      boxes = answerer.texts;
      QCOMPARE(wizard->page(), ui::ExportImportWizard::First);
      wizard->reject();
    });
    tool->trigger();
    // The list has five rows while the group box offers four groups.
    QCOMPARE(rows, 5);
    QCOMPARE(groups, (QStringList{"Les favoris", "Compte : pop.example.orgbob", "Compte : imap.example.orgal",
                                  "Dossier : Travail"}));
    QCOMPARE(boxes.size(), 2);
    QVERIFY(boxes[0].startsWith(ui::qs(ui::texts::kExportQuestion)));
    // The question ends with the maximum-size line that the export reports.
    QVERIFY(boxes[0].endsWith("Taille Maximum : 0 Mo"));
    QCOMPARE(boxes[1], ui::qs(ui::texts::kExportSucceeded));
    const auto written = records(archive);
    QCOMPARE(written.size(), std::size_t{3});
    // Every written name starts with the ticked account's folder under jean, with backslash
    // separators, so nothing from the other groups got in.
    for (const auto& [size, name] : written) QVERIFY(name.starts_with("jean\\popRexampleRorgbob\\"));
    QVERIFY(!ended);
  }

  void theWizardImportsAndEndsTheProgramAfterAConfiguration() {
    testing::CoreFixture f;
    f.start();
    testing::TempDir from;
    // The archive is built by hand: each record head gives a size, and exactly that many bytes
    // follow ("bytes" is 5, "[NEW]\n" is 6).
    testing::writeBytes(from.file("a.evlx"),
                        store::archiveRecordHead(5, "jean\\FAVORIS\\x.pvlx") + "bytes" +
                            store::archiveRecordHead(6, "conf.ini") + "[NEW]\n");
    bool ended = false;
    ui::ExportImportWizard wizard(*f.core,
                                  {.chooseDestination = {},
                                   .chooseArchive = [&](QWidget*) { return ui::qs(from.file("a")); },
                                   .openMimeImport = {},
                                   .endProgram = [&ended] { ended = true; }});
    wizard.show();
    wizard.choice()->setCurrentIndex(0);
    wizard.continueFromFirstPage();
    QCOMPARE(wizard.page(), ui::ExportImportWizard::Import);
    // Import stays disabled until an archive has been chosen.
    QVERIFY(!wizard.launchImport()->isEnabled());
    wizard.chooseArchive();  // ".evlx" is added to the chosen name
    QVERIFY(wizard.launchImport()->isEnabled());
    // Ticking the configuration import makes the wizard ask for a restart afterwards and then call
    // endProgram.
    wizard.importConfiguration()->setChecked(true);
    shot(&wizard, "wizard-import-page");
    BoxAnswerer answerer(&wizard);
    wizard.startImport();
    shot(&wizard, "wizard-importing");
    QCOMPARE(answerer.texts, (QStringList{ui::qs(ui::texts::kImportFinished), ui::qs(ui::texts::kRestartForConfiguration)}));
    QVERIFY(ended);
    QCOMPARE(testing::readBytes(f.data("FAVORIS/x.pvlx")), std::string("bytes"));
    QCOMPARE(testing::readBytes(f.data("conf.ini")), std::string("[NEW]\n"));
    // The log's first line is about conf.ini, even though conf.ini is the archive's second record.
    QVERIFY(wizard.importLog()->toPlainText().startsWith("Extraction de : conf.ini"));
  }

  void aHostileArchiveIsRefusedWithoutWriting() {
    testing::CoreFixture f;
    f.start();
    testing::TempDir from;
    // The record name climbs two folders above where it would land.
    testing::writeBytes(from.file("a.evlx"), store::archiveRecordHead(4, "..\\..\\evil.pvlx") + "evil");
    ui::ExportImportWizard wizard(*f.core, {.chooseDestination = {},
                                            .chooseArchive = [&](QWidget*) { return ui::qs(from.file("a.evlx")); },
                                            .openMimeImport = {},
                                            .endProgram = {}});
    wizard.show();
    // The choice keeps its default, which leads to the import page.
    wizard.continueFromFirstPage();
    wizard.chooseArchive();
    BoxAnswerer answerer(&wizard);
    wizard.startImport();
    QCOMPARE(answerer.texts.size(), 1);
    // One error box is shown and the wizard goes back to its first page.
    QVERIFY(answerer.texts[0].startsWith("Une erreur est survenue le fichier evlx est corrompu .."));
    QCOMPARE(wizard.page(), ui::ExportImportWizard::First);
    // The checked path is outside the store's folder, where the climbing name would have put the
    // file.
    QVERIFY(!platform::fileExists(f.dir.file("../evil.pvlx")));
  }

  void theRepairQuarantinesListsAndEndsTheProgram() {
    testing::TempDir dir;
    // The data folder is the temporary folder's jean subfolder.
    const platform::ProgramPaths paths{dir.path(), "jean", "jean", dir.file("jean/")};
    const config::ConfigFiles files{paths.dataDir, "jean", config::ScrambleKeys::defaults()};
    // One .pvlx file that is not a container and one unrelated file, so the repair has one error
    // to quarantine and one file to list.
    testing::writeBytes(paths.dataDir + "FAVORIS/cut.pvlx", "not a container");
    testing::writeBytes(paths.dataDir + "FAVORIS/mine.txt", "mine");
    bool ended = false;
    // false means this is not repair mode, so there is no safeModeLabel and "Tout supprimer" is
    // refused.
    ui::RepairWindow window(paths, files, false, [&ended] { ended = true; });
    window.show();
    shot(&window, "repair-window");
    QVERIFY(!window.findChild<QLabel*>("safeModeLabel"));
    // "Tout supprimer" outside repair mode is refused and unticked.
    testing::SeenBox refused;
    // Records the text of the next box shown over the window, which ticking the box raises.
    testing::recordNextBox(refused, &window);
    window.everythingBox()->setChecked(true);
    QCOMPARE(refused.text, ui::qs(ui::texts::kEverythingOnlyInSafeMode));
    QVERIFY(!window.everythingBox()->isChecked());

    QStringList events;
    testing::SeenBox end;
    // The progress window is up during the repair; it is closed once the repair has ended.
    std::function<void(QWidget*)> closeWhenDone = [&](QWidget* modal) {
      auto* progress = dynamic_cast<ui::RepairProgressWindow*>(modal);
      if (!progress) return;
      if (progress->text()->text() != ui::qs(ui::texts::kProgressDone)) return testing::onNextModal(closeWhenDone, &window);
      for (int i = 0; i < progress->events()->count(); ++i) events << progress->events()->item(i)->text();
      shot(progress, "repair-progress");
      // The box raised when the progress window is closed is recorded; it must carry kProgressEnd.
      testing::recordNextBox(end, progress);
      progress->reject();
    };
    testing::onNextModal(closeWhenDone, &window);
    window.startRepair();
    QVERIFY(ended);
    QCOMPARE(end.text, ui::qs(ui::texts::kProgressEnd));
    QCOMPARE(events.size(), 2);
    // Exactly one event reports the error on cut.pvlx, by its full path, and one names mine.txt.
    QVERIFY(events.filter("ERREUR SUR " + ui::qs(paths.dataDir + "FAVORIS/cut.pvlx")).size() == 1);
    QVERIFY(events.filter("FAVORIS/mine.txt").size() == 1);
    // The bad file is moved under QUARANTAINE with its subfolder kept, and the unrelated file
    // stays where it was.
    QVERIFY(platform::fileExists(paths.dataDir + "QUARANTAINE/FAVORIS/cut.pvlx"));
    QVERIFY(platform::fileExists(paths.dataDir + "FAVORIS/mine.txt"));
  }

  void inRepairModeEverythingGoesAfterTwoQuestions() {
    testing::TempDir dir;
    const platform::ProgramPaths paths{dir.path(), "jean", "jean", dir.file("jean/")};
    testing::writeBytes(paths.dataDir + "conf.ini", "x");
    // One file inside the data folder and one beside it in the parent folder; "everything" removes
    // both.
    testing::writeBytes(dir.file("LOG.OVT"), "x");
    bool ended = false;
    // true starts the window in repair mode, which shows the safe-mode label and accepts the
    // "everything" box.
    ui::RepairWindow window(paths, {paths.dataDir, "jean", config::ScrambleKeys::defaults()}, true,
                            [&ended] { ended = true; });
    window.show();
    QVERIFY(window.findChild<QLabel*>("safeModeLabel"));
    window.everythingBox()->setChecked(true);
    shot(&window, "repair-window-safemode");
    QVERIFY(window.everythingBox()->isChecked());
    BoxAnswerer answerer(&window);
    window.startRepair();
    // Two boxes: the question, which lists the data folder it will delete, and the closing notice.
    QCOMPARE(answerer.texts.size(), 2);
    QVERIFY(answerer.texts[0].startsWith(ui::qs(ui::texts::kEverythingQuestion)));
    QVERIFY(answerer.texts[0].contains(ui::qs(paths.dataDir)));  // says exactly what goes
    QCOMPARE(answerer.texts[1], ui::qs(ui::texts::kEverythingClosing));
    QVERIFY(ended);
    QVERIFY(!platform::directoryExists(paths.dataDir));
    QVERIFY(!platform::fileExists(dir.file("LOG.OVT")));
  }

  void theSettingsPageOpensTheRepair() {
    testing::TempDir dir;
    config::Configuration configuration;
    int opened = 0;
    ui::SettingsWindow window(configuration, {dir.path(), "jean", config::ScrambleKeys::defaults()}, "jean",
                              {.stopWorkers = {}, .accountsChanged = {}, .informationTabChanged = {},
                               .saveConfiguration = {}, .openRepair = [&opened] { ++opened; }});
    window.show();
    window.selectPage(11);
    shot(&window, "settings-repair-page");
    auto* launch = window.findChild<QPushButton*>("launchRepair");
    QVERIFY(launch);
    QCOMPARE(launch->text(), ui::qs(ui::texts::kRepairLaunch));
    launch->click();
    QCOMPARE(opened, 1);
  }
};

int main(int argc, char** argv) {
  // The program's own application class is built before the test object, so every widget the tests
  // create has it; for this reason the file uses its own main instead of QTEST_MAIN.
  ui::PlumerocApplication application(argc, argv);
  MaintenanceWindowsTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "maintenance_windows_test.moc"
