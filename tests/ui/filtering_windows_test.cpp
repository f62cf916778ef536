// The filtering assistant and its rule dialog, the rules' report window, the reply template
// manager and the clean-up window, on the offscreen platform over a real core. With
// PLUMEROC_SHOTS_DIR set, each window is also saved there as a picture.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QToolBar>
#include <QTreeWidget>
#include <QtTest>

#include "app/user_data.h"
#include "core_fixture.h"
#include "ui/cleanup_window.h"
#include "ui/filtering_assistant.h"
#include "ui/message_commands_ui.h"
#include "ui/qt_text.h"
#include "ui/rule_report_window.h"
#include "ui/template_manager.h"
#include "ui_test_support.h"

using namespace plumeroc;

namespace {

// Returns the Tools menu's action whose text equals the caption exactly, mnemonic ampersand
// included, or nullptr when none matches; the caption is read as UTF-8, so callers write accented
// letters as they are.
QAction* toolsEntry(ui::MainWindow& w, const char* caption) {
  for (QAction* a : w.menuBar()->findChild<QMenu*>("toolsMenu")->actions())
    if (a->text() == QString::fromUtf8(caption)) return a;
  return nullptr;
}

// Answers the next box Yes (or OK), noting its text.
void answerNextBox(QStringList& seen, QWidget* except) {
  // The handler captures seen by reference, so the list must still exist when the box appears;
  // each caller passes a local of the running test. The except widget goes to onNextModal
  // unchanged.
  testing::onNextModal(
      [&seen](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        // A modal that is not a message box is left open and nothing is recorded.
        if (!box) return;
        seen << box->text();
        // Yes is chosen when the box offers it, otherwise Ok, so question boxes and notices can
        // both be answered.
        box->done(box->standardButtons().testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok);
      },
      except);
}

// Fills the next rule dialog and presses its button, answering its question Yes.
void fillNextRuleDialog(QStringList& seen, std::function<void(ui::RuleDialog&)> fill, QWidget* except) {
  testing::onNextModal(
      [&seen, fill = std::move(fill)](QWidget* modal) {
        // Any modal that is not a rule dialog is ignored, so the handler does nothing for other
        // windows.
        auto* dialog = dynamic_cast<ui::RuleDialog*>(modal);
        if (!dialog) return;
        seen << dialog->windowTitle();
        fill(*dialog);
        // A read-only name field marks the modify mode, which picks the picture's name.
        testing::saveShot(dialog, dialog->nameField()->isReadOnly() ? "rule_dialog_modify" : "rule_dialog_create");
        // Registered before the click because pressing apply raises the confirmation box from
        // inside the click, and the handler must already be waiting.
        answerNextBox(seen, dialog);
        dialog->applyButton()->click();
        // After a refusal the dialog stays visible; rejecting it ends its modal run so the outer
        // click can return.
        if (dialog->isVisible()) dialog->reject();  // refused: the dialog stays until closed
      },
      except);
}

// A fresh UserData rereads the rule file, so comparisons check what was written to disk rather
// than the core's memory; an unreadable file fails the test.
app::RuleList rulesOnDisk(testing::CoreFixture& f) {
  app::UserData reread;
  reread.loadRules(f.files(), [](std::string_view) { QFAIL("rule.ovt unreadable"); });
  return reread.rules();
}

}  // namespace

class FilteringWindowsTest : public QObject {
  Q_OBJECT

