// plumeroc-screenshots OUTPUT_DIR: starts the program as plumeroc does (on the program directory
// of $PLUMEROC_HOME), then shows in turn the main window, the settings window on its account
// page, the new-mail pop-up and the reading window on the stored message named by
// $PLUMEROC_SCREENSHOT_MESSAGE with the compose window answering it, and saves each as it
// appears on the screen.
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "app/application.h"
#include "config/scramble.h"
#include "platform/program_paths.h"
#include "reading/reading_opener.h"
#include "store/component_files.h"
#include "text/cp1252.h"
#include "compose/outbox_writer.h"
#include "ui/compose_window.h"
#include "ui/main_window.h"
#include "ui/program.h"
#include "ui/qt_main_thread.h"
#include "ui/reading_window.h"
#include "ui/settings_window.h"

namespace {

QString outputDir;
int failures = 0;

bool uniform(const QImage& image) {
  const QRgb first = image.pixel(0, 0);
  for (int y = 0; y < image.height(); y += 3)
    for (int x = 0; x < image.width(); x += 3)
      if (image.pixel(x, y) != first) return false;
  return true;
}

// The X screen shows a window some time after it is mapped: grab until two grabs agree and the
// picture is not blank, then save it and go on.
void grabWhenSettled(std::function<QRect()> area, const QString& name, std::function<void()> next) {
  auto previous = std::make_shared<QImage>();
  auto tries = std::make_shared<int>(0);
  auto* timer = new QTimer;
  timer->setInterval(150);
  QObject::connect(timer, &QTimer::timeout, [=] {
    const QRect r = area();
    const QImage image = QGuiApplication::primaryScreen()->grabWindow(0, r.x(), r.y(), r.width(), r.height()).toImage();
    const bool settled = !image.isNull() && image == *previous && !uniform(image);
    *previous = image;
    if (!settled && ++*tries < 60) return;
    timer->stop();
    timer->deleteLater();
    const QString path = outputDir + "/" + name;
    if (settled && image.save(path)) {
      std::printf("%s\n", path.toLocal8Bit().constData());
    } else {
      std::fprintf(stderr, "plumeroc-screenshots: %s did not appear\n", name.toLocal8Bit().constData());
      ++failures;
    }
    next();
  });
  timer->start();
}

// The boxes the application core would show; none is expected here.
class SilentUi final : public plumeroc::app::UiCallbacks {
 public:
  plumeroc::app::Answer ask(std::string_view, std::string_view, plumeroc::app::MessageIcon,
                            plumeroc::app::MessageButtons) override {
    return plumeroc::app::Answer::No;
  }
  void inform(std::string_view, std::string_view text, plumeroc::app::MessageIcon) override {
    std::fprintf(stderr, "plumeroc-screenshots: %s\n", plumeroc::text::cp1252ToUtf8(text).c_str());
  }
};

// The reply to the message of the reading window, with a line typed above the quoted message.
void composeWindow(plumeroc::ui::TForm14& reading) {
  reading.session().reply(false);
  auto* wait = new QTimer;
  wait->setInterval(50);
  QObject::connect(wait, &QTimer::timeout, [wait, &reading] {
    plumeroc::ui::TForm10* form = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* f = dynamic_cast<plumeroc::ui::TForm10*>(w); f && f->isVisible()) form = f;
    if (!form) return;
    wait->stop();
    wait->deleteLater();
    form->move(60, 40);
    form->resize(860, 640);
    QTextCursor cursor = form->visualEditor()->textCursor();
    cursor.movePosition(QTextCursor::Start);
    cursor.insertHtml(QString::fromUtf8("<p>Bonjour Claire,<br>C'est not\u00e9, je serai l\u00e0 jeudi.<br>Anne</p><br>"));
    if (const char* attachment = std::getenv("PLUMEROC_SCREENSHOT_ATTACHMENT"))
      form->ajouterpiece(plumeroc::text::utf8ToCp1252(attachment));
    grabWhenSettled([form] { return form->frameGeometry(); }, "compose-window.png", [form, &reading] {
      form->closeWithoutAsking();
      reading.close();
      QApplication::exit(failures);
    });
  });
  wait->start();
}

