// The main window shell: the close without a tray, the error box, the log menu and the pop-up.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QListWidget>
#include <QMenuBar>
#include <QtTest>
#include <atomic>
#include <stdexcept>
#include <thread>

#include "app/dial_up_manager.h"
#include "app/dial_up_texts.h"
#include "core_fixture.h"
#include "store/message_database.h"
#include "support/fake_dial_up.h"
#include "support/temp_dir.h"
#include "ui/list_images.h"
#include "ui/main_window.h"
#include "ui/plumeroc_application.h"
#include "ui/qt_main_thread.h"
#include "ui/startup_windows.h"
#include "ui/qt_text.h"
#include "ui_test_support.h"

using namespace plumeroc;

namespace {

// Returns the first entry, in any menu of the menu bar, whose text equals the given text exactly,
// trailing spaces included, or null when no entry matches.
QAction* menuEntry(QMainWindow& window, const QString& text) {
  for (QAction* menu : window.menuBar()->actions())
    for (QAction* entry : menu->menu()->actions())
      if (entry->text() == text) return entry;
  return nullptr;
}

// A machine that is online or not as the test says, counting how often it is asked.
class SwitchedOnline final : public platform::Connectivity {
 public:
  // Each call is counted, so a test can show that a tick which saw no change did not ask the
  // machine again.
  bool online() override {
    ++reads;
    return value;
  }
  // Starts offline, so the first connection tick shows the not-connected image and the connect
  // tool tip.
  bool value = false;
  int reads = 0;
};

// Compares the two icons by what they draw at 24 pixels, so an icon rebuilt from the same image
// still counts as equal.
bool sameImage(const QIcon& icon, ui::ToolImage image) {
  return icon.pixmap(24).toImage() == ui::toolIcon(image).pixmap(24).toImage();
}

// The window over a core on an empty data directory (a first start).
struct Fixture : testing::CoreFixture {
  // Uses start() and not startAndLoad(), so the window opens on an empty data directory, as on a
  // first start.
  Fixture() { start(); }
  app::ActivityLog& log() { return core->log(); }
  ui::MainWindow& win() { return *window; }
};

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // A worker thread's sync() blocks until the event loop has run the step, then returns true; the
  // step must run on the test's own thread.
  void workerStepsRunOnTheEventLoop() {
    ui::QtMainThread mainThread;
    std::thread::id ranOn;
    std::atomic<bool> done{false};
    bool ran = false;
    std::thread worker([&] {
      ran = mainThread.sync([&] { ranOn = std::this_thread::get_id(); });
      done = true;
    });
    QTRY_VERIFY(done);  // the step waits for the event loop, which QTRY runs
    worker.join();
    QVERIFY(ran);
    QCOMPARE(ranOn, std::this_thread::get_id());

    // Once the loop has shut down, a worker is told at once instead of waiting for ever.
    mainThread.shutDown();
    // Set to true so that the check below can pass only if sync() itself returned false after
    // shutDown().
    bool late = true;
    std::thread lateWorker([&] { late = mainThread.sync([] {}); });
    lateWorker.join();
    QVERIFY(!late);
  }

  void closingMinimisesWithoutATrayAndSavesTheDatabase() {
    QVERIFY(!ui::TrayIcon::available());  // the offscreen platform has no tray
    testing::CoreFixture f;
    f.prepareStore();
    f.startAndLoad();
    f.window->show();
    // The database file is removed first, so finding it again proves the refused close wrote it.
    platform::removeFile(f.data("database.OVT"));
    // close() reports false: the close is refused and the window is minimised instead.
    QVERIFY(f.window->close() == false);
    // The window is still there, minimised, so that the user can find it again.
    QVERIFY(f.window->isVisible());
    QVERIFY(f.window->isMinimized());
    QVERIFY(!f.window->inTray());
    // Every close writes the message identifiers: the one line read, the four added.
    store::MessageDatabase saved;
    QVERIFY(saved.loadFile(f.data("database.OVT")));
    QCOMPARE(saved.size(), std::size_t{5});
    // The close also writes the filtering file next to the database.
    QVERIFY(QFile::exists(QString::fromStdString(f.data("filtrage.ovt"))));
    f.window->restoreFromTray();
    QVERIFY(!f.window->isMinimized());
  }

  void anErrorReachingTheLoopShowsTheReportAndTheProgramGoesOn() {
    testing::SeenBox box;
    testing::recordNextBox(box);
    // The exception is thrown inside a timer call, so it reaches the event loop and not the test;
    // the recorded box captures caption, icon and text.
    QTimer::singleShot(0, [] { throw std::runtime_error("disque plein"); });
    QTRY_VERIFY(box.seen);
    QCOMPARE(box.caption, QString::fromUtf8("Erreur Trouvée !"));
    QCOMPARE(box.icon, QMessageBox::Information);
    QCOMPARE(box.text, QString::fromUtf8("Nom de l'erreur : disque plein\r\n"
                                         "1) Récupérer le plus d'informations possibles \r\n"
                                         "2) Contactez moi à l'adresse suivante en expliquant tout :\r\n"
                                         "support@plumeroc.org\r\n"
                                         "Merci"));
    // A later timer still firing shows the event loop kept running after the error.
    bool later = false;
    QTimer::singleShot(0, [&later] { later = true; });
    QTRY_VERIFY(later);
  }

