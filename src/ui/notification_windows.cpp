/*
 * Two frameless, always-on-top notification windows that announce new mail without taking focus.
 * PopupWindow appears 100 pixels above the bottom of the primary screen at kRestX and slides right
 * one pixel per tick until it touches the right edge, while its scrolling line rotates every 200
 * ms. BannerWindow spans the top of the screen, rotates its line and raises itself every second.
 * Both report presence, closing and the wish to see the main window through NotificationCallbacks;
 * any of these may be empty.
 */
#include "ui/notification_windows.h"

#include <QEnterEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

#include "ui/qt_text.h"
#include "ui/tray_images.h"

namespace plumeroc::ui {
namespace {

constexpr Qt::WindowFlags kNotificationFlags =
    Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool | Qt::WindowDoesNotAcceptFocus;

QRect screenArea() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Falls back to 1024 by 768 when there is no primary screen.
  return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

// Empty callbacks are skipped, so callers may leave any of them unset.
void call(const std::function<void()>& fn) {
  if (fn) fn();
}

QLabel* backgroundLabel(QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setScaledContents(true);
  label->hide();
  return label;
}

void applyBackground(QLabel* label, const QPixmap& image, const QSize& size) {
  label->setGeometry(QRect(QPoint(0, 0), size));
  label->setPixmap(image);
  // A null pixmap hides the label, which lets the palette colour show through.
  label->setVisible(!image.isNull());
  // lower() keeps the image beneath the text labels created afterwards.
  label->lower();
}

}  // namespace

PopupWindow::PopupWindow(NotificationCallbacks callbacks)
    : QWidget(nullptr, kNotificationFlags), callbacks_(std::move(callbacks)) {
  setObjectName("popupWindow");
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFixedSize(kWidth, kHeight);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(255, 255, 225));
  setPalette(pal);
  background_ = backgroundLabel(this);
  text_ = new QLabel(this);
  text_->setObjectName("popupText");
  // The text labels leave room on the right for the 14-pixel close image.
  text_->setGeometry(8, 3, kWidth - 30, 18);
  QFont bold = text_->font();
  bold.setBold(true);
  text_->setFont(bold);
  scroll_ = new QLabel(this);
  scroll_->setGeometry(8, 21, kWidth - 16, 18);
  close_ = new QLabel(this);
  close_->setObjectName("popupClose");
  close_->setPixmap(closeImage(false));
  close_->setGeometry(kWidth - 20, 4, 14, 14);
  close_->setMouseTracking(true);
  // The filter routes the close image's hover and click events to eventFilter below.
  close_->installEventFilter(this);
  // Slides one pixel every 5 ms; the line scrolls one step every 200 ms.
  slide_.setInterval(5);
  QObject::connect(&slide_, &QTimer::timeout, this, [this] { slideStep(); });
  scrollTimer_.setInterval(200);
  QObject::connect(&scrollTimer_, &QTimer::timeout, this, [this] {
    scrollOneStep(line_);
    scroll_->setText(qs(line_));
  });
  move(kRestX, restingY());
}

int PopupWindow::restingY() const {
  // The vertical place: 100 pixels above the bottom of the screen.
  const QRect area = screenArea();
  // bottom()+1 is the screen's bottom edge. On a 768-pixel-high screen at y 0, the window's top is
  // 768 - 100 - kHeight.
  return area.bottom() + 1 - 100 - kHeight;
}

void PopupWindow::setBackground(const QPixmap& image) { applyBackground(background_, image, size()); }

void PopupWindow::announce(const NewMailFacts& facts) { announce(popupText(facts), scrollingText(facts)); }

void PopupWindow::announce(std::string_view text, std::string scrollingLine) {
  text_->setText(qs(text));
  line_ = std::move(scrollingLine);
  scroll_->setText(qs(line_));
  // Reset so that leaving the close image resumes sliding for the new announcement.
  reachedEnd_ = false;
  move(kRestX, restingY());
  show();
  raise();
  slide_.start();
  scrollTimer_.start();
}

