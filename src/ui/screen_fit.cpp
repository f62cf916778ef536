#include "ui/screen_fit.h"

#include <QEvent>
#include <QScreen>
#include <algorithm>

namespace plumeroc::ui {
namespace {

// Before a window's first showing its frame is not known: room is kept for a title bar and borders.
constexpr QMargins kFrameAllowance(4, 36, 4, 4);

QMargins frameOf(const QWidget& window) {
  const QRect frame = window.frameGeometry(), inner = window.geometry();
  if (frame == inner) return kFrameAllowance;
  return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
          frame.bottom() - inner.bottom()};
}

// Ordinary windows, dialogs and tool windows; not menus, tool tips, the splash screen or the
// frameless notification windows, which place themselves.
bool framed(const QWidget& window) {
  const Qt::WindowType type = window.windowType();
  return (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool) &&
         !window.windowFlags().testFlag(Qt::FramelessWindowHint);
}

class WindowsOnScreen final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Show arrives before the window is mapped, so the window appears where it ends up.
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
      auto* widget = static_cast<QWidget*>(watched);
      if (widget->isWindow() && framed(*widget)) fitOnScreen(*widget);
    }
    return false;
  }
};

}  // namespace

void fitOnScreen(QWidget& window) {
  const QScreen* screen = window.screen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  const QMargins frame = frameOf(window);
  const QSize room = area.size().shrunkBy(frame);
  if (window.minimumWidth() > room.width() || window.minimumHeight() > room.height())
    window.setMinimumSize(window.minimumSize().boundedTo(room));
  if (window.width() > room.width() || window.height() > room.height()) window.resize(window.size().boundedTo(room));
  // A window nobody placed is the desktop's to place.
  if (!window.testAttribute(Qt::WA_Moved)) return;
  QRect outer = window.geometry().marginsAdded(frame);
  if (area.contains(outer)) return;
  outer.moveLeft(std::clamp(outer.left(), area.left(), area.right() + 1 - outer.width()));
  outer.moveTop(std::clamp(outer.top(), area.top(), area.bottom() + 1 - outer.height()));
  window.move(outer.topLeft());
}

void keepWindowsOnScreen(QApplication& application) {
  application.installEventFilter(new WindowsOnScreen(&application));
}

}  // namespace plumeroc::ui