  void theConnectionButtonShowsTheMachinesStateAndGoesTheOtherWay() {
    Fixture f;
    // The dial-up setting is changed before the manager is built from these same settings.
    f.core->config().configuration().settings.dialUpConnection = 1;
    testing::FakeDialUp network;
    SwitchedOnline machine;
    app::DialUpManager dialUp(f.log(), f.mainThread, network, f.core->config().configuration().settings);
    f.win().watchDialUp(dialUp, machine);
    QAction* button = f.win().findChild<QAction*>("toolConnection");
    QVERIFY(button);
    // The one connection action sits on both tool bars, with text and without.
    for (const bool withText : {true, false}) QVERIFY(f.win().toolBar(withText)->actions().contains(button));

    f.win().connectionTick();
    QVERIFY(!f.win().connectedIndicator());
    QVERIFY(sameImage(button->icon(), ui::ToolImage::NotConnected));
    QCOMPARE(button->toolTip(), ui::qs(app::texts::kMenuConnect));
    // While the machine is offline, the button dials; the fake network records one dial, named
    // "Modem".
    button->trigger();
    QCOMPARE(network.dials.size(), 1u);
    QCOMPARE(network.dials[0].name, "Modem");

    // The dial comes up: the moved dial-up state has the machine read again at the next tick.
    machine.value = true;
    // QTRY runs the event loop until the manager has recorded the connected outcome; only then
    // does the tick read the machine, which now answers online.
    network.report(platform::kDialConnected, {});
    QTRY_VERIFY(dialUp.outcome() == app::DialUpManager::Outcome::Connected);
    f.win().connectionTick();
    QVERIFY(f.win().connectedIndicator());
    QVERIFY(sameImage(button->icon(), ui::ToolImage::Connected));
    QCOMPARE(button->toolTip(), ui::qs(app::texts::kMenuDisconnect));
    // Nothing moved: the next ticks do not ask the machine.
    const int reads = machine.reads;
    f.win().connectionTick();
    QCOMPARE(machine.reads, reads);

    // With "Modem" listed as active and the state shown as connected, the button now hangs up that
    // connection instead of dialing.
    network.active = {"Modem"};
    button->trigger();
    QCOMPARE(network.hangUps, std::vector<std::string>{"Modem"});
  }

  void logMenuShowsLoadsAndCleansTheLog() {
    Fixture f;
    f.log().logAndShow("premier");
    f.log().logAndShow("second");
    // Newest first, the last one also in the status bar.
    QVERIFY(f.win().logList()->item(0)->text().endsWith(" ----> second"));
    QVERIFY(f.win().logList()->item(1)->text().endsWith(" ----> premier"));
    QCOMPARE(f.win().statusLabel()->text(), "second");

    // The entry's text ends with a space, and menuEntry needs that exact text.
    QAction* viewTotal = menuEntry(f.win(), "Voir le LOG TOTAL du logiciel ");
    QVERIFY(viewTotal);
    platform::removeFile(f.dir.file("LOG.OVT"));  // made at start-up, gone since
    viewTotal->trigger();  // no LOG.OVT: nothing happens
    QVERIFY(!f.win().attention().isVisible());

    // The file holds single-byte accented letters and CR LF line ends; the window shows them as
    // the two lines "ligne été" and "autre".
    testing::writeBytes(f.dir.file("LOG.OVT"), "ligne \xE9t\xE9\r\nautre\r\n");
    viewTotal->trigger();
    QVERIFY(f.win().attention().isVisible());
    QCOMPARE(f.win().attention().list()->count(), 2);
    QCOMPARE(f.win().attention().list()->item(0)->text(), QString::fromUtf8("ligne été"));

    testing::SeenBox box;
    testing::recordNextBox(box);
    // Cleaning empties the attention list, deletes LOG.OVT and confirms with a message box.
    menuEntry(f.win(), "Nettoyer le log")->trigger();
    QCOMPARE(box.text, QString::fromUtf8("Log supprimé"));
    QCOMPARE(f.win().attention().list()->count(), 0);
    QVERIFY(!QFile::exists(QString::fromStdString(f.dir.file("LOG.OVT"))));
  }

