#pragma once
// Helpers for window tests: modal windows run their own loop, so a test answers them from a
// timer that waits until the next one is up.
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <functional>
#include <memory>

namespace plumeroc::testing {

// Runs handler on the next modal window other than `except`, once it is shown. Arm it only
// when such a window is to come: it gives up after a few seconds.
inline void onNextModal(std::function<void(QWidget*)> handler, QWidget* except = nullptr) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  auto ticks = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, ticks, handler = std::move(handler), except] {
    QWidget* modal = QApplication::activeModalWidget();
    if (++*ticks > 1000) {
      timer->stop();
      timer->deleteLater();
      return;
    }
    if (!modal || modal == except || !modal->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    handler(modal);
  });
  timer->start();
}

// What a message box said, with its caption, once it is closed.
struct SeenBox {
  QString caption;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  bool seen = false;
};

// Records and closes the next message box (answering No when it asks).
inline void recordNextBox(SeenBox& seen, QWidget* except = nullptr) {
  onNextModal(
      [&seen](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) return;
        seen = {box->windowTitle(), box->text(), box->icon(), true};
        box->done(box->standardButtons().testFlag(QMessageBox::No) ? QMessageBox::No : QMessageBox::Ok);
      },
      except);
}

// Chooses the entry of the next pop-up menu, once it is up.
inline void chooseInNextMenu(const QString& entry, bool* wasEnabled = nullptr) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, entry, wasEnabled] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    timer->stop();
    timer->deleteLater();
    for (QAction* action : menu->actions())
      if (action->text() == entry) {
        if (wasEnabled) *wasEnabled = action->isEnabled();
        if (action->isEnabled()) {
          menu->setActiveAction(action);
          QTest::keyClick(menu, Qt::Key_Return);
          return;
        }
      }
    menu->close();
  });
  timer->start();
}

// Saves a picture of the window as name + ".png" into $PLUMEROC_SHOTS_DIR, when it is set (the
// notes' screenshots of dialogs, taken as the tests show them).
inline void saveShot(QWidget* window, const QString& name) {
  const char* dir = std::getenv("PLUMEROC_SHOTS_DIR");
  if (!dir || !*dir) return;
  window->resize(window->size().expandedTo(window->sizeHint()));
  window->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + name + QStringLiteral(".png"));
}

}  // namespace plumeroc::testing