 private slots:
  void theAssistantCreatesModifiesAndRemovesRules() {
    testing::CoreFixture f;
    f.prepareStore();
    f.startAndLoad();
    ui::MainWindow& w = *f.window;

    // The menu's way in: the modal assistant.
    QString opened;
    // The assistant opened from the menu only has its title checked and is closed at once; the
    // test then drives its own non-modal instance.
    testing::onNextModal([&opened](QWidget* modal) {
      opened = modal->windowTitle();
      testing::saveShot(modal, "filtering_assistant");
      modal->close();
    });
    toolsEntry(w, "Assistant de &filtrage")->trigger();
    QCOMPARE(opened, QString("Assistant de filtrage"));

    ui::FilteringAssistant assistant(*f.core, &w);
    assistant.show();
    QStringList seen;
    // A new rule dialog starts with the defaults "Sans-Nom" and "Nouveau Dossier".
    fillNextRuleDialog(seen, [](ui::RuleDialog& d) {
      QCOMPARE(d.nameField()->text(), QString("Sans-Nom"));
      QCOMPARE(d.targetField()->text(), QString("Nouveau Dossier"));
      d.bySender()->setChecked(true);
      d.nameField()->setText("Factures");
      d.matchField()->setText("EDF");
      d.targetField()->setText("Mes factures");
      d.userFolderBox()->setChecked(false);
      d.userFolderBox()->setChecked(true);  // ticking passes the folder through the user-name filter
      // The space in "Mes factures" became "R", as in the account folders such as
      // "popRexampleRorgbob".
      QCOMPARE(d.targetField()->text(), QString("MesRfactures"));
    }, &assistant);
    assistant.createButton()->click();
    fillNextRuleDialog(seen, [](ui::RuleDialog& d) {
      d.bySubject()->setChecked(true);
      d.nameField()->setText("Listes");
      d.matchField()->setText("[liste]");
      d.targetField()->setText("Listes");
      d.userFolderBox()->setChecked(false);
    }, &assistant);
    assistant.createButton()->click();
    // Each creation adds the dialog's title, then its confirmation question.
    QCOMPARE(seen, (QStringList{ui::qs("Cr\xE9""er une nouvelle r\xE8gle"), "Confirmez-vous Factures ?",
                                ui::qs("Cr\xE9""er une nouvelle r\xE8gle"), "Confirmez-vous Listes ?"}));
    // As stored, a rule by sender has "0" in the third field and one by subject has "1"; the last
    // field is "0" when the user-folder box was ticked and "1" when it was not.
    QCOMPARE(rulesOnDisk(f), (app::RuleList{{"Factures", "EDF", "0", "MesRfactures", "0"},
                                            {"Listes", "[liste]", "1", "Listes", "1"}}));
    QCOMPARE(assistant.modifyList()->count(), 2);
    QCOMPARE(assistant.removeList()->itemText(1), QString("Listes"));

    // A taken name is refused and nothing changes.
    seen.clear();
    // "listes" differs from the stored "Listes" only in case and is still refused as taken.
    fillNextRuleDialog(seen, [&seen](ui::RuleDialog& d) {
      d.bySender()->setChecked(true);
      d.nameField()->setText("listes");
      d.matchField()->setText("x");
      answerNextBox(seen, nullptr);  // the refusal, after the question
    }, &assistant);
    assistant.createButton()->click();
    QVERIFY(seen.contains(ui::qs("Le nom existe d\xE9j\xE0 veuillez en choisir un autre ...")));
    // After the refusal the file still holds the same two rules.
    QCOMPARE(rulesOnDisk(f).size(), std::size_t{2});

    // Modify: the question, then the dialog filled with the rule, its name fixed.
    seen.clear();
    // Choosing a rule to modify first asks a question; the rule dialog handler is registered
    // inside, with the box excluded, before the box is answered Yes.
    testing::onNextModal([&seen](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      seen << box->text();
      fillNextRuleDialog(seen, [](ui::RuleDialog& d) {
        QVERIFY(d.nameField()->isReadOnly());
        QVERIFY(d.bySubject()->isChecked());
        QCOMPARE(d.matchField()->text(), QString("[liste]"));
        d.matchField()->setText("[annonce]");
      }, box);
      box->done(QMessageBox::Yes);
    }, &assistant);
    // The signal is emitted directly to stand for the user choosing index 1, the "Listes" rule.
    emit assistant.modifyList()->activated(1);
    QCOMPARE(seen, (QStringList{"Modifier Listes ?", ui::qs("Modifier une r\xE8gle"),
                                "Confirmez-vous la modification de Listes ?"}));
    // Only the match changed; the rule keeps its place at index 1.
    QCOMPARE(rulesOnDisk(f).at(1).match, std::string("[annonce]"));

    // Remove: the question, then what was done.
    seen.clear();
    // Removing asks first, then reports what was done; the second handler is registered before the
    // first box closes.
    testing::onNextModal([&seen](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      seen << box->text();
      answerNextBox(seen, nullptr);  // then what was done
      box->done(QMessageBox::Yes);
    }, &assistant);
    emit assistant.removeList()->activated(1);
    QCOMPARE(seen, (QStringList{"Supprimer Listes ?", ui::qs("R\xE8gle Listes supprim\xE9""e !")}));
    QCOMPARE(rulesOnDisk(f), (app::RuleList{{"Factures", "EDF", "0", "MesRfactures", "0"}}));

    // Closing: the user-folder rule's folder becomes a tab of the main window.
    assistant.close();
    QVERIFY(assistant.foldersAdded());
    bool tab = false;
    // The new tab's label begins with the rule's name, "Factures", not with its folder name
    // "MesRfactures".
    for (int i = 0; i < w.tabs()->count(); ++i) tab = tab || w.tabs()->tabText(i).startsWith("Factures");
    QVERIFY(tab);
    // Memory and disk agree once the assistant is closed.
    QCOMPARE(rulesOnDisk(f), f.core->userData().rules());
  }

