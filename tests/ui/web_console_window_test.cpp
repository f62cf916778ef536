// "Gérer Plumeroc du monde entier !": opened from the main window's menu entry and tool button,
// switched on and off, answering a browser's request on the event loop that owns the core.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QSpinBox>
#include <QtTest>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "core_fixture.h"
#include "ui/plumeroc_application.h"
#include "ui/qt_text.h"
#include "ui/web_console_window.h"
#include "ui_test_support.h"

using namespace plumeroc;

namespace {

int freePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

// One request in clear, as a browser sends it; the whole answer.
std::string exchange(int port, const std::string& request) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string answer;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    ::send(fd, request.data(), request.size(), 0);
    char buffer[4096];
    for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return answer;
}

ui::WebConsoleWindow* consoleWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->objectName() == "webConsoleWindow") return static_cast<ui::WebConsoleWindow*>(widget);
  return nullptr;
}

}  // namespace

class WebConsoleWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void servesFromTheWindowOnTheEventLoop() {
    testing::CoreFixture f;
    f.startAndLoad();
    QAction* entry = nullptr;
    for (QAction* menu : f.window->menuBar()->actions())
      for (QAction* action : menu->menu()->actions())
        if (action->text() == ui::qs("&G\xE9rer Plumeroc du monde entier")) entry = action;
    QVERIFY(entry);
    entry->trigger();
    ui::WebConsoleWindow* window = consoleWindow();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), ui::qs("G\xE9rer Plumeroc du monde entier !"));
    // The tool button opens the same window.
    auto* tool = f.window->findChild<QAction*>("toolWebConsole");
    QVERIFY(tool);
    QCOMPARE(tool->text(), QString("EveryWhere"));
    window->hide();
    tool->trigger();
    QCOMPARE(consoleWindow(), window);
    QVERIFY(window->isVisible());

    // Without a login the server stays off, and says why.
    window->findChild<QSpinBox*>("port")->setValue(freePort());
    window->findChild<QCheckBox*>("plainHttp")->setChecked(true);
    window->serverBox()->click();
    QVERIFY(!window->serverBox()->isChecked());
    QVERIFY(window->requestLog()->item(0)->text().endsWith(
        ui::qs("Activation refus\xE9""e : le login et le mot de passe doivent \xEAtre remplis.")));

    window->findChild<QLineEdit*>("login")->setText("admin");
    window->findChild<QLineEdit*>("password")->setText(QString::fromUtf8("s\xC3\xA9same"));
    window->serverBox()->click();
    QVERIFY(window->serverBox()->isChecked());
    QCOMPARE(window->addressList()->item(window->addressList()->count() - 1)->text(), QString("127.0.0.1"));
    QVERIFY(window->fingerprintLabel()->text().isEmpty());  // plain HTTP: no certificate

    // The browser's request is answered by the core on this thread's event loop.
    const int port = window->console().settings().port;
    std::atomic<bool> done{false};
    std::string answer;
    std::thread browser([&] {
      // "admin:sésame" in UTF-8, as browsers send it.
      answer = exchange(port, "GET /agenda.ovt HTTP/1.1\r\nHost: x\r\nAuthorization: Basic YWRtaW46c8Opc2FtZQ==\r\n"
                              "Connection: close\r\n\r\n");
      done = true;
    });
    QTRY_VERIFY_WITH_TIMEOUT(done, 20000);
    browser.join();
    QVERIFY2(answer.starts_with("HTTP/1.1 200"), answer.c_str());
    QVERIFY(answer.find("Aucune note journali&egrave;re") != std::string::npos);
    QTRY_VERIFY(!window->requestLog()->findItems(ui::qs("Commande GET /agenda.ovt re\xE7u de 127.0.0.1"),
                                                  Qt::MatchContains).isEmpty());
    testing::saveShot(window, "web_console_window");

    window->serverBox()->click();
    QVERIFY(!window->console().running());
    QVERIFY(window->requestLog()->item(0)->text().endsWith(ui::qs("Fin de l'\xE9""coute.")));
    QVERIFY(ui::qs(f.core->log().lines().front()).endsWith(ui::qs("Webserver desactiv\xE9")));

    // HTTPS: the data folder's certificate, its fingerprint shown to be checked in the browser.
    window->findChild<QCheckBox*>("plainHttp")->setChecked(false);
    window->findChild<QSpinBox*>("port")->setValue(freePort());
    window->serverBox()->click();
    QVERIFY(window->serverBox()->isChecked());
    QVERIFY(window->fingerprintLabel()->text().contains(QRegularExpression("([0-9A-F]{2}:){31}[0-9A-F]{2}")));
    window->serverBox()->click();
  }
};

int main(int argc, char** argv) {
  ui::PlumerocApplication application(argc, argv);
  WebConsoleWindowTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "web_console_window_test.moc"
