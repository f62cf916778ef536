// The configuration wizard over a real application core: from the welcome window of a first
// start through its four tasks of a first account, from the tool button "Configuration" through
// the import of the other programs' settings, mail and address book out of a Wine prefix, and
// the MIME import window storing dropped files. Each ends in the configuration files written.
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QToolBar>
#include <QtTest>

#include "config/text_list_file.h"
#include "contacts/contact_file.h"
#include "core_fixture.h"
#include "platform/session_start.h"
#include "support/scoped_variable.h"
#include "ui/configuration_wizard.h"
#include "ui/mime_import_window.h"
#include "ui/qt_text.h"
#include "ui_test_support.h"

using namespace plumeroc;
using ui::ConfigurationWizard;

namespace {

// Builds the path of an importer fixture below the test data directory fixed at build time; for
// example, fixture("prefix") gives "<PLUMEROC_TEST_DATA>/importers/prefix".
std::string fixture(std::string_view relative) {
  return std::string(PLUMEROC_TEST_DATA) + "/importers/" + std::string(relative);
}

// Turns a UTF-8 literal into a QString, so accented expectations such as "Accents interdits" can
// be compared with widget and box texts.
QString u(const char* utf8) { return QString::fromUtf8(utf8); }
// A cp1252 string of the program, to compare with what a test writes in UTF-8.
QString q(const std::string& cp1252) { return ui::qs(cp1252); }

// Answers every message box while it lives (Yes to the questions the policy accepts, else No; OK
// to the others) and picks fileToChoose in a file dialog. What the boxes said is kept.
class BoxAnswerer {
 public:
  using Policy = std::function<bool(const QString& caption, const QString& text)>;
  // One message box as it was shown: its title, text and icon, read before the box is answered.
  struct Box {
    QString caption;
    QString text;
    QMessageBox::Icon icon;
  };

  // The 10 ms timer keeps firing inside the nested event loop of any modal box or dialog, which is
  // how boxes opened deep inside a click get answered. With no policy, every Yes/No question gets
  // No.
  explicit BoxAnswerer(Policy yes = {}) : yes_(std::move(yes)) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] { answer(); });
    timer_.start();
  }

  // The texts of all boxes seen, in the order they appeared, so a test can compare the whole
  // sequence at once.
  QStringList texts() const {
    QStringList out;
    for (const Box& box : seen) out << box.text;
    return out;
  }

  // Appended to by answer() on each tick that finds a visible box; tests read back() for the most
  // recent one.
  QList<Box> seen;
  // Set this before the click that opens the file dialog, because the dialog takes it on the next
  // tick.
  QString fileToChoose;

 private:
  // Only the active modal widget is looked at, and only once it is visible, so a box still being
  // built is left for a later tick.
  void answer() {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal); box && box->isVisible()) {
      seen.append({box->windowTitle(), box->text(), box->icon()});
      // A box without a Yes button is treated as a notice and gets Ok. A box with Yes asks the
      // policy with its caption and text, and gets No when the policy is empty or refuses.
      if (!box->standardButtons().testFlag(QMessageBox::Yes))
        box->done(QMessageBox::Ok);
      else
        box->done(yes_ && yes_(box->windowTitle(), box->text()) ? QMessageBox::Yes : QMessageBox::No);
    } else if (auto* dialog = qobject_cast<QFileDialog*>(modal); dialog && dialog->isVisible()) {
      // Selecting the file and then invoking accept through the meta-object ends the dialog as if
      // the user had confirmed that file.
      dialog->selectFile(fileToChoose);
      QMetaObject::invokeMethod(dialog, "accept");
    }
  }

  Policy yes_;
  QTimer timer_;
};

// Finds a descendant widget by object name and aborts the whole run with "no <name>" when it is
// missing, so a renamed widget fails at once instead of dereferencing null.
template <class T>
T* child(QWidget* window, const char* name) {
  T* found = window->findChild<T*>(name);
  if (!found) qFatal("no %s", name);
  return found;
}

void click(QWidget* window, const char* button) {
  QTest::mouseClick(child<QPushButton>(window, button), Qt::LeftButton);
}

// Closes the settings window that follows the wizard (it saves everything).
void closeTheSettingsAfter(QWidget* wizard, bool& seen) {
  // Must be registered before the click that opens the settings window. seen becomes true only if
  // that next modal is named "settingsWindow", and closing it is what saves.
  testing::onNextModal(
      [&seen](QWidget* modal) {
        seen = modal->objectName() == "settingsWindow";
        modal->close();
      },
      wizard);
}