  void theReportWindowOpensAndDeletesTheFiledMessages() {
    testing::CoreFixture f;
    f.prepareStore();
    // The folder path ends with a slash, so file names are appended directly.
    const std::string folder = f.data("ARCHIVE/Listes/");
    app::testing::writeContainer(folder + "a.pvlx", {.identifier = "7", .subject = "[liste] Un"});
    app::testing::writeContainer(folder + "b.pvlx", {.identifier = "8", .subject = "[liste] Deux"});
    f.startAndLoad();
    QStringList opened;
    // The report gets message paths without the ".pvlx" extension and is parented to the main
    // window, which deletes it under Qt's ownership rules.
    auto* report = new ui::RuleReportWindow(*f.core, {"Listes", {folder + "a", folder + "b"}},
                                            f.window->messageCommands().mover(),
                                            [&opened](const std::string& base) { opened << ui::qs(base); }, f.window.get());
    report->show();
    testing::saveShot(report, "rule_report");
    QCOMPARE(report->windowTitle(), ui::qs("Mail(s) filtr\xE9(s) pour la r\xE8gle Listes"));
    QTreeWidget* list = report->messages();
    QCOMPARE(list->headerItem()->text(0), QString("Objet :"));
    QCOMPARE(list->topLevelItemCount(), 2);
    QCOMPARE(list->topLevelItem(1)->text(0), QString("[liste] Deux"));

    emit list->itemDoubleClicked(list->topLevelItem(0), 0);
    QCOMPARE(opened, QStringList{ui::qs(folder + "a")});

    QStringList seen;
    // The confirmation is answered before the key press, because the Delete key raises it modally.
    answerNextBox(seen, nullptr);
    list->setCurrentItem(list->topLevelItem(1));
    QTest::keyClick(list, Qt::Key_Delete);
    QCOMPARE(seen, QStringList{ui::qs("\xCAtes-vous s\xFBr de vouloir supprimer ce mail ?")});
    QCOMPARE(list->topLevelItemCount(), 1);
    // Polled, since the test does not rely on the file being gone as soon as the key press
    // returns.
    QTRY_VERIFY(!platform::fileExists(folder + "b.pvlx"));

    // A message gone since: said, nothing opened.
    platform::removeFile(folder + "a.pvlx");
    seen.clear();
    answerNextBox(seen, nullptr);
    // Opening the stale row shows an error and does not call the opener, so opened keeps one
    // entry.
    report->openMessage(list->topLevelItem(0));
    QCOMPARE(seen, QStringList{"Impossible de charger le mail"});
    QCOMPARE(opened.size(), 1);
    report->close();
  }

