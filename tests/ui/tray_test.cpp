// With a tray on the desktop, closing the main window hides it there and the tray menu brings
// it back. Runs under Xvfb with trayer (with_tray.sh).
#include <QMenu>
#include <QtTest>

#include "core_fixture.h"
#include "ui/main_window.h"
#include "ui/qt_text.h"

using namespace plumeroc;

class TrayTest : public QObject {
  Q_OBJECT

 private slots:
  void closingHidesToTheTrayAndTheMenuRestores() {
    QCOMPARE(QGuiApplication::platformName(), "xcb");
    // trayer may still be starting.
    QTRY_VERIFY_WITH_TIMEOUT(ui::TrayIcon::available(), 20000);
    testing::CoreFixture f;
    f.start();
    ui::MainWindow& window = *f.window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QVERIFY(!window.close());
    QVERIFY(!window.isVisible());
    QVERIFY(window.inTray());
    QCOMPARE(window.tray().state(), ui::TrayState::Idle);
    QVERIFY(window.tray().systemIcon()->isVisible());
    QCOMPARE(window.tray().hint(), "Plumeroc");

    const QStringList expected = {"&Configuration", "&Voir les nouveaux messages", "&Ecrire un message",
                                  QString::fromUtf8("&Télécharger les messages"), QString::fromUtf8("&Vérifier les messages"),
                                  QString::fromUtf8("&Bloquer la vérification Automatique"), "&Ouvrir Plumeroc",
                                  "&Fermer Plumeroc"};
    QStringList entries;
    for (QAction* a : window.tray().menu()->actions()) entries << a->text();
    QCOMPARE(entries, expected);

    window.tray().menu()->actions().at(6)->trigger();  // "&Ouvrir Plumeroc"
    QVERIFY(window.isVisible());
    QVERIFY(!window.inTray());
    QCOMPARE(window.tray().state(), ui::TrayState::Hidden);
  }
};

QTEST_MAIN(TrayTest)
#include "tray_test.moc"
