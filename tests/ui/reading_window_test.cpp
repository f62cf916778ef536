// The reading window on the offscreen platform: a stored message shown in the web view (checked in
// the page itself), its attachments, the protected-message dialog, the read notification and the
// remote content bar.
#include <QAction>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QtTest>

#include "platform/file_io.h"
#include "reading/reading_opener.h"
#include "reading/reading_fixture.h"
#include "store/component_files.h"
#include "ui/message_view.h"
#include "ui/qt_main_thread.h"
#include "ui/qt_text.h"
#include "ui/reading_window.h"
#include "ui/rule_wizard.h"
#include "ui_test_support.h"

using namespace plumeroc;
using reading::testing::ReadingStore;
using reading::testing::StoredSample;

namespace {

std::string pngBytes(int size) {
  // A red square of the given side, encoded as PNG in memory; the side is later read back through
  // the image's naturalWidth.
  QImage image(size, size, QImage::Format_RGB32);
  image.fill(Qt::red);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes.toStdString();
}

// The one reading window on the screen.
ui::ReadingWindow* readingWindow() {
  // Only visible windows count, so a closed window drops out even before it is deleted.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* window = dynamic_cast<ui::ReadingWindow*>(w); window && window->isVisible()) return window;
  return nullptr;
}

// Runs a script in the program's world of the page and waits for its result.
QVariant evaluate(QWebEnginePage* page, const QString& script) {
  QVariant result;
  bool done = false;
  // ApplicationWorld keeps these scripts apart from the page's own scripts.
  page->runJavaScript(script, QWebEngineScript::ApplicationWorld, [&](const QVariant& v) {
    result = v;
    done = true;
  });
  // runJavaScript answers asynchronously; qWaitFor spins the event loop up to 10 s. On timeout an
  // empty QVariant comes back, which reads as empty, 0 or false, so QTRY callers simply try again.
  if (!QTest::qWaitFor([&] { return done; }, 10000)) return {};
  return result;
}

// A web server on loopback that answers every request with one document, and counts them.
class WebServer {
 public:
  WebServer(QByteArray type, QByteArray body) : type_(std::move(type)), body_(std::move(body)) {
    // Listening without a port takes any free port, which url() reads back.
    server_.listen(QHostAddress::LocalHost);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) {
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
          // A request is answered only when the chunk just read contains the end of its headers;
          // each answer counts as one request.
          if (!socket->readAll().contains("\r\n\r\n")) return;
          ++requests;
          // Every request gets the same body with its Content-Length, then the connection is
          // closed.
          socket->write("HTTP/1.1 200 OK\r\nContent-Type: " + type_ + "\r\nConnection: close\r\nContent-Length: " +
                        QByteArray::number(body_.size()) + "\r\n\r\n" + body_);
          socket->disconnectFromHost();
        });
      }
    });
  }
  QString url(const QString& name) const {
    return QStringLiteral("http://127.0.0.1:%1/%2").arg(server_.serverPort()).arg(name);
  }
  int requests = 0;

 private:
  QTcpServer server_;
  QByteArray type_, body_;
};

struct Opened {
  // Declared before store, which is built with its address, so it exists first.
  ui::QtMainThread mainThread;
  ReadingStore store;
  reading::testing::RecordingOutbox outbox;
  std::unique_ptr<reading::ReadingServices> services;

  // notifications is passed to the store; the first test turns it on to get a read notification.
  explicit Opened(bool notifications = false) : store(true, notifications, &mainThread) {}
  // Read only when services are first made, so it must be set before the first open().
  bool htmlOpen = false;  // "Dans la lecture -> respecter totalement HTML"
  reading::OpenOutcome open(const std::string& base) {
    // The first open() starts the store, applies htmlOpen and builds the services; later opens
    // reuse them.
    if (!services) {
      store.start();
      store.app->config().configuration().settings.fullHtmlInReading = htmlOpen;
      services = std::make_unique<reading::ReadingServices>(
          reading::ReadingServices{*store.app, store.ui, nullptr, nullptr, &outbox, {}, {}});
    }
    // Each call reopens the stored message through the real reading window factory.
    return reading::openStoredMessage(*services, base, ui::readingWindowFactory());
  }
};

}  // namespace

