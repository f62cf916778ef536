#pragma once
// The two windows that announce new mail: the pop-up that slides in above the bottom of the
// screen and the banner that scrolls along its top. Both close when the main window is
// activated.
#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>

#include "ui/notification_text.h"

namespace plumeroc::ui {

struct NotificationCallbacks {
  std::function<void()> showMainWindow;  // a click that closes the window
  std::function<void()> presence;        // the mouse moved over it or clicked it
  std::function<void()> closed;          // back to the idle tray icon, new-mail timer stopped
};

class PopupWindow final : public QWidget {
 public:
  static constexpr int kWidth = 300;
  static constexpr int kHeight = 42;
  static constexpr int kRestX = -308;

  explicit PopupWindow(NotificationCallbacks callbacks);

  // The image from the settings, stretched behind the texts (a null pixmap for none).
  void setBackground(const QPixmap& image);
  // Shows the pop-up at the left edge and starts sliding and scrolling.
  void announce(const NewMailFacts& facts);
  // The same with the texts already made (by the core, at the end of a check).
  void announce(std::string_view text, std::string scrollingLine);
  // Stops the timers, moves the window back and hides it.
  void closeNotification();

  bool sliding() const { return slide_.isActive(); }
  QString scrollingLine() const { return scroll_->text(); }

 protected:
  void enterEvent(QEnterEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void slideStep();
  int restingY() const;

  NotificationCallbacks callbacks_;
  QLabel* background_;
  QLabel* text_;
  QLabel* scroll_;
  QLabel* close_;
  QTimer slide_;
  QTimer scrollTimer_;
  std::string line_;
  bool reachedEnd_ = false;
};

class BannerWindow final : public QWidget {
 public:
  explicit BannerWindow(NotificationCallbacks callbacks);

  void setBackground(const QPixmap& image);
  void announce(const NewMailFacts& facts);
  void announce(std::string scrollingLine);
  void closeNotification();

  QString scrollingLine() const { return scroll_->text(); }

 protected:
  void enterEvent(QEnterEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  NotificationCallbacks callbacks_;
  QLabel* background_;
  QLabel* scroll_;
  QTimer scrollTimer_;
  QTimer front_;
  std::string line_;
};

}  // namespace plumeroc::ui