void readingWindow() {
  const char* message = std::getenv("PLUMEROC_SCREENSHOT_MESSAGE");
  if (!message || !*message) {
    QApplication::exit(failures);
    return;
  }
  // The application core and the reading services live until the end of the program.
  static plumeroc::ui::QtMainThread mainThread;
  static SilentUi silent;
  const plumeroc::platform::ProgramPaths paths = plumeroc::platform::currentProgramPaths();
  static plumeroc::app::Application core(paths, plumeroc::config::ScrambleKeys::forProgramDirectory(paths.programDir),
                                         mainThread, silent);
  core.create();
  core.show();
  static plumeroc::ui::ComposeServices composeServices{core, {}, {}, {}};
  static plumeroc::ui::ComposeWindows composeWindows(composeServices);
  static plumeroc::compose::OutboxWriter outbox;
  static plumeroc::reading::ReadingServices services{core, silent, &composeWindows, nullptr, &outbox, {}, {}};
  const std::string base = plumeroc::store::basePathOf(plumeroc::text::utf8ToCp1252(message));
  if (plumeroc::reading::openStoredMessage(services, base, plumeroc::ui::readingWindowFactory()) !=
      plumeroc::reading::OpenOutcome::Opened) {
    std::fputs("plumeroc-screenshots: the message did not open\n", stderr);
    QApplication::exit(++failures);
    return;
  }
  plumeroc::ui::TForm14* form = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* f = dynamic_cast<plumeroc::ui::TForm14*>(w); f && f->isVisible()) form = f;
  form->move(40, 30);
  form->resize(820, 660);
  // Once the attachments are listed and the page has asked for its remote image.
  auto* wait = new QTimer;
  wait->setInterval(50);
  QObject::connect(wait, &QTimer::timeout, [wait, form] {
    if (!form->session().extractionFinished() || !form->remoteBarShown()) return;
    wait->stop();
    wait->deleteLater();
    grabWhenSettled([form] { return form->frameGeometry(); }, "reading-window.png", [form] { composeWindow(*form); });
  });
  wait->start();
}

void popup(plumeroc::ui::TForm1& window) {
  plumeroc::ui::NewMailFacts facts;
  facts.count = 2;
  facts.senders = "Anne Martin, Paul Durand";
  facts.subjects = "R\xE9union de l'\xE9t\xE9, Devis";
  window.announceNewMail(facts);
  plumeroc::ui::PopupWindow& pop = window.popup();
  // Once it has slid all the way in.
  auto* wait = new QTimer;
  wait->setInterval(50);
  QObject::connect(wait, &QTimer::timeout, [wait, &pop] {
    if (pop.sliding()) return;
    wait->stop();
    wait->deleteLater();
    grabWhenSettled([&pop] { return pop.frameGeometry(); }, "popup.png", [] { readingWindow(); });
  });
  wait->start();
}

void settingsPage(plumeroc::ui::TForm1& window) {
  // The settings window is modal: it is taken from inside its own loop.
  auto* wait = new QTimer;
  wait->setInterval(50);
  QObject::connect(wait, &QTimer::timeout, [wait, &window] {
    auto* settings = dynamic_cast<plumeroc::ui::TForm2*>(QApplication::activeModalWidget());
    if (!settings || !settings->isVisible()) return;
    wait->stop();
    wait->deleteLater();
    settings->selectPage(1);
    grabWhenSettled([settings] { return settings->frameGeometry(); }, "settings-accounts.png", [settings, &window] {
      settings->done(0);
      QTimer::singleShot(0, &window, [&window] { popup(window); });
    });
  });
  wait->start();
  window.openSettings();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: plumeroc-screenshots OUTPUT_DIR\n", stderr);
    return 2;
  }
  outputDir = QString::fromLocal8Bit(argv[1]);
  int programArgc = 1;
  return plumeroc::ui::runPlumeroc(programArgc, argv, [](plumeroc::ui::TForm1& window) {
    window.move(20, 20);
    window.showNormal();
    window.raise();
    window.activateWindow();
    grabWhenSettled([&window] { return window.frameGeometry(); }, "main-window.png",
                    [&window] { QTimer::singleShot(0, &window, [&window] { settingsPage(window); }); });
  });
}