class ReadingWindowTest : public QObject {
  Q_OBJECT

 public:
  // QTEST_MAIN calls initMain before it creates the application, so the message views are prepared
  // first.
  static void initMain() { ui::prepareMessageViews(); }

 private slots:
  void showsTheMessageAndItsAttachmentsThenCleansUp() {
    Opened o(true);
    StoredSample sample;
    // No declaration and bytes that are not UTF-8: the view reads them as cp1252.
    // The page's own scripts never run.
    sample.body =
        "<html><body><p id=\"texte\">Caf\xE9 cr\xE8me</p><img id=\"logo\" src=\"cid:logo@x\">"
        "<script>document.getElementById('texte').textContent = 'script';</script></body></html>";
    // The logo attachment is 2 px wide and the body refers to it by cid:logo@x; naturalWidth 2
    // proves it came from there.
    sample.attachments = {{"logo.png", pngBytes(2)}, {"notes.txt", "ok"}};
    const std::string b = o.store.store("m", sample);
    QCOMPARE(o.open(b), reading::OpenOutcome::Opened);
    ui::ReadingWindow* w = readingWindow();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("Lecture d'un message"));
    QCOMPARE(w->fieldText(0), QStringLiteral("Alice Martin <alice@example.org>"));
    QCOMPARE(w->fieldText(1), QStringLiteral("09/12/2026 14:05:09"));
    QCOMPARE(w->fieldText(3), QStringLiteral("Bonjour"));