void PopupWindow::slideStep() {
  const QRect area = screenArea();
  // right()+1 is the right edge: on a 1024-wide screen, sliding stops once x + width reaches 1024.
  if (x() + width() >= area.right() + 1) {
    reachedEnd_ = true;
    slide_.stop();
    return;
  }
  move(x() + 1, y());
}

void PopupWindow::closeNotification() {
  slide_.stop();
  scrollTimer_.stop();
  // x goes back to kRestX so the next show starts from rest; y is kept as it is.
  move(kRestX, y());
  hide();
}

void PopupWindow::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  call(callbacks_.presence);
}

void PopupWindow::mousePressEvent(QMouseEvent* event) {
  QWidget::mousePressEvent(event);
  call(callbacks_.presence);
}

bool PopupWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched != close_) return QWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::Enter:
      // Over the close image the pop-up holds still, so that it can be hit.
      slide_.stop();
      close_->setPixmap(closeImage(true));
      call(callbacks_.presence);
      break;
    case QEvent::Leave:
      close_->setPixmap(closeImage(false));
      // Sliding resumes only if the edge was not reached and the pop-up is still shown, since a
      // press hides it first.
      if (!reachedEnd_ && isVisible()) slide_.start();
      break;
    case QEvent::MouseButtonPress:
      call(callbacks_.presence);
      closeNotification();
      call(callbacks_.closed);
      call(callbacks_.showMainWindow);
      // Returning true consumes the press, so the close label never sees it.
      return true;
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

BannerWindow::BannerWindow(NotificationCallbacks callbacks)
    : QWidget(nullptr, kNotificationFlags), callbacks_(std::move(callbacks)) {
  setObjectName("bannerWindow");
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(20, 40, 90));
  pal.setColor(QPalette::WindowText, Qt::white);
  setPalette(pal);
  background_ = backgroundLabel(this);
  scroll_ = new QLabel(this);
  QFont bold = scroll_->font();
  bold.setBold(true);
  scroll_->setFont(bold);
  scrollTimer_.setInterval(200);
  QObject::connect(&scrollTimer_, &QTimer::timeout, this, [this] {
    scrollOneStep(line_);
    scroll_->setText(qs(line_));
  });
  // Other windows must not cover it while it is shown.
  front_.setInterval(1000);
  QObject::connect(&front_, &QTimer::timeout, this, [this] { raise(); });
}

void BannerWindow::setBackground(const QPixmap& image) { applyBackground(background_, image, size()); }

void BannerWindow::announce(const NewMailFacts& facts) { announce(scrollingText(facts)); }

void BannerWindow::announce(std::string scrollingLine) {
  const QRect area = screenArea();
  // Recomputed on each announcement, so a changed screen is picked up: 10 pixels of margin on each
  // side, 8 from the top, 25 pixels high.
  setGeometry(area.left() + 10, area.top() + 8, area.width() - 20, 25);
  scroll_->setGeometry(6, 0, width() - 12, 25);
  // setBackground sized the image to whatever size the window had then, so a shown image is
  // stretched to the new size.
  if (background_->isVisible()) background_->setGeometry(rect());
  line_ = std::move(scrollingLine);
  scroll_->setText(qs(line_));
  show();
  raise();
  scrollTimer_.start();
  front_.start();
}

void BannerWindow::closeNotification() {
  scrollTimer_.stop();
  front_.stop();
  hide();
}

void BannerWindow::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  call(callbacks_.presence);
}

void BannerWindow::mousePressEvent(QMouseEvent* event) {
  QWidget::mousePressEvent(event);
  call(callbacks_.presence);
  // Any click anywhere closes the banner, whereas the pop-up closes only through its close image.
  closeNotification();
  call(callbacks_.closed);
  call(callbacks_.showMainWindow);
}

}  // namespace plumeroc::ui
