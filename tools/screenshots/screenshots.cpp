// plumeroc-screenshots OUTPUT_DIR: starts the program as plumeroc does (on the program directory
// of $PLUMEROC_HOME), then shows in turn the main window on an account tab and on the server
// listing, the settings window on its account page, the configuration wizard on its tasks, an
// import page and the notification page, the MIME import window with the message files of
// $PLUMEROC_SCREENSHOT_MAIL_DIR dropped on it, the new-mail pop-up and the reading window on the
// stored message named by $PLUMEROC_SCREENSHOT_MESSAGE with the compose window answering it, and
// saves each as it appears on the screen, at the size and place it opens with; a window that
// leaves the screen is reported and fails the run.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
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
#include "store/component_files.h"
#include "text/cp1252.h"
#include "ui/compose_window.h"
#include "ui/configuration_wizard.h"
#include "ui/main_window.h"
#include "ui/mime_import_window.h"
#include "ui/program.h"
#include "ui/reading_window.h"
#include "ui/qt_text.h"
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

// Every window shows whole on the screen, at the size it opens with.
void checkOnScreen(const QRect& r, const QString& name) {
  const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  if (available.contains(r)) return;
  std::fprintf(stderr, "plumeroc-screenshots: %s (%d,%d %dx%d) leaves the screen (%dx%d)\n",
               name.toLocal8Bit().constData(), r.x(), r.y(), r.width(), r.height(), available.width(),
               available.height());
  ++failures;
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
    checkOnScreen(r, name);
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

// The reply to the message of the reading window, with a line typed above the quoted message, a
// smiley and an attachment.
void composeWindow(plumeroc::ui::ReadingWindow& reading) {
  reading.session().reply(false);
  auto* wait = new QTimer;
  wait->setInterval(50);
  QObject::connect(wait, &QTimer::timeout, [wait, &reading] {
    plumeroc::ui::ComposeWindow* compose = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* f = dynamic_cast<plumeroc::ui::ComposeWindow*>(w); f && f->isVisible()) compose = f;
    if (!compose) return;
    wait->stop();
    wait->deleteLater();
    QTextCursor cursor = compose->visualEditor()->textCursor();
    cursor.movePosition(QTextCursor::Start);
    compose->visualEditor()->setTextCursor(cursor);
    cursor.insertHtml(QString::fromUtf8("<p>Bonjour Claire,<br>C'est not\u00e9, je serai l\u00e0 jeudi. "));
    compose->insertSmiley(0);
    compose->visualEditor()->textCursor().insertHtml(QStringLiteral("<br>Anne</p><br>"));
    if (const char* attachment = std::getenv("PLUMEROC_SCREENSHOT_ATTACHMENT"))
      compose->attachFile(plumeroc::text::utf8ToCp1252(attachment));
    grabWhenSettled([compose] { return compose->frameGeometry(); }, "compose-window.png", [compose, &reading] {
      compose->closeWithoutAsking();
      reading.close();
      QApplication::exit(failures);
    });
  });
  wait->start();
}

void readingWindow(plumeroc::ui::MainWindow& window) {
  const char* message = std::getenv("PLUMEROC_SCREENSHOT_MESSAGE");
  if (!message || !*message) {
    QApplication::exit(failures);
    return;
  }
  // As the lists open a row.
  window.messageWindows.openStored(plumeroc::store::basePathOf(plumeroc::text::utf8ToCp1252(message)));
  plumeroc::ui::ReadingWindow* reading = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* f = dynamic_cast<plumeroc::ui::ReadingWindow*>(w); f && f->isVisible()) reading = f;
  if (!reading) {
    std::fputs("plumeroc-screenshots: the message did not open\n", stderr);
    QApplication::exit(++failures);
    return;
  }
  // Once the attachments are listed and the page has asked for its remote image.
  auto* wait = new QTimer;
  wait->setInterval(50);
  QObject::connect(wait, &QTimer::timeout, [wait, reading] {
    if (!reading->session().extractionFinished() || !reading->remoteBarShown()) return;
    wait->stop();
    wait->deleteLater();
    grabWhenSettled([reading] { return reading->frameGeometry(); }, "reading-window.png",
                    [reading] { composeWindow(*reading); });
  });
  wait->start();
}

void showTab(plumeroc::ui::MainWindow& window, plumeroc::app::TabKind kind) {
  const auto& tabs = window.core().presentation().tabs();
  for (std::size_t i = 0; i < tabs.size(); ++i)
    if (tabs[i].kind == kind) {
      window.tabs()->setCurrentIndex(static_cast<int>(i));
      return;
    }
}

// The server listing as a check of the two accounts leaves it (the check itself needs servers).
void serverListing(plumeroc::ui::MainWindow& window) {
  using plumeroc::app::ListRow;
  window.core().presentation().tabs().serverListing().assign({
      ListRow{"", 0, {"pop.exemple.fr", "anne.martin", "Devis n\xB0 2026-114 : menuiserie", "Atelier Bois <contact@bois.fr>",
                      "10/12/2026 08:12:40", "1", "48213", "3"}},
      ListRow{"", 0, {"pop.exemple.fr", "anne.martin", "URGENT : r\xE9union d\xE9plac\xE9""e \xE0 14 h",
                      "Paul Durand <paul@exemple.fr>", "10/12/2026 09:30:02", "2", "5120", "1"}},
      ListRow{"", 4, {"pop.exemple.fr", "anne.martin", "Photos de l'\xE9t\xE9", "Marie <marie@exemple.fr>",
                      "10/12/2026 10:05:51", "3", "2483917", "5"}},
  });
  window.statusTick();
  showTab(window, plumeroc::app::TabKind::ServerListing);
}

