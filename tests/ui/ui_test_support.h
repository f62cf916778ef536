#pragma once
// Helpers for window tests: modal windows run their own loop, so a test answers them from a
// timer that waits until the next one is up.
#include <QApplication>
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

// Saves a picture of the window as name + ".png" into $PLUMEROC_SHOTS_DIR, when it is set (the
// notes' screenshots of dialogs, taken as the tests show them).
inline void saveShot(QWidget* window, const QString& name) {
  const char* dir = std::getenv("PLUMEROC_SHOTS_DIR");
  if (!dir || !*dir) return;
  window->resize(window->size().expandedTo(window->sizeHint()));
  window->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + name + QStringLiteral(".png"));
}

}  // namespace plumeroc::testing
