/*
 * Decides which new-mail notifications the end of a check raises, and keeps the state the windows
 * read. decideNewMailNotification depends only on the settings, the notice, the listing's row
 * count and the acknowledged flag. NewMailState::raise calls it with its own flag, then sets the
 * tray and possibly the flag from the result, and tells the observers. shown and touched set the
 * flag according to the settings, clearAcknowledged resets it, and closed returns the tray to
 * idle.
 */
#include "app/new_mail_notification.h"

#include "app/transfer_texts.h"

namespace plumeroc::app {

std::optional<NewMailNotification> decideNewMailNotification(const config::Settings& settings,
                                                             const NewMailNotice& notice, std::size_t listingRows,
                                                             bool acknowledged) {
  // In this case raise stores an empty notification and leaves the tray as it was.
  if (notice.total == 0 || acknowledged) return std::nullopt;
  NewMailNotification n;
  // The pop-up, banner, sound and balloon all need rows in the server listing; the tray icon
  // follows its setting alone.
  const bool rows = listingRows > 0;
  n.popup = rows && settings.announceByPopup;
  n.banner = rows && settings.announceByBanner;
  n.sound = rows && settings.playSound;
  if (n.sound) n.soundFile = settings.soundFile;
  n.trayNewMail = settings.announceInTray;
  n.balloon = settings.announceInTray && rows;
  // The count shown is the listed rows, not the total: a total of 5 with 2 listed gives "2".
  const std::string count = std::to_string(notice.listed);
  n.popupText = std::string(texts::kYouHave) + count + std::string(texts::kNewMessages);
  // The line is eighteen spaces, the pop-up text, the senders after their label, then the subjects
  // after theirs.
  n.scrollingText = std::string(18, ' ') + n.popupText + std::string(texts::kScrollSenders) + notice.senders +
                    std::string(texts::kScrollSubjects) + notice.subjects;
  if (!notice.spam.empty()) n.scrollingText += std::string(texts::kScrollFiltered) + notice.spam;
  n.balloonTitle = std::string(texts::kBalloonTitle);
  n.balloonText = std::string(texts::kYouHave) + count + std::string(texts::kBalloonEnd);
  return n;
}

const std::optional<NewMailNotification>& NewMailState::raise(const config::Settings& settings,
                                                              const NewMailNotice& notice,
                                                              std::size_t listingRows) {
  current_ = decideNewMailNotification(settings, notice, listingRows, acknowledged_);
  if (current_) {
    ++raised_;
    // The tray is only ever raised to NewMail here, never lowered; without trayNewMail it keeps
    // its state.
    if (current_->trayNewMail) tray_ = Tray::NewMail;
    // raise acknowledges on its own only when a pop-up or banner shows and notifyWhileWaiting is
    // set; later raises then give nothing until clearAcknowledged.
    if ((current_->popup || current_->banner) && settings.notifyWhileWaiting) acknowledged_ = true;
  }
  // Observers are told even when nothing was raised, since current_ may have gone from a
  // notification to empty.
  observers_.notify({});
  return current_;
}

void NewMailState::shown(const config::Settings& settings) {
  if (settings.notifyWhileWaiting) acknowledged_ = true;
}

void NewMailState::touched(const config::Settings& settings) {
  if (settings.waitForPresence) acknowledged_ = true;
}

void NewMailState::closed() { setTray(Tray::Idle); }

void NewMailState::setTray(Tray tray) {
  // An unchanged tray notifies no one.
  if (tray_ == tray) return;
  tray_ = tray;
  observers_.notify({});
}

}  // namespace plumeroc::app