void popup(plumeroc::ui::MainWindow& window) {
  plumeroc::ui::NewMailFacts facts;
  facts.count = 2;
  facts.senders = "Anne Martin, Paul Durand";
  facts.subjects = "R\xE9union de l'\xE9t\xE9, Devis";
  window.announceNewMail(facts);
  plumeroc::ui::PopupWindow& pop = window.popup();
  // Once it has slid all the way in.
  auto* wait = new QTimer;
  wait->setInterval(50);
  QObject::connect(wait, &QTimer::timeout, [wait, &pop, &window] {
    if (pop.sliding()) return;
    wait->stop();
    wait->deleteLater();
    grabWhenSettled([&pop] { return pop.frameGeometry(); }, "popup.png", [&window] { readingWindow(window); });
  });
  wait->start();
}

// Runs `then` with the modal window of type W once it is up.
template <class W>
void whenModal(std::function<void(W*)> then) {
  auto* wait = new QTimer;
  wait->setInterval(50);
  QObject::connect(wait, &QTimer::timeout, [wait, then] {
    auto* modal = dynamic_cast<W*>(QApplication::activeModalWidget());
    if (!modal || !modal->isVisible()) return;
    wait->stop();
    wait->deleteLater();
    then(modal);
  });
  wait->start();
}

// Runs `then` once no modal window is up any more.
void whenNoModal(std::function<void()> then) {
  auto* wait = new QTimer;
  wait->setInterval(50);
  QObject::connect(wait, &QTimer::timeout, [wait, then] {
    if (QApplication::activeModalWidget()) return;
    wait->stop();
    wait->deleteLater();
    then();
  });
  wait->start();
}

void clickButton(QWidget* window, const char* name) {
  if (auto* button = window->findChild<QPushButton*>(name)) button->click();
}

// The MIME import window with the message files of the sample mail folder dropped on it.
void mimeImport(plumeroc::ui::MainWindow& window) {
  whenModal<plumeroc::ui::MimeImportWindow>([&window](plumeroc::ui::MimeImportWindow* mime) {
    std::vector<std::string> files;
    if (const char* dir = std::getenv("PLUMEROC_SCREENSHOT_MAIL_DIR"))
      for (const QFileInfo& file : QDir(QString::fromLocal8Bit(dir)).entryInfoList({"*.eml"}, QDir::Files, QDir::Name))
        files.push_back(plumeroc::ui::cp(file.absoluteFilePath()));
    mime->addDropped(files);
    grabWhenSettled([mime] { return mime->frameGeometry(); }, "mime-import.png", [mime, &window] {
      mime->done(0);
      whenNoModal([&window] { popup(window); });
    });
  });
  window.openMimeImport();
}

// The configuration wizard with every task ticked: its first page, the first import page and the
// notification page; then the settings window it hands over to is closed.
void wizardPages(plumeroc::ui::MainWindow& window) {
  using plumeroc::ui::ConfigurationWizard;
  whenModal<ConfigurationWizard>([&window](ConfigurationWizard* wizard) {
    const auto area = [wizard] { return wizard->frameGeometry(); };
    grabWhenSettled(area, "wizard-tasks.png", [wizard, area, &window] {
      for (QCheckBox* task : wizard->findChildren<QCheckBox*>(QRegularExpression("^task")))
        if (task->isEnabled()) task->setChecked(true);
      clickButton(wizard, "wizardStart");
      grabWhenSettled(area, "wizard-import.png", [wizard, area, &window] {
        for (const char* next : {"importSettingsNext", "importMailNext", "importEnd", "receivingNext", "receivingEnd",
                                 "sendingNext", "sendingEnd", "identityEnd"})
          clickButton(wizard, next);
        grabWhenSettled(area, "wizard-notification.png", [wizard, &window] {
          wizard->done(0);
          whenModal<plumeroc::ui::SettingsWindow>([&window](plumeroc::ui::SettingsWindow* settings) {
            settings->done(0);
            whenNoModal([&window] { mimeImport(window); });
          });
        });
      });
    });
  });
  window.openConfigurationWizard(false);
}

void settingsPage(plumeroc::ui::MainWindow& window) {
  // The settings window is modal: it is taken from inside its own loop.
  auto* wait = new QTimer;
  wait->setInterval(50);
  QObject::connect(wait, &QTimer::timeout, [wait, &window] {
    auto* settings = dynamic_cast<plumeroc::ui::SettingsWindow*>(QApplication::activeModalWidget());
    if (!settings || !settings->isVisible()) return;
    wait->stop();
    wait->deleteLater();
    settings->selectPage(1);
    grabWhenSettled([settings] { return settings->frameGeometry(); }, "settings-accounts.png", [settings, &window] {
      settings->done(0);
      whenNoModal([&window] { wizardPages(window); });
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
  return plumeroc::ui::runPlumeroc(programArgc, argv, [](plumeroc::ui::MainWindow& window) {
    window.showNormal();
    window.raise();
    window.activateWindow();
    showTab(window, plumeroc::app::TabKind::Pop3Account);
    grabWhenSettled([&window] { return window.frameGeometry(); }, "main-window-account.png", [&window] {
      serverListing(window);
      grabWhenSettled([&window] { return window.frameGeometry(); }, "main-window-listing.png",
                      [&window] { QTimer::singleShot(0, &window, [&window] { settingsPage(window); }); });
    });
  });
}