// Reads the tab tooltips, which hold the captions with counts, such as "Maison ( 0 )", that the
// tests look for.
QStringList tabCaptions(QTabWidget* tabs) {
  QStringList out;
  for (int i = 0; i < tabs->count(); ++i) out << tabs->tabToolTip(i);
  return out;
}

// All paths go into one QMimeData as local-file URLs, and it stays alive on this frame for both
// events.
void drop(QListWidget* list, const std::vector<std::string>& paths) {
  QMimeData data;
  QList<QUrl> urls;
  for (const auto& path : paths) urls << QUrl::fromLocalFile(QString::fromStdString(path));
  data.setUrls(urls);
  // As a drag from the desktop arrives: it enters, then drops.
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  // Both events are sent synchronously to the viewport, the widget that receives a list's drag
  // events, so the drop has been handled when drop() returns.
  QApplication::sendEvent(list->viewport(), &enter);
  QDropEvent event(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(list->viewport(), &event);
}

}  // namespace

// Each slot builds its own CoreFixture and drives modal windows through testing::onNextModal
// handlers, which must be registered before the call that opens the window. Each slot then reloads
// the configuration from the fixture's files to check what was written.
class ConfigurationWizardTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs the first-start path. The welcome handler queues the wizard handler (parented to the
  // welcome window) before clicking "welcomeStart", because the wizard opens modally from inside
  // the welcome window's own loop.
  void theWelcomeGuidedChoiceOpensTheWizardForAFirstAccount() {
    testing::CoreFixture f;
    f.start();
    // The welcome window is only run on a first start, so this must hold for the handlers below to
    // fire.
    QVERIFY(f.core->firstStart());
    f.window->loadAtFirstShowing();
    // XDG_CONFIG_HOME points inside the fixture directory for this test's length, while the
    // start-with-session box is toggled below.
    testing::ScopedVariable config("XDG_CONFIG_HOME", f.dir.file("config"));
    BoxAnswerer boxes;
    bool wizardSeen = false;
    bool settingsSeen = false;

    // These nested lambdas run inside runWelcome's modal loops. A failed QVERIFY only leaves the
    // lambda, so wizardSeen and settingsSeen are what the outer test checks.
    testing::onNextModal([&](QWidget* welcome) {
      QCOMPARE(welcome->objectName(), "welcomeWindow");
      testing::onNextModal(
          [&](QWidget* modal) {
            auto* wizard = dynamic_cast<ConfigurationWizard*>(modal);
            QVERIFY(wizard);
            wizardSeen = true;
            QCOMPARE(wizard->windowTitle(), "Configurer le logiciel");
            // The tasks of a first account are ticked and locked, the general settings ticked.
            QVERIFY(!child<QCheckBox>(wizard, "task0")->isChecked());
            for (const char* locked : {"task1", "task2", "task3"}) {
              QVERIFY(child<QCheckBox>(wizard, locked)->isChecked());
              QVERIFY(!child<QCheckBox>(wizard, locked)->isEnabled());
            }
            QVERIFY(child<QCheckBox>(wizard, "task4")->isChecked());
            click(wizard, "wizardStart");

            // Each page's last button leads to the page of the next ticked task, so the pages here
            // follow the order task1, task2, task3, task4.
            QCOMPARE(wizard->page(), ConfigurationWizard::ReceivingServerPage);
            child<QComboBox>(wizard, "receivingServer")->setEditText("pop.exemple.fr");
            child<QCheckBox>(wizard, "imapBox")->click();
            // Ticking the IMAP box replaced the port with 143.
            QCOMPARE(child<QLineEdit>(wizard, "receivingPort")->text(), "143");
            click(wizard, "receivingNext");
            child<QLineEdit>(wizard, "receivingUser")->setText("jean");
            child<QLineEdit>(wizard, "receivingPassword")->setText("secret");
            QCOMPARE(child<QLineEdit>(wizard, "connectionName")->text(), "Le nom de la connection");
            child<QLineEdit>(wizard, "connectionName")->setText("Maison");
            click(wizard, "receivingEnd");

            QCOMPARE(wizard->page(), ConfigurationWizard::SendingServerPage);
            child<QComboBox>(wizard, "sendingServer")->setEditText("smtp.exemple.fr");
            auto* port = child<QLineEdit>(wizard, "sendingPort");
            port->clear();
            // The field refuses the x, so typing "58x7" leaves "587".
            QTest::keyClicks(port, "58x7");  // digits only
            QCOMPARE(port->text(), "587");
            click(wizard, "sendingNext");
            // With authentication mode 0 the user field is disabled; choosing index 1 enables it,
            // and the saved smtpAuthentication is then true.
            QVERIFY(!child<QLineEdit>(wizard, "sendingUser")->isEnabled());
            child<QComboBox>(wizard, "authenticationMode")->setCurrentIndex(1);
            QVERIFY(child<QLineEdit>(wizard, "sendingUser")->isEnabled());
            child<QLineEdit>(wizard, "sendingUser")->setText("jean.smtp");
            child<QLineEdit>(wizard, "sendingPassword")->setText("pw");
            click(wizard, "sendingEnd");

            QCOMPARE(wizard->page(), ConfigurationWizard::IdentityPage);
            auto* name = child<QLineEdit>(wizard, "identityName");
            auto* address = child<QLineEdit>(wizard, "identityAddress");
            QCOMPARE(name->text(), "Jean Dupont 'Comptable'");
            name->clear();
            // Typing '@' in the name raises the "Caractères interdits" box and inserts nothing, so
            // "Jean@" leaves "Jean". The é sent to the address raises "Accents interdits", and the
            // address keeps its default with only the 'j' added.
            QTest::keyClicks(name, "Jean@");
            QTest::keyClicks(address, "j");
            QKeyEvent accent(QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier, u("é"));
            QApplication::sendEvent(address, &accent);
            QCOMPARE(name->text(), "Jean");
            QCOMPARE(address->text(), "jean.dupont@monfournisseur.frj");
            address->setText("jean@exemple.fr");
            // Unlike a typed key, text set all at once that holds a forbidden character empties
            // the whole field.
            name->setText("Jean <D>");  // pasted: emptied
            QCOMPARE(name->text(), "");
            name->setText("Jean Dupont");
            click(wizard, "identityEnd");

            QCOMPARE(wizard->page(), ConfigurationWizard::NotificationPage);
            // The visible-notification choice stays disabled until notifyBox is ticked.
            QVERIFY(!child<QRadioButton>(wizard, "notifyVisible")->isEnabled());
            child<QCheckBox>(wizard, "notifyBox")->click();
            child<QRadioButton>(wizard, "notifyVisible")->click();
            child<QCheckBox>(wizard, "soundBox")->click();
            QCOMPARE(child<QSlider>(wizard, "checkInterval")->value(), 5);  // set by the welcome window
            child<QSlider>(wizard, "checkInterval")->setValue(10);
            click(wizard, "generalNext");
            // Each click flips the start with the session.
            auto* start = child<QCheckBox>(wizard, "startWithSessionBox");
            // Each click writes at once, as platform::startsWithSession shows. The third click
            // leaves it on, which the saved startWithSession confirms.
            start->click();
            QVERIFY(platform::startsWithSession());
            start->click();
            QVERIFY(!platform::startsWithSession());
            start->click();
            child<QRadioButton>(wizard, "toolBarIconsOnly")->click();
            click(wizard, "generalEnd");

            QCOMPARE(wizard->page(), ConfigurationWizard::EndPage);
            // Registered before endButton is clicked, since that click opens the settings window.
            closeTheSettingsAfter(wizard, settingsSeen);
            click(wizard, "endButton");
          },
          welcome);
      QTest::mouseClick(child<QPushButton>(welcome, "welcomeStart"), Qt::LeftButton);
    });
    // Blocks in the welcome window's modal loop, and every handler queued above runs inside it.
    f.window->runWelcome();

    QVERIFY(wizardSeen);
    QVERIFY(settingsSeen);
    // The two refusals, in the order they were typed: the '@' in the name, then the é in the
    // address.
    QCOMPARE(boxes.texts(), (QStringList{u("Caractères interdits"), u("Accents interdits")}));
    // The main window is at (40, 10) only after the wizard is ended with its end button; the third
    // slot, which closes the wizard instead, checks the opposite.
    QCOMPARE(f.window->pos(), QPoint(40, 10));
    QVERIFY(tabCaptions(f.window->tabs()).contains("Maison ( 0 )"));

    config::Configuration saved;
    config::loadConfiguration(f.files(), saved);
    QVERIFY(!saved.accounts.empty());
    // The password shows masked in the account's display fields, while the stored password below
    // is the one typed.
    QCOMPARE(saved.accounts.back().displayFields(),
             (std::vector<std::string>{"pop.exemple.fr", "143", "jean", "******", "Non", "Maison", "IMAP", "Non", "Oui"}));
    QCOMPARE(q(saved.accounts.back().password), "secret");
    const config::Settings& s = saved.settings;
    QCOMPARE(q(s.smtpServer), "smtp.exemple.fr");
    QCOMPARE(s.smtpPort, 587);
    QVERIFY(s.smtpAuthentication);
    QCOMPARE(q(s.smtpUsername), "jean.smtp");
    QCOMPARE(q(s.smtpPassword), "pw");
    QCOMPARE(q(s.smtpDisplayName), "Jean Dupont");
    QCOMPARE(q(s.smtpEmail), "jean@exemple.fr");
    // The single identity is built from the identity page as "\"name\" <address>".
    QCOMPARE(saved.identities, (config::IdentityList{"\"Jean Dupont\" <jean@exemple.fr>"}));
    QVERIFY(s.announceInTray && s.announceByPopup && s.announceByBanner);
    QVERIFY(s.playSound);
    // The sound file was never chosen here, so it is newmail.wav in the fixture directory.
    QCOMPARE(q(s.soundFile), q(f.dir.path() + "newmail.wav"));
    QCOMPARE(s.checkIntervalMinutes, 10);
    QVERIFY(s.startWithSession);
    QVERIFY(!s.toolBarWithText);
  }

  // WINEPREFIX is set before the fixture starts, so the wizard's source field already shows the
  // fixture prefix when it opens.
  void theImportTaskTakesTheOtherProgramsDataFromAWinePrefix() {
    // The prefix the wizard offers first, as ~/.wine would be.
    testing::ScopedVariable prefix("WINEPREFIX", fixture("prefix"));
    testing::CoreFixture f;
    f.prepareStore();
    f.startAndLoad();
    int smtpQuestions = 0;
    // Every question captioned "Outlook" gets Yes. Of the "Confirmation" questions only the first
    // does, counted by smtpQuestions, so only the first sending server found is taken.
    BoxAnswerer boxes([&](const QString& caption, const QString&) {
      if (caption == "Outlook") return true;  // every folder of the store
      return caption == "Confirmation" && smtpQuestions++ == 0;  // the first sending server only
    });
    bool settingsSeen = false;

    testing::onNextModal([&](QWidget* modal) {
      auto* wizard = dynamic_cast<ConfigurationWizard*>(modal);
      QVERIFY(wizard);
      QCOMPARE(child<QLineEdit>(wizard, "sourceField")->text(), QString::fromStdString(fixture("prefix")));
      child<QCheckBox>(wizard, "task0")->click();
      click(wizard, "wizardStart");
      QCOMPARE(wizard->page(), ConfigurationWizard::ImportSettingsPage);

      click(wizard, "importSettings");
      QCOMPARE(boxes.seen.back().caption, u("Fin de l'Importation"));
      QCOMPARE(boxes.seen.back().text, u("Voici le résumé de l'importation :\n5 Adresse(s) de renvoie(s) ajoutée(s)\n"
                                         "4 Comptes POP3 ajoutés\n1 Comptes IMAP ajoutés"));
      QVERIFY(boxes.texts().contains(u("N'oubliez pas de rentrer votre mot de passe dans l'étape suivante ...")));
      // Seven accounts means the fixture's two plus the 4 POP3 and 1 IMAP accounts reported just
      // above.
      QCOMPARE(int(f.core->config().configuration().accounts.size()), 7);
      QCOMPARE(q(f.core->config().configuration().settings.smtpServer), "smtp.exemple.fr");
      QVERIFY(child<QListWidget>(wizard, "settingsTrace")->count() > 0);
      // The next pages show what was found.
      QCOMPARE(child<QComboBox>(wizard, "sendingServer")->currentText(), "smtp.exemple.fr");
      QCOMPARE(child<QComboBox>(wizard, "authenticationMode")->currentIndex(), 1);

      click(wizard, "importSettingsNext");
      click(wizard, "importMail");
      // The mail import runs in the background. importing() is true straight after the click, and
      // QTRY waits up to 20 s while the event loop keeps running.
      QVERIFY(wizard->importing());
      QTRY_VERIFY_WITH_TIMEOUT(!wizard->importing(), 20000);
      auto* trace = child<QListWidget>(wizard, "mailTrace");
      // The summary line is put at row 0, above the per-message "Extraction de" lines.
      QCOMPARE(trace->item(0)->text(), u("Fin de l'importation : 5 message(s) importé(s) dans ImportationOutlook"));
      QVERIFY(!trace->findItems(u("Extraction de : Première réunion"), Qt::MatchExactly).isEmpty());
      QCOMPARE(child<QListWidget>(wizard, "settingsTrace")->count(), 0);

      click(wizard, "importMailNext");
      // The default address book of the prefix adds two contacts. The chosen file then fails with
      // a Critical box.
      click(wizard, "importDefaultWab");
      QCOMPARE(boxes.seen.back().text, u("Adresses correctements ajoutées !!"));
      QCOMPARE(int(f.core->userData().contacts().size()), 2);
      boxes.fileToChoose = QString::fromStdString(fixture("wab/bad_tag.wab"));
      click(wizard, "importChosenWab");
      QCOMPARE(boxes.seen.back().text, u("Impossible de charger le carnet d'adresses !!"));
      QCOMPARE(boxes.seen.back().icon, QMessageBox::Critical);

      click(wizard, "importEnd");
      QCOMPARE(wizard->page(), ConfigurationWizard::EndPage);
      closeTheSettingsAfter(wizard, settingsSeen);
      wizard->close();
    });
    // The tool button "Configuration".
    for (QAction* action : f.window->toolBar(true)->actions())
      if (action->text() == "Configuration") action->trigger();

    QVERIFY(settingsSeen);
    QVERIFY(tabCaptions(f.window->tabs()).contains(u("Mail importé de Outlook Express ( 5 )")));
    config::Configuration saved;
    config::loadConfiguration(f.files(), saved);
    QCOMPARE(int(saved.accounts.size()), 7);
    // Five identities, one for each forwarding address counted in the summary.
    QCOMPARE(int(saved.identities.size()), 5);
    QCOMPARE(q(saved.folders.back().dirName), "ImportationOutlook");
    contacts::ContactBook book;
    contacts::loadContactFile(f.data("carnadr.dat"), book);
    // Three contacts: the two from the default book and one read from the chosen file.
    QCOMPARE(int(book.size()), 3);  // the chosen file's contacts read before the fault are kept
  }

  void pagesFollowTheTicksAndASampleServerAddsNoAccount() {
    testing::CoreFixture f;
    f.prepareStore();
    f.startAndLoad();
    // Set to false before opening; the checks below show the opened wizard has put it back to
    // true.
    f.core->config().configuration().settings.toolBarWithText = false;
    bool settingsSeen = false;
    testing::onNextModal([&](QWidget* modal) {
      auto* wizard = dynamic_cast<ConfigurationWizard*>(modal);
      QVERIFY(wizard);
      // From the main window: nothing ticked or locked, the fields as they open.
      for (const char* task : {"task0", "task1", "task2", "task3", "task4"}) {
        QVERIFY(!child<QCheckBox>(wizard, task)->isChecked());
        QVERIFY(child<QCheckBox>(wizard, task)->isEnabled());
      }
      QCOMPARE(child<QLineEdit>(wizard, "identityName")->text(), "");
      QVERIFY(child<QRadioButton>(wizard, "toolBarWithText")->isChecked());
      QVERIFY(f.core->config().configuration().settings.toolBarWithText);
      click(wizard, "wizardStart");
      // With nothing ticked, the start button keeps the wizard on its first page.
      QCOMPARE(wizard->page(), ConfigurationWizard::FirstPage);

      // Only task1 and task4 are ticked, so the receiving page is followed directly by the
      // notification page, and the sending and identity pages are skipped.
      child<QCheckBox>(wizard, "task4")->click();
      child<QCheckBox>(wizard, "task1")->click();
      click(wizard, "wizardStart");
      QCOMPARE(wizard->page(), ConfigurationWizard::ReceivingServerPage);
      click(wizard, "receivingNext");
      click(wizard, "receivingEnd");
      // Passing the receiving pages with the fields as they opened leaves the fixture's two
      // accounts unchanged.
      QCOMPARE(int(f.core->config().configuration().accounts.size()), 2);
      QCOMPARE(wizard->page(), ConfigurationWizard::NotificationPage);
      closeTheSettingsAfter(wizard, settingsSeen);
      wizard->close();
    });
    f.window->openConfigurationWizard(false);
    QVERIFY(settingsSeen);
    QVERIFY(f.window->pos() != QPoint(40, 10));  // closed without "Cliquez ici pour terminer !"
  }

  void theMimeImportWindowStoresDroppedFiles() {
    testing::CoreFixture f;
    f.prepareStore();
    f.startAndLoad();
    // Writes the bytes to a file in the fixture directory and returns its path for the drop list.
    const auto file = [&](const char* name, const std::string& bytes) {
      testing::writeBytes(f.dir.file(name), bytes);
      return f.dir.file(name);
    };
    const std::string letter = file("lettre.eml", "From: Anne <anne@exemple.fr>\r\nSubject: Lettre\r\n\r\nBonjour\r\n");
    const std::string other = file("autre.eml", "Subject: Autre\r\n\r\nx\r\n");
    const std::string empty = file("vide.eml", "");
    const std::string notes = file("notes", "Subject: x\r\n\r\nx\r\n");
    BoxAnswerer boxes;
    bool windowSeen = false;

    const auto drive = [&](ui::MimeImportWindow* window) {
      windowSeen = true;
      QCOMPARE(window->windowTitle(), "Importation mail au format MIME");
      // A name without an extension is not taken; an mbox file is.
      drop(window->list(), {letter, notes, empty, other, fixture("mbox/inbox.mbox")});
      // The drop keeps the given order and drops only "notes". The empty file is still listed; it
      // is refused only at import time.
      QCOMPARE(window->listed(), (std::vector<std::string>{letter, empty, other, fixture("mbox/inbox.mbox")}));
      // Row 2 is autre.eml, and the Delete key removes it from the list.
      window->list()->setCurrentRow(2);
      QTest::keyClick(window->list(), Qt::Key_Delete);
      QCOMPARE(window->listed(), (std::vector<std::string>{letter, empty, fixture("mbox/inbox.mbox")}));
      window->folderField()->setText(u("Mes anciens é!"));
      emit window->folderField()->editingFinished();
      // On editing finished, the space and the '!' each became 'R': "Mes anciens é!" turned into
      // "MesRanciensRéR".
      QCOMPARE(window->folderField()->text(), u("MesRanciensRéR"));
      QTest::mouseClick(window->importButton(), Qt::LeftButton);
      // A disabled import button means the import started.
      QVERIFY(!window->importButton()->isEnabled());
    };
    testing::onNextModal([&](QWidget* modal) {
      auto* window = dynamic_cast<ui::MimeImportWindow*>(modal);
      QVERIFY(window);
      drive(window);
      // A check that failed before the import leaves the window to close here.
      if (window->importButton()->isEnabled()) window->close();
    });
    f.window->openMimeImport();

    QVERIFY(windowSeen);
    // The one box is the warning for the empty file. The other files raised none.
    QCOMPARE(boxes.seen.size(), 1);
    QCOMPARE(boxes.seen[0].caption, "ATTENTION");
    QVERIFY(boxes.seen[0].text.startsWith("Fichier ILLISIBLE : " + QString::fromStdString(empty)));
    // The folder and its four messages: in the store, the catalogue, the tabs and dossier.ini.
    const std::string folder = "MesRanciensR\xE9R";
    const auto stored = platform::listDirectory(f.data(folder));
    QCOMPARE(int(stored.size()), 4);
    // Each stored file must also be in the core's mail catalogue under its full path.
    for (const auto& name : stored) QVERIFY(f.core->storedMail().catalog().contains(f.data(folder + "/" + name)));
    QVERIFY(tabCaptions(f.window->tabs()).contains(u("Mail importé MIME MesRanciensRéR ( 4 )")));
    config::Configuration saved;
    config::loadConfiguration(f.files(), saved);
    // The tab name is written to the configuration, so it survives a reload.
    QCOMPARE(q(saved.folders.back().tabName), u("Mail importé MIME MesRanciensRéR"));
  }
};

QTEST_MAIN(ConfigurationWizardTest)
#include "configuration_wizard_test.moc"
