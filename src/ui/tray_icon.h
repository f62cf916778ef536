#pragma once
// The tray icon: its states (idle, searching, new mail, hidden), its menu and the balloon. Where
// the desktop offers no tray the object still keeps its state, so that the rest of the program
// runs the same; the main window then minimises instead of hiding.
#include <QMenu>
#include <QSystemTrayIcon>
#include <functional>
#include <memory>
#include <string_view>

namespace plumeroc::ui {

enum class TrayState { Hidden, Idle, Searching, NewMail };

class TrayIcon {
 public:
  // What the menu entries and the double-click do.
  struct Actions {
    std::function<void()> configuration;
    std::function<void()> newMessages;
    std::function<void()> write;
    std::function<void()> retrieve;
    std::function<void()> check;
    std::function<void()> toggleAutomaticCheck;
    std::function<void()> open;  // also the double-click
    std::function<void()> close;
  };

  explicit TrayIcon(Actions actions);
  ~TrayIcon();

  // Whether the desktop shows tray icons now.
  static bool available();

  void setState(TrayState state);
  TrayState state() const { return state_; }
  QString hint() const;

  // "Vous avez des nouveaux messages !" for 10 seconds, as a desktop notification.
  void showBalloon(int count);
  void showBalloon(std::string_view title, std::string_view text);
  // The caption of the automatic-check entry follows the blocked state.
  void setAutomaticCheckBlocked(bool blocked);
  // The entries that start server operations ("&Télécharger les messages", "&Vérifier les
  // messages"), enabled only while the program can start them.
  void setServerCommandsEnabled(bool enabled);

  QMenu* menu() { return menu_.get(); }
  QSystemTrayIcon* systemIcon() { return icon_.get(); }

 private:
  Actions actions_;
  std::unique_ptr<QMenu> menu_;
  std::unique_ptr<QSystemTrayIcon> icon_;
  QAction* blockAction_ = nullptr;
  QAction* retrieveAction_ = nullptr;
  QAction* checkAction_ = nullptr;
  TrayState state_ = TrayState::Hidden;
};

}  // namespace plumeroc::ui
