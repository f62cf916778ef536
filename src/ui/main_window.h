#pragma once
// The main window (TForm1): menus, tool bar, status bar, the activity log and the tab area that
// the account tabs fill; the tray icon and the new-mail notifications belong to it.
#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QProgressBar>
#include <QTabWidget>
#include <functional>
#include <memory>
#include <string>

#include "app/activity_log.h"
#include "config/configuration.h"
#include "platform/program_paths.h"
#include "ui/attention_window.h"
#include "ui/notification_sound.h"
#include "ui/notification_windows.h"
#include "ui/tray_icon.h"

namespace plumeroc::ui {

class TForm1 final : public QMainWindow {
 public:
  struct Context {
    platform::ProgramPaths paths;
    config::ConfigFiles files;
    app::ActivityLog& log;
    config::Configuration& config;
  };

  explicit TForm1(Context context);
  ~TForm1() override;

  // Set once the first showing has loaded everything: later showings ask the start-up password.
  void setStartupDone() { startupDone_ = true; }

  // Puts the idle icon in the tray and hides the window; without a tray the window is minimised,
  // so that it can always be found again.
  void hideToTray();
  // Hides the tray icon and shows the window in front (asking the start-up password when set).
  void restoreFromTray();
  bool inTray() const { return inTray_; }
  // A later launch handed its request: the window comes forward.
  void handleRequest(const std::string& request);
  // The quit commands: the close that really ends the program, after asking.
  void quitProgram();
  // The desktop session ends: no question, nothing kept waiting.
  void endSession();
  bool sessionEnding() const { return sessionEnding_; }

  void openSettings();
  void showAttention();
  // Tells the user about new mail by the means the settings choose.
  void announceNewMail(const NewMailFacts& facts);
  // Loads the notification image (BMP) into both notification windows.
  void loadNotificationImage();
  void setAutomaticCheckBlocked(bool blocked);
  bool automaticCheckBlocked() const { return checkBlocked_; }
  bool notificationAcknowledged() const { return acknowledged_; }

  TrayIcon& tray() { return *tray_; }
  PopupWindow& popup() { return *popup_; }
  BannerWindow& banner() { return *banner_; }
  AttentionWindow& attention() { return *attention_; }
  QTabWidget* tabs() { return tabs_; }
  QListWidget* logList() { return logList_; }
  QLabel* statusLabel() { return status_; }
  // Runs after each request handed over (tests and diagnostics watch it).
  std::function<void(const std::string&)> requestObserver;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void buildMenus();
  void buildStatusBar();
  void closeNotifications();
  void notificationClosed();

  Context ctx_;
  QTabWidget* tabs_;
  QListWidget* logList_;
  QLabel* status_;
  QLabel* logon_;
  QProgressBar* progress_;
  QAction* blockAction_ = nullptr;
  std::unique_ptr<TrayIcon> tray_;
  std::unique_ptr<PopupWindow> popup_;
  std::unique_ptr<BannerWindow> banner_;
  std::unique_ptr<AttentionWindow> attention_;
  NotificationSound sound_;
  int logSubscription_ = 0;
  bool startupDone_ = false;
  bool quitRequested_ = false;
  bool sessionEnding_ = false;
  bool inTray_ = false;
  bool acknowledged_ = false;
  bool checkBlocked_ = false;
};

}  // namespace plumeroc::ui