  void theTemplateManagerAddsModifiesAndDeletesInTwoSteps() {
    testing::CoreFixture f;
    f.prepareStore();
    f.startAndLoad();
    QString opened;
    testing::onNextModal([&opened](QWidget* modal) {
      opened = modal->windowTitle();
      modal->close();
    });
    // This caption comes through toolsEntry as UTF-8, while the expected title uses ui::qs with
    // single-byte escapes.
    toolsEntry(*f.window, "&Gestion des réponses personnalisées")->trigger();
    QCOMPARE(opened, ui::qs("R\xE9ponses personnalis\xE9""es"));

    ui::TemplateManager m(*f.core, f.window.get());
    // The HTML editor is replaced by a function returning fixed text, so the test needs no
    // interaction.
    m.editHtml = [](QWidget*) { return std::string("<html><body>Merci</body></html>"); };
    m.show();
    testing::saveShot(&m, "templates_welcome");
    QCOMPARE(m.step(), 0);
    m.nextButton()->click();
    QCOMPARE(m.step(), 1);
    QVERIFY(m.newTitle()->isVisible() && !m.titles()->isVisible());
    // Going to step 2 stays disabled until a title is typed.
    QVERIFY(!m.toStep2()->isEnabled());
    m.newTitle()->setText("Merci");
    QVERIFY(m.toStep2()->isEnabled());
    testing::saveShot(&m, "templates_step1");
    m.toStep2()->click();
    QCOMPARE(m.step(), 2);
    m.variablesButton()->click();
    QVERIFY(m.variables()->isVisible());
    QCOMPARE(m.variablesButton()->text(), QString("Cacher les variables modifiables."));
    m.htmlEditorButton()->click();
    // Using the HTML editor ticks the HTML box, which later stores the template's kind as "html".
    QVERIFY(m.htmlBox()->isChecked());
    testing::saveShot(&m, "templates_step2");
    QCOMPARE(m.actionButton()->text(), QString("&Ajouter"));
    m.actionButton()->click();
    QCOMPARE(m.step(), 0);
    QCOMPARE(f.core->userData().templates().size(), std::size_t{1});
    QCOMPARE(f.core->userData().templates()[0].kind, std::string("html"));

    // The same title again is refused.
    m.nextButton()->click();
    // "MERCI" matches the stored "Merci" except for case and is refused.
    m.newTitle()->setText("MERCI");
    QStringList seen;
    answerNextBox(seen, &m);
    m.actionButton()->click();
    QCOMPARE(seen, QStringList{ui::qs("Veuillez donner un titre \xE0 votre message, ou le titre existe d\xE9ja ...")});
    m.backButton()->click();
    QCOMPARE(m.step(), 0);

    // Modify: choosing the title fills the text and the box.
    m.modeChoice(ui::TemplateManager::Mode::Modify)->setChecked(true);
    m.nextButton()->click();
    QVERIFY(m.titles()->isVisible() && !m.newTitle()->isVisible());
    // Setting the index from code does not emit activated in Qt, so the signal is emitted by hand
    // to load the text and the box.
    m.titles()->setCurrentIndex(0);
    emit m.titles()->activated(0);
    QCOMPARE(m.textField()->toPlainText(), QString("<html><body>Merci</body></html>"));
    QVERIFY(m.htmlBox()->isChecked());
    m.toStep2()->click();
    m.textField()->setPlainText("Bonjour %nom%,\nMerci.");
    m.htmlBox()->setChecked(false);
    m.actionButton()->click();
    // Unticking the HTML box stores the kind "text".
    QCOMPARE(f.core->userData().templates()[0], (app::ReplyTemplate{"Merci", "Bonjour %nom%,\nMerci.", "text"}));

    // Closing writes reponse.dat between its log lines.
    m.close();
    QCOMPARE(filtering::loadTemplates(f.data("reponse.dat")), f.core->userData().templates());
    // The log's first line ends with the message that closes the save.
    QVERIFY(f.core->log().lines().front().ends_with("Fin de la Sauvegarde des r\xE9ponses automatiques"));

    // Delete.
    ui::TemplateManager again(*f.core, f.window.get());
    again.show();
    again.modeChoice(ui::TemplateManager::Mode::Delete)->setChecked(true);
    again.nextButton()->click();
    // With Delete mode and a title selected, the action button reads "&Supprimer".
    again.titles()->setCurrentIndex(0);
    QCOMPARE(again.actionButton()->text(), QString("&Supprimer"));
    again.actionButton()->click();
    again.close();
    QVERIFY(filtering::loadTemplates(f.data("reponse.dat")).empty());
  }