    QTRY_COMPARE_WITH_TIMEOUT(w->attachmentList()->count(), 2, 20000);
    // Attachments are written into the TE8P folder beside the message while the window is open.
    QVERIFY(platform::fileExists(b + "TE8P/notes.txt"));
    // The accented text proves the cp1252 reading, and since it is not "script" the page's script
    // did not run.
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(w->page(), "document.getElementById('texte').textContent").toString(),
                              QStringLiteral("Caf\u00e9 cr\u00e8me"), 20000);
    // The inline image comes from the attachment beside the body.
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(w->page(), "document.getElementById('logo').naturalWidth").toInt(), 2, 20000);
    // The first opening of a customer-service message queued its read notification.
    QCOMPARE(o.outbox.queued.size(), std::size_t{1});
    // The catalog marks the message's notification as Sent once it has been queued.
    QVERIFY(o.store.app->storedMail().catalog().find(store::containerPath(b))->notification ==
            store::NotificationState::Sent);
    // The rule wizard is handed this message's subject and sender.
    w->findChild<QAction*>("ruleWizard")->trigger();
    auto* wizard = w->findChild<ui::RuleWizard*>();
    QVERIFY(wizard);
    QCOMPARE(wizard->findChild<QWidget*>("ruleWizardTitles")->findChild<QListWidget*>()->item(0)->text(), "Bonjour");
    QCOMPARE(wizard->findChild<QWidget*>("ruleWizardSenders")->findChild<QListWidget*>()->item(0)->text(),
             "Alice Martin <alice@example.org>");
    wizard->close();

    w->close();
    QTRY_VERIFY(!readingWindow());
    // Closing removes the extracted folder, the .html and the .mail component, keeps the .pvlx
    // container, and empties the list of reading windows.
    QVERIFY(!platform::directoryExists(b + "TE8P"));
    QVERIFY(!platform::fileExists(b + ".html"));
    QVERIFY(!store::findComponentFile(b, ".mail"));
    QVERIFY(platform::fileExists(b + ".pvlx"));
    QVERIFY(o.store.app->windows().reading.empty());
  }

  void aProtectedMessageAsksForItsPassword() {
    Opened o;
    StoredSample sample;
    // The stored password holds the byte \xE9, while the password typed below is the Unicode "é",
    // so both spellings must match.
    sample.password = "s\xE9same";
    const std::string b = o.store.store("m", sample);

    // Closing the dialog refuses.
    testing::onNextModal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
    QCOMPARE(o.open(b), reading::OpenOutcome::NotShown);
    QVERIFY(!readingWindow());

    QString login;
    testing::onNextModal([&login](QWidget* modal) {
      QCOMPARE(modal->windowTitle(), QStringLiteral("Mail prot\u00e9g\u00e9 par mot de passe :"));
      // The first line edit shows the message's base path as the login.
      login = modal->findChildren<QLineEdit*>().front()->text();
      modal->findChild<QLineEdit*>("messagePassword")->setText(QStringLiteral("s\u00e9same"));
      // "justRead" opens the message without keeping the password, so knownPasswords stays empty.
      modal->findChild<QPushButton*>("justRead")->click();
    });
    QCOMPARE(o.open(b), reading::OpenOutcome::Opened);
    QCOMPARE(login, ui::qs(b));
    QVERIFY(o.store.app->config().configuration().knownPasswords.empty());
    ui::ReadingWindow* w = readingWindow();
    QVERIFY(w);
    // Extraction is allowed to finish before the window closes.
    QTRY_VERIFY_WITH_TIMEOUT(w->session().extractionFinished(), 20000);
    w->close();
    QTRY_VERIFY(!readingWindow());
  }

  void remoteImagesWaitUntilAllowed() {
    Opened o;
    WebServer server("image/png", QByteArray::fromStdString(pngBytes(3)));
    StoredSample sample;
    sample.body = "<p>Publicit\xE9</p><img id=\"distant\" src=\"" + server.url("distant.png").toStdString() + "\">";
    const std::string b = o.store.store("m", sample);
    QCOMPARE(o.open(b), reading::OpenOutcome::Opened);
    ui::ReadingWindow* w = readingWindow();
    QVERIFY(w);
    QTRY_VERIFY_WITH_TIMEOUT(w->remoteBarShown(), 20000);
    // No request is made while the remote content bar is shown.
    QCOMPARE(server.requests, 0);
    // At the window's least width the bar's text shows whole, beside its button.
    auto* bar = w->findChild<QFrame*>("remoteContentBar");
    // At the minimum width, a wrapping label must fit its text's height in its own height, and a
    // non-wrapping one its hint's width in its own width; the allow button must lie inside the
    // bar.
    w->resize(w->minimumWidth(), w->height());
    QTRY_COMPARE(w->width(), w->minimumWidth());
    QCoreApplication::processEvents();
    const QLabel* text = bar->findChild<QLabel*>();
    const bool whole = text->wordWrap() ? text->heightForWidth(text->width()) <= text->height()
                                        : text->sizeHint().width() <= text->width();
    QVERIFY2(whole, qPrintable(text->text()));
    QVERIFY(bar->rect().contains(w->findChild<QPushButton*>("allowRemoteContent")->geometry()));
    // naturalWidth 0 means the remote image has not been loaded.
    QCOMPARE(evaluate(w->page(), "document.getElementById('distant').naturalWidth").toInt(), 0);

    w->findChild<QPushButton*>("allowRemoteContent")->click();
    // Allowing the content makes the view fetch the image: 3 px wide, and the bar goes away.
    QTRY_VERIFY_WITH_TIMEOUT(server.requests >= 1, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(w->page(), "document.getElementById('distant').naturalWidth").toInt(), 3,
                              20000);
    QVERIFY(!w->remoteBarShown());
    w->close();
    QTRY_VERIFY(!readingWindow());
  }

  void aBodyAboveTwoMegabytesShows() {
    Opened o;
    StoredSample sample;
    // A 3 MiB body of 'x' followed by a marker; reading the marker proves the page loaded past the
    // big part.
    sample.body = "<html><body><pre>" + std::string(3 * 1024 * 1024, 'x') + "</pre><p id=\"fin\">fin</p></body></html>";
    const std::string b = o.store.store("m", sample);
    QCOMPARE(o.open(b), reading::OpenOutcome::Opened);
    ui::ReadingWindow* w = readingWindow();
    QVERIFY(w);
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(w->page(), "document.getElementById('fin').textContent").toString(),
                              QStringLiteral("fin"), 30000);
    w->close();
    QTRY_VERIFY(!readingWindow());
  }

  void linksGoToTheDesktopNotIntoTheView() {
    Opened o;
    std::vector<QUrl> opened;
    // Links go to this recorder instead of the desktop; it is reset to a no-op at the end so that
    // no later call writes into this vector after it is gone.
    ui::setDesktopOpener([&](const QUrl& url) { opened.push_back(url); });
    StoredSample sample;
    sample.body = "<a id=\"lien\" href=\"https://example.org/page\">lien</a>";
    const std::string b = o.store.store("m", sample);
    QCOMPARE(o.open(b), reading::OpenOutcome::Opened);
    ui::ReadingWindow* w = readingWindow();
    QVERIFY(w);
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(w->page(), "document.getElementById('lien') !== null").toBool(), true, 20000);
    const QUrl pageUrl = w->page()->url();
    evaluate(w->page(), "document.getElementById('lien').click()");
    QTRY_COMPARE_WITH_TIMEOUT(opened.size(), std::size_t{1}, 10000);
    QCOMPARE(opened.front(), QUrl("https://example.org/page"));
    // The view stays on the message's own page.
    QCOMPARE(w->page()->url(), pageUrl);
    ui::setDesktopOpener([](const QUrl&) {});
    w->close();
    QTRY_VERIFY(!readingWindow());
  }

  void withFullHtmlALinkOpensInTheWindowUntilTheWayBack() {
    Opened o;
    // Set before open(), since the setting is applied only when the services are first made.
    o.htmlOpen = true;
    std::vector<QUrl> opened;
    ui::setDesktopOpener([&](const QUrl& url) { opened.push_back(url); });
    WebServer site("text/html", "<html><body><p id=\"ailleurs\">Ailleurs</p></body></html>");
    StoredSample sample;
    sample.body = "<a id=\"lien\" href=\"" + site.url("page.html").toStdString() + "\">lien</a>";
    const std::string b = o.store.store("m", sample);
    QCOMPARE(o.open(b), reading::OpenOutcome::Opened);
    ui::ReadingWindow* w = readingWindow();
    QVERIFY(w);
    QAction* back = w->backToMessageAction();
    QCOMPARE(back->toolTip(), QString::fromUtf8("Revenir au mail de départ !"));
    // The way-back action stays hidden until the view has left the message.
    QVERIFY(!back->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(w->page(), "document.getElementById('lien') !== null").toBool(), true, 20000);
    const QUrl pageUrl = w->page()->url();

    evaluate(w->page(), "document.getElementById('lien').click()");
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(w->page(), "document.getElementById('ailleurs') !== null").toBool(), true,
                              20000);
    // With full HTML the link opens inside the view and never reaches the desktop opener.
    QVERIFY(opened.empty());
    QVERIFY(back->isVisible());

    back->trigger();
    // Going back restores the message's own page and hides the action again.
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(w->page(), "document.getElementById('lien') !== null").toBool(), true, 20000);
    QCOMPARE(w->page()->url(), pageUrl);
    QVERIFY(!back->isVisible());
    ui::setDesktopOpener([](const QUrl&) {});
    w->close();
    QTRY_VERIFY(!readingWindow());
  }
};

// QTEST_MAIN also calls ReadingWindowTest::initMain before building the application.
QTEST_MAIN(ReadingWindowTest)
#include "reading_window_test.moc"
