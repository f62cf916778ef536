// The settings window against a data directory of its own: what it shows, what it saves on
// close and the account rules of its dialog.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include "config/configuration.h"
#include "platform/file_io.h"
#include "support/scoped_variable.h"
#include "support/temp_dir.h"
#include "ui/qt_text.h"
#include "ui/settings_window.h"
#include "ui_test_support.h"

using namespace plumeroc;

namespace {

// Returns the first widget of type W anywhere under root whose text() equals text exactly, or
// nullptr; findChildren searches recursively, so labels and boxes nested inside pages are found by
// their visible wording.
template <typename W>
W* findByText(QWidget* root, const QString& text) {
  for (W* w : root->findChildren<W*>())
    if (w->text() == text) return w;
  return nullptr;
}

// Every test builds its files this way: the test's own temporary directory as root, the user jean
// and the default scramble keys.
config::ConfigFiles filesIn(const testing::TempDir& dir) {
  return {dir.path(), "jean", config::ScrambleKeys::defaults()};
}

// One account (pop.exemple.fr / jean) and a conf.ini that sets only a few keys.
void writeFixture(const config::ConfigFiles& files) {
  // The lines end in CRLF; RECOIS=7 is what the general page shows as a seven-minute check
  // interval and POPUP=0 leaves the popup box unticked, both checked in the first test.
  testing::writeBytes(files.path("conf.ini"), "[GENERAL]\r\nRECOIS=7\r\n[NOTIF]\r\nPOPUP=0\r\n");
  config::AccountList accounts(1);
  accounts[0].server = "pop.exemple.fr";
  accounts[0].port = "110";
  accounts[0].user = "jean";
  // The literal is split after \xE9 because a hex escape runs on through any hex digits and would
  // swallow the c; the password is the six bytes s, 0xE9, c, r, e, t, which the first test expects
  // back unchanged after a save.
  accounts[0].password = "s\xE9""cret";
  // Stored in confpop3.ini with the accounts scramble key, the same file and key the
  // duplicate-account test reads back with loadAccounts.
  config::saveAccounts(files.path("confpop3.ini"), files.keys.accounts, accounts);
}

}  // namespace