  void theCleanupWindowEditsTheSettingsAndSavesOnClosing() {
    testing::CoreFixture f;
    f.prepareStore();
    f.startAndLoad();
    // The window edits this same settings object, so changes can be checked here without saving.
    config::Settings& s = f.core->config().configuration().settings;
    s.cleanupMode = 0;
    s.cleanupAgeDays = 45;
    s.cleanupMinimumCount = 500;
    s.cleanupSparesContacts = true;
    s.cleanupFolder = "D\xE9lestage %date%";
    f.core->config().configuration().cleanupExceptions = {"@amis.org"};

    QAction* tool = f.window->findChild<QAction*>("toolCleanup");
    // The cleanup action is on the tool bar returned for true and absent from the one for false.
    QVERIFY(tool && f.window->toolBar(true)->actions().contains(tool));
    QVERIFY(!f.window->toolBar(false)->actions().contains(tool));
    QCOMPARE(tool->toolTip(), QString("Purification de l'interface"));
    tool->trigger();
    ui::CleanupWindow* w = f.window->cleanupWindow();
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->windowTitle(), QString("Nettoyage automatique et classement des mails"));
    // Mode 0 shows as the "on" choice; choosing "off" stores 1.
    QVERIFY(w->onChoice()->isChecked());
    QCOMPARE(w->ageFrame()->title(), QString("Archiver le message si plus ancien que 45 jours"));
    QCOMPARE(w->countFrame()->title(), QString("Archiver si il y'a au moins 500 messages"));
    QVERIFY(w->contactsBox()->isChecked() && !w->stringsBox()->isChecked());
    QCOMPARE(w->folderName()->text(), ui::qs("D\xE9lestage %date%"));
    QCOMPARE(w->exemptions()->count(), 1);
    testing::saveShot(w, "cleanup");

    // Every change at once in memory.
    w->ageSlider()->setValue(60);
    QCOMPARE(w->ageFrame()->title(), QString("Archiver le message si plus ancien que 60 jours"));
    QCOMPARE(s.cleanupAgeDays, 60);
    w->offChoice()->setChecked(true);
    QCOMPARE(s.cleanupMode, 1);
    w->patternChoice(0)->setChecked(true);
    // The first pattern swaps "%date%" for "%expediteur%": "Délestage %date%" becomes "Délestage
    // %expediteur%".
    QCOMPARE(s.cleanupFolder, std::string("D\xE9lestage %expediteur%"));
    w->stringsBox()->setChecked(true);
    QVERIFY(s.cleanupSparesListedAddresses);

    // Enter adds the untrimmed text and goes no further; a blank text is not added.
    w->entry()->setText(" @famille.fr");
    QTest::keyClick(w->entry(), Qt::Key_Return);
    w->entry()->setText("   ");
    w->addButton()->click();
    QVERIFY(w->entry()->text().isEmpty());
    // The leading space of " @famille.fr" is kept, the blank entry was not added, and the entry is
    // empty afterwards.
    QCOMPARE(f.core->config().configuration().cleanupExceptions, (std::vector<std::string>{"@amis.org", " @famille.fr"}));
    w->exemptions()->item(0)->setSelected(true);
    // Deleting the selected first item removes "@amis.org" from the configuration right away.
    QTest::keyClick(w->exemptions(), Qt::Key_Delete);
    QCOMPARE(f.core->config().configuration().cleanupExceptions, std::vector<std::string>{" @famille.fr"});

    w->close();
    // Closing writes the exceptions to Confnett.cof, one per line ending in CRLF.
    QCOMPARE(testing::readBytes(f.data("Confnett.cof")), std::string(" @famille.fr\r\n"));
    config::Configuration reread;
    config::loadConfiguration(f.files(), reread);
    QCOMPARE(reread.settings.cleanupAgeDays, 60);
    QCOMPARE(reread.settings.cleanupMode, 1);

    // From the menu, the same window; with "Nombre" at 0 it shows its initial state.
    s.cleanupMinimumCount = 0;
    toolsEntry(*f.window, "&Assistant nettoyage")->trigger();
    // The menu reuses the window the tool button created.
    QCOMPARE(f.window->cleanupWindow(), w);
    QCOMPARE(w->countFrame()->title(), QString("Archiver si il y'a au moins 200 messages"));
    QCOMPARE(s.cleanupMinimumCount, 0);
    w->close();
  }
};

// QTEST_MAIN creates a full QApplication, which the widgets under test require.
QTEST_MAIN(FilteringWindowsTest)
#include "filtering_windows_test.moc"