  void popupAnnouncesScrollsAndCloses() {
    Fixture f;
    f.core->config().configuration().settings.announceByPopup = true;
    f.core->config().configuration().settings.waitForPresence = true;
    // The first case has no server text, so its line has no filtered-servers clause; the second
    // names "pop.exemple.fr" and gets that clause.
    const struct {
      ui::NewMailFacts facts;
      const char* line;
    } cases[] = {
        {{2, "Anne, Paul", "Bonjour, Devis", ""},
         "                  Vous avez 2 nouveau(x) message(s) , Les personnes suivantes vous ont écrit : Anne, Paul"
         " , avec les sujets : Bonjour, Devis"},
        {{1, "Anne", "Salut", "pop.exemple.fr"},
         "                  Vous avez 1 nouveau(x) message(s) , Les personnes suivantes vous ont écrit : Anne"
         " , avec les sujets : Salut ,les messages des serveurs suivants ont été filtrés : pop.exemple.fr"},
    };
    // Each announcement replaces the scrolling line, so the label checked below shows the last
    // case, 1 message.
    for (const auto& c : cases) {
      f.win().announceNewMail(c.facts);
      QCOMPARE(f.win().popup().scrollingLine(), QString::fromUtf8(c.line));
    }
    ui::PopupWindow& popup = f.win().popup();
    QVERIFY(popup.isVisible());
    QVERIFY(popup.sliding());
    // The label shows only the count; names, subjects and servers are only in the scrolling line.
    QCOMPARE(popup.findChild<QLabel*>("popupText")->text(), "Vous avez 1 nouveau(x) message(s)");
    const int startX = popup.x();
    QTRY_VERIFY(popup.x() > startX + 5);  // it slides in
    // The line starts with a run of spaces that shortens as it scrolls, so 17 spaces followed by
    // "V" shows it has moved.
    QTRY_VERIFY(popup.scrollingLine().startsWith(QString(17, ' ') + "V"));  // and the line scrolls

    // A click on the close image closes it and brings the main window forward.
    QTest::mouseClick(popup.findChild<QLabel*>("popupClose"), Qt::LeftButton);
    QVERIFY(!popup.isVisible());
    // Closing puts the pop-up back at its rest position, so the next announcement slides in from
    // the same place.
    QCOMPARE(popup.x(), ui::PopupWindow::kRestX);
    QVERIFY(f.win().isVisible());
  }

  void bannerRunsAlongTheTopAndClosesOnClick() {
    Fixture f;
    f.core->config().configuration().settings.announceByBanner = true;
    f.win().announceNewMail({3, "Anne", "Salut", ""});
    ui::BannerWindow& banner = f.win().banner();
    QVERIFY(banner.isVisible());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The banner is inset 10 pixels on each side and 8 from the top, 25 high: on a 1920-wide
    // screen that is x 10, width 1900.
    QCOMPARE(banner.geometry(), QRect(10, 8, screen.width() - 20, 25));
    QTest::mouseClick(&banner, Qt::LeftButton);
    QVERIFY(!banner.isVisible());
    QVERIFY(f.win().isVisible());
  }

  void welcomeWindowClosesOnlyThroughItsButton() {
    int started = 0;
    ui::WelcomeWindow welcome("jean", [&] { ++started; });
    welcome.show();
    // Neither close() nor reject() hides the window; only the start button does, and it calls the
    // start step once.
    welcome.close();
    welcome.reject();
    QVERIFY(welcome.isVisible());
    QCOMPARE(welcome.findChild<QGroupBox*>()->title(), QString::fromUtf8("Création d'un nouveau compte pour jean"));
    QTest::mouseClick(welcome.findChild<QPushButton*>("welcomeStart"), Qt::LeftButton);
    QVERIFY(!welcome.isVisible());
    QCOMPARE(started, 1);
    // The start button was used, not the expert choice, so expertChosen() stays false.
    QVERIFY(!welcome.expertChosen());
  }

  void startupPasswordIsCheckedExactly() {
    const struct {
      const char* typed;
      bool accepted;
    } cases[] = {{"s\xE9same", true}, {"S\xE9same", false}, {"", false}};
    for (const auto& c : cases) {
      testing::SeenBox refusal;
      // Runs on the dialog that checkStartupPassword opens; its field must start empty whatever
      // the previous case typed.
      testing::onNextModal([&](QWidget* window) {
        auto* field = window->findChild<QLineEdit*>("startupPassword");
        QCOMPARE(field->text(), QString());
        field->setText(ui::qs(c.typed));
        // The refusal box is recorded only for wrong passwords, watched on the password dialog.
        if (!c.accepted) testing::recordNextBox(refusal, window);
        QTest::keyClick(field, Qt::Key_Return);  // Enter confirms
      });
      QCOMPARE(ui::checkStartupPassword("jean", "s\xE9same", nullptr), c.accepted);
      QCOMPARE(refusal.seen, !c.accepted);
      if (!c.accepted) {
        QCOMPARE(refusal.caption, "Password");
        QCOMPARE(refusal.text, QString::fromUtf8("Mot de passe rejeté !"));
        QCOMPARE(refusal.icon, QMessageBox::Warning);
      }
    }
  }
};

int main(int argc, char** argv) {
  // The application object is built before the test object, so every test slot runs with it in
  // place.
  ui::PlumerocApplication application(argc, argv);
  MainWindowTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "main_window_test.moc"