// Each slot makes its own TempDir and fixture, so no test depends on another's files; those that
// touch the desktop session point the XDG variables inside that directory.
class SettingsWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Loads the fixture, checks what the window shows, ticks one box, saves with the button, then
  // reloads the files from disk into a fresh Configuration to see what the save wrote.
  void showsThePagesAndSavesOnClose() {
    testing::TempDir dir;
    const auto files = filesIn(dir);
    writeFixture(files);
    config::Configuration configuration;
    config::loadConfiguration(files, configuration);

    // The window edits the configuration it is given in place: ticking the popup box below changes
    // configuration.settings at once, before any save; {} gives it no callbacks.
    ui::SettingsWindow window(configuration, files, "jean", {});
    window.show();
    QCOMPARE(window.windowTitle(), QString::fromUtf8("Configuration pour l'utilisateur jean"));
    // The pages of the settings that exist; those of later functions are absent.
    QStringList pages;
    // Collects the page list's entries in display order, so the comparison also checks their
    // order.
    for (int i = 0; i < window.pageList()->count(); ++i) pages << window.pageList()->item(i)->text();
    QCOMPARE(pages, QStringList({QString::fromUtf8("Options générales"), "Cptes POP & IMAP", "Compte SMTP",
                                 "Notification", "Options Plus", "Message + ID", "Signatures", "Gestion des dossiers",
                                 QString::fromUtf8("Connectivité"), "Interface",
                                 QString::fromUtf8("Sécurité"), QString::fromUtf8("Réparer VLX")}));

    auto* accounts = window.findChild<QTreeWidget*>("accountList");
    QVERIFY(accounts);
    QCOMPARE(accounts->topLevelItemCount(), 1);
    QCOMPARE(accounts->topLevelItem(0)->text(0), "pop.exemple.fr");
    // The stored password has six characters, hence six asterisks.
    QCOMPARE(accounts->topLevelItem(0)->text(3), "******");  // one per character
    QVERIFY(findByText<QLabel>(&window, QString::fromUtf8("Vérifier l'arrivée de nouveaux mails toutes les 7 minutes")));
    // ENVOIE is not in conf.ini: the track bar shows its lowest value, and that is what is saved.
    QVERIFY(findByText<QLabel>(&window, "Envoyer les mails toutes les 2 minutes"));

    auto* popup =
        findByText<QCheckBox>(&window, QString::fromUtf8("Avec une petite popup en bas de l' écran près du systray"));
    QVERIFY(popup);
    QVERIFY(!popup->isChecked());
    // The box starts unticked because conf.ini has POPUP=0; one click turns the setting on in the
    // live configuration.
    popup->click();
    QVERIFY(configuration.settings.announceByPopup);

    // Saving through the button hides the window and marks it saved; rebuildNeeded stays false
    // here, whereas the account and folder tests expect true after their additions.
    QTest::mouseClick(window.findChild<QPushButton*>("saveButton"), Qt::LeftButton);
    QVERIFY(!window.isVisible());
    QVERIFY(window.saved());
    QVERIFY(!window.rebuildNeeded());  // a check box does not touch the tabs

    // A fresh Configuration read from disk, so each value below comes from what the save wrote and
    // not from the window's memory.
    config::Configuration reloaded;
    const auto report = config::loadConfiguration(files, reloaded);
    QVERIFY(report.confIniFound);
    QVERIFY(reloaded.settings.announceByPopup);
    // 7 is kept from conf.ini, and 255 is the opacity saved although conf.ini had none.
    QCOMPARE(reloaded.settings.checkIntervalMinutes, 7);
    QCOMPARE(reloaded.settings.sendIntervalMinutes, 2);
    QCOMPARE(reloaded.settings.opacity, 255);
    QCOMPARE(reloaded.accounts.size(), std::size_t{1});
    // The password's non-ASCII byte survives the load, save and reload round trip.
    QCOMPARE(reloaded.accounts[0].password, std::string("s\xE9""cret"));
    // The two notification texts are written with their default wording.
    QVERIFY(!reloaded.readNotification.empty());
    QCOMPARE(reloaded.readNotification.front(), std::string("Bonjour ,"));
  }

  // "Envoyer par e-mail" goes into the user's file managers, running the shellvlx command found
  // beside the program or in PATH.
  void addsTheFileManagersAction() {
    testing::TempDir dir;
    // Both XDG variables point into the temporary directory, so the Thunar and Nautilus files
    // checked at the end land under dir/config and dir/data.
    testing::ScopedVariable data("XDG_DATA_HOME", dir.file("data"));
    testing::ScopedVariable config("XDG_CONFIG_HOME", dir.file("config"));
    // SHELLVLX_PROGRAM is a macro holding the command's full path; the second case keeps only its
    // directory, everything before the last slash, as PATH.
    const std::string command = SHELLVLX_PROGRAM;
    config::Configuration configuration;
    ui::SettingsWindow window(configuration, filesIn(dir), "jean", {});
    auto* button = window.findChild<QPushButton*>("fileManagerActions");
    QVERIFY(button);
    // The button lives in the group box titled Session du bureau, the same box that holds the
    // autostart button of the next test.
    QCOMPARE(qobject_cast<QGroupBox*>(button->parentWidget())->title(), "Session du bureau");

    // Two PATH values in turn: one under which no shellvlx is found, giving the not-found message,
    // and the command's own directory, giving the success message naming the four file managers.
    const struct {
      std::string path;
      QString text;
    } cases[] = {
        {dir.file("vide"), QString::fromUtf8("La commande shellvlx est introuvable (ni à côté du programme ni dans PATH).")},
        {command.substr(0, command.rfind('/')),
         QString::fromUtf8("« Envoyer par e-mail » est proposé sur les fichiers dans Nautilus, Thunar, Nemo et Dolphin.")},
    };
    for (const auto& c : cases) {
      // PATH is set for this iteration only, and recordNextBox captures the message box the click
      // opens so its text can be compared without a user.
      testing::ScopedVariable path("PATH", c.path);
      testing::SeenBox seen;
      testing::recordNextBox(seen);
      button->click();
      QCOMPARE(seen.text, c.text);
    }
    // These files come from the second, successful case: Thunar's uca.xml must hold the full
    // command path in single quotes followed by %F, and a Nautilus script named after the action
    // must exist.
    const auto uca = platform::readFile(dir.file("config/Thunar/uca.xml"));
    QVERIFY(uca && uca->find("<command>'" + command + "' %F</command>") != std::string::npos);
    QVERIFY(platform::fileExists(dir.file("data/nautilus/scripts/Envoyer par e-mail")));
  }

  // On Linux the program starts with the desktop session: the button says so and writes or
  // removes the autostart entry.
  void startsWithTheDesktopSession() {
    testing::TempDir dir;
    testing::ScopedVariable xdg("XDG_CONFIG_HOME", dir.file("config"));
    const std::string entry = dir.file("config/autostart/plumeroc.desktop");
    config::Configuration configuration;
    // No autostart entry exists in the new temporary directory, so the setting is out of step;
    // showing the window must bring it back to false.
    configuration.settings.startWithSession = true;  // the entry has gone behind the program's back
    ui::SettingsWindow window(configuration, filesIn(dir), "jean", {});
    window.show();
    QVERIFY(!configuration.settings.startWithSession);
    auto* button = window.findChild<QPushButton*>("startWithSession");
    QVERIFY(button);
    QCOMPARE(button->text(), QString::fromUtf8("Démarrer avec la session"));
    QVERIFY(!button->toolTip().isEmpty());
    QCOMPARE(qobject_cast<QGroupBox*>(button->parentWidget())->title(), "Session du bureau");
    // Every group box title and push button text is checked; other widget kinds give an empty
    // string, so nothing offered here names Windows.
    for (QWidget* w : window.findChildren<QWidget*>()) {
      const auto* box = qobject_cast<QGroupBox*>(w);
      const auto* pushed = qobject_cast<QPushButton*>(w);
      QVERIFY(!(box ? box->title() : pushed ? pushed->text() : QString()).contains("Windows"));
    }

    // The first click writes the autostart entry and turns both the setting and the caption over.
    button->click();
    QVERIFY(configuration.settings.startWithSession);
    QCOMPARE(button->text(), QString::fromUtf8("Ne pas démarrer avec la session"));
    const auto written = platform::readFile(entry);
    QVERIFY(written);
    // The newlines on both sides make this match a whole Exec line: the test executable's path in
    // double quotes, then the argument reduce.
    const std::string exec = "\nExec=\"" + QCoreApplication::applicationFilePath().toStdString() + "\" reduce\n";
    QVERIFY(written->find(exec) != std::string::npos);

    // The second click undoes the first: setting off, caption back, file removed.
    button->click();
    QVERIFY(!configuration.settings.startWithSession);
    QCOMPARE(button->text(), QString::fromUtf8("Démarrer avec la session"));
    QVERIFY(!platform::fileExists(entry));
  }

  // Drives the add-account dialog through one refused and one accepted entry, then checks the live
  // configuration, the list, the worker stops and the saved file.
  void refusesADuplicateAccountAndAddsANewOne() {
    testing::TempDir dir;
    const auto files = filesIn(dir);
    writeFixture(files);
    config::Configuration configuration;
    config::loadConfiguration(files, configuration);
    int workerStops = 0;
    // Only stopWorkers is given; it counts its calls, and the test expects exactly two from the
    // dialog session below.
    ui::SettingsWindow window(configuration, files, "jean", {.stopWorkers = [&] { ++workerStops; }});
    window.show();

    testing::SeenBox refusal;
    QString serverAfterAdd;
    // The callback drives the modal dialog that the click on addAccount below opens; the checks
    // after that click run once the callback has closed it.
    testing::onNextModal([&](QWidget* dialog) {
      auto* server = dialog->findChild<QComboBox*>("accountServer");
      auto* user = dialog->findChild<QLineEdit*>("accountUser");
      auto* apply = dialog->findChild<QPushButton*>("accountApply");
      // The same server and user in other letter case is the same account.
      server->setEditText("POP.Exemple.FR");
      user->setText("JEAN");
      // The refusal box raised by the first apply is captured instead of waiting for a user.
      testing::recordNextBox(refusal, dialog);
      QTest::mouseClick(apply, Qt::LeftButton);
      // A different user on the same server is a new account; a password is filled in before the
      // second apply.
      user->setText("marie");
      dialog->findChild<QLineEdit*>("accountPassword")->setText("x");
      QTest::mouseClick(apply, Qt::LeftButton);
      // Read after the accepted apply, when the server box has gone back to its prompt.
      serverAfterAdd = server->currentText();
      dialog->close();
    });
    QTest::mouseClick(window.findChild<QPushButton*>("addAccount"), Qt::LeftButton);

    QVERIFY(refusal.seen);
    QCOMPARE(refusal.caption, "Attention");
    QCOMPARE(refusal.text, QString::fromUtf8("Item déjà existant !"));
    QCOMPARE(refusal.icon, QMessageBox::Critical);
    QCOMPARE(configuration.accounts.size(), std::size_t{2});
    // The server is stored as typed, in mixed case; only the duplicate comparison ignores case.
    QCOMPARE(configuration.accounts[1].server, std::string("POP.Exemple.FR"));
    QCOMPARE(configuration.accounts[1].user, std::string("marie"));
    QCOMPARE(serverAfterAdd, "Choisissez votre serveur");  // ready for the next account
    QCOMPARE(workerStops, 2);
    QCOMPARE(window.findChild<QTreeWidget*>("accountList")->topLevelItemCount(), 2);

    // Closing the window saves: the added account asks for a rebuild and confpop3.ini now holds
    // both accounts.
    window.close();
    QVERIFY(window.rebuildNeeded());
    QCOMPARE(config::loadAccounts(files.path("confpop3.ini"), files.keys.accounts).size(), std::size_t{2});
  }

  // Opens the add-folder dialog once per case, each time with the tab name Factures, and checks
  // the refusal text or that no box appeared.
  void folderDialogAppliesTheFolderRules() {
    testing::TempDir dir;
    const auto files = filesIn(dir);
    writeFixture(files);
    config::Configuration configuration;
    config::loadConfiguration(files, configuration);
    ui::SettingsWindow window(configuration, files, "jean", {});
    window.show();
    auto* list = window.findChild<QTreeWidget*>("folderList");
    // In the third case pop.exemple.fr with user jean gives popRexempleRfrjean, each dot written
    // as R and the user appended; the last case is stored with its spaces as underscores.
    const struct {
      const char* dirName;
      const char* refusal;  // nullptr: added
      const char* kept;     // the directory name as stored
    } cases[] = {
        {"", "Impossible d'ajouter, veuillez donner un nom au dossier !", nullptr},
        {"favoris", "Impossible d'ajouter, le dossier existe déjà !", nullptr},
        // The folder of the account pop.exemple.fr / jean.
        {"popRexempleRfrjean", "Impossible d'ajouter, le dossier existe déjà !", nullptr},
        {"Mes factures 2026", nullptr, "Mes_factures_2026"},
    };
    for (const auto& c : cases) {
      testing::SeenBox refusal;
      testing::onNextModal([&](QWidget* dialog) {
        dialog->findChild<QLineEdit*>("folderTabName")->setText("Factures");
        dialog->findChild<QLineEdit*>("folderDirName")->setText(QString::fromUtf8(c.dirName));
        // Boxes are captured only for the cases that expect one; for the accepted case refusal
        // stays unseen.
        if (c.refusal) testing::recordNextBox(refusal, dialog);
        QTest::mouseClick(dialog->findChild<QPushButton*>("folderApply"), Qt::LeftButton);
        // A refusal leaves the dialog open, and closing it here lets the click on addFolder
        // return.
        if (dialog->isVisible()) dialog->close();
      });
      QTest::mouseClick(window.findChild<QPushButton*>("addFolder"), Qt::LeftButton);
      if (c.refusal) {
        QCOMPARE(refusal.text, QString::fromUtf8(c.refusal));
        QCOMPARE(refusal.caption, "Attention");
      } else {
        QVERIFY(!refusal.seen);
      }
    }
    // Of the four cases only the last adds a folder.
    QCOMPARE(configuration.folders.size(), std::size_t{1});
    QCOMPARE(configuration.folders[0].dirName, std::string("Mes_factures_2026"));
    QCOMPARE(list->topLevelItemCount(), 1);
    window.close();
    QVERIFY(window.rebuildNeeded());
  }

  // "Connectivité": the system's connections with the stored one chosen, the three options, the
  // user name and the password, which conf.ini keeps scrambled.
  void theConnectivityPageChoosesTheConnectionAndKeepsItsPasswordScrambled() {
    testing::TempDir dir;
    const auto files = filesIn(dir);
    writeFixture(files);
    // conf.ini is overwritten with only RASC=1, which the page shows as row 1, Modem 56k,
    // selected.
    testing::writeBytes(files.path("conf.ini"), "[PLUS]\r\nRASC=1\r\n");
    config::Configuration configuration;
    config::loadConfiguration(files, configuration);
    // Only dialUpConnections is given, returning three names, the last with the byte 0xE9, which
    // the list shows as Café.
    ui::SettingsWindow window(configuration, files, "jean",
                              {.stopWorkers = {}, .accountsChanged = {}, .informationTabChanged = {},
                               .saveConfiguration = {}, .openRepair = {},
                               .dialUpConnections = [] { return std::vector<std::string>{"Box", "Modem 56k", "Caf\xE9"}; }});
    window.show();
    // Switches to the Connectivité page by its text so its widgets are laid out before the
    // screenshot.
    for (int i = 0; i < window.pageList()->count(); ++i)
      if (window.pageList()->item(i)->text() == QString::fromUtf8("Connectivité")) window.selectPage(i);
    auto* list = window.findChild<QListWidget*>("dialUpConnections");
    QVERIFY(list);
    QCOMPARE(list->count(), 3);
    QCOMPARE(list->item(2)->text(), QString::fromUtf8("Café"));
    QCOMPARE(list->currentRow(), 1);
    testing::saveShot(&window, "settings-connectivity-page");

    // Row 2 is what the reload reads back as dialUpConnection 2.
    list->setCurrentRow(2);
    // None of the three options is set in conf.ini, so one click each turns it on, as the reload
    // checks.
    for (const char* caption : {"Désactiver les opérations automatiques quand hors-ligne",
                                "Connecter l'ordinateur pour les vérifications uniquement",
                                "Débloquer le thread des vérifications automatiques"}) {
      auto* box = findByText<QCheckBox>(&window, QString::fromUtf8(caption));
      QVERIFY2(box, caption);
      box->click();
    }
    auto* user = window.findChild<QLineEdit*>("dialUpUser");
    auto* password = window.findChild<QLineEdit*>("dialUpPassword");
    QVERIFY(user && password);
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    user->setText("jean");
    password->setText(QString::fromUtf8("s3crét"));
    // Closing, not the save button, writes conf.ini here, as saved() shows.
    window.close();
    QVERIFY(window.saved());

    const std::string conf = platform::readFile(files.path("conf.ini")).value_or("");
    // The password's plain text must not appear in conf.ini, yet the reload gives it back with é
    // as the byte 0xE9.
    QVERIFY(conf.find("s3cr") == std::string::npos);
    config::Configuration reloaded;
    config::loadConfiguration(files, reloaded);
    QCOMPARE(reloaded.settings.dialUpConnection, 2);
    QVERIFY(reloaded.settings.pauseAutomaticWhenOffline);
    QVERIFY(reloaded.settings.dialBeforeAutomatic);
    QVERIFY(reloaded.settings.unblockAutomaticCheck);
    QCOMPARE(reloaded.settings.dialUpUser, std::string("jean"));
    QCOMPARE(reloaded.settings.dialUpPassword, std::string("s3cr\xE9t"));
  }
};

// Creates the application object the widgets need and runs each private slot in declaration order.
QTEST_MAIN(SettingsWindowTest)
#include "settings_window_test.moc"
