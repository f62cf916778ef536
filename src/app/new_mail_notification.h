#pragma once
// The new-mail notifications a check raises at its end, decided on the main thread: which windows
// show (pop-up, banner, sound, tray), with which texts, and the "notification acknowledged" flag
// that keeps a second check from raising them again until the user comes back.
#include <cstddef>
#include <optional>
#include <string>

#include "app/observers.h"
#include "config/settings.h"

namespace plumeroc::app {

// What a check found, for the notifications raised at its end.
struct NewMailNotice {
  std::size_t total = 0;   // messages on the servers
  std::size_t listed = 0;  // rows of the server listing the check added
  std::string senders;     // " , " + sender for each listed message
  std::string subjects;    // " , " + subject
  std::string spam;        // server + " + " + sender + " " for each spam deleted on a server
};

struct NewMailNotification {
  bool popup = false;   // [NOTIF] POPUP
  bool banner = false;  // [NOTIF] Bandeau
  bool sound = false;   // [NOTIF] WAV
  std::string soundFile;
  bool trayNewMail = false;  // [NOTIF] Systray: the new-mail icon
  bool balloon = false;      // and its balloon, when the listing has rows
  std::string popupText;      // "Vous avez " + n + " nouveau(x) message(s)"
  std::string scrollingText;  // the pop-up's and the banner's scrolling line
  std::string balloonTitle;
  std::string balloonText;
};

// What the end of a check raises: nothing when no message waits or the user already acknowledged
// the notifications; the windows only while the server listing has rows.
std::optional<NewMailNotification> decideNewMailNotification(const config::Settings& settings,
                                                             const NewMailNotice& notice, std::size_t listingRows,
                                                             bool acknowledged);

// The shared state the windows read: the last notification, the tray state and the flag.
class NewMailState {
 public:
  enum class Tray { Idle, Searching, NewMail };
  struct Change {};

  const std::optional<NewMailNotification>& current() const { return current_; }
  Tray tray() const { return tray_; }
  bool acknowledged() const { return acknowledged_; }
  std::size_t raised() const { return raised_; }

  // The end of a check; returns what was raised.
  const std::optional<NewMailNotification>& raise(const config::Settings& settings,
                                                  const NewMailNotice& notice, std::size_t listingRows);
  // A notification window was shown (acknowledges with "OPtion1"), or the user moved over or
  // clicked one (acknowledges with "Pres1").
  void shown(const config::Settings& settings);
  void touched(const config::Settings& settings);
  // A notification window closed: the tray goes back to idle.
  void closed();
  // The starters of a check or a retrieval, and every showing of the main window.
  void clearAcknowledged() { acknowledged_ = false; }
  void setTray(Tray tray);

  int subscribe(Observers<Change>::Observer o) { return observers_.subscribe(std::move(o)); }
  void unsubscribe(int id) { observers_.unsubscribe(id); }

 private:
  std::optional<NewMailNotification> current_;
  Tray tray_ = Tray::Idle;
  bool acknowledged_ = false;
  std::size_t raised_ = 0;
  Observers<Change> observers_;
};

}  // namespace plumeroc::app
