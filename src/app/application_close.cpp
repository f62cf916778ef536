// The end of the main window's showing: the close (to the tray, or the quit path) and the end of
// the desktop session.
#include "app/app_texts.h"
#include "app/application.h"

namespace plumeroc::app {

CloseOutcome Application::close() {
  log_.markTrace("Tform1 FormClose");
  if (startupDone_) {
    try {
      saveViewState(configuration_.files().path(kViewStateFileName), presentation_.viewState());
    } catch (const std::exception&) {
    }
  }
  hideMessageWindows();
  // On every close, also when the window only goes to the tray.
  storedMail_.saveIdentifierLists(true);
  if (sessionEnding_) return CloseOutcome::EndNow;
  if (!quitRequested_) return CloseOutcome::HiddenToTray;
  return quitPath();
}

void Application::hideMessageWindows() {
  for (auto& entry : windows_.reading) entry.second->hide();
  for (auto* window : windows_.compose) window->hide();
}

CloseOutcome Application::quitPath() {
  if (!presentation_.tabs().outbox().empty() &&
      ui_.ask(texts::kCaptionConfirmation, texts::kOutboxNotEmpty, MessageIcon::Question, MessageButtons::YesNo) ==
          Answer::Yes) {
    // The send command reloads the outbox, says so and sets the flag itself: setting it here
    // would make it refuse, as if a sending already ran.
    transfers_.startSending();
    quitRequested_ = false;
    return CloseOutcome::QuitAbandoned;
  }
  if (transfers_.flags().any() || transfers_.imapRunning()) {
    const Answer stop =
        ui_.ask(texts::kCaptionConfirmation, texts::kOperationsRunning, MessageIcon::Question, MessageButtons::YesNo);
    if (stop == Answer::Yes) transfers_.stopImap();
    // The stop window shows the transfers; IMAP operations alone are stopped by the answer, and
    // the quit goes on.
    if (stop != Answer::Yes || transfers_.flags().any()) {
      quitRequested_ = false;
      return stop == Answer::Yes ? CloseOutcome::ShowStopWindow : CloseOutcome::QuitAbandoned;
    }
  }
  if (!windows_.reading.empty() || !windows_.compose.empty()) {
    std::string question(texts::kWindowsOpen);
    question += std::to_string(windows_.reading.size());
    question += texts::kWindowsOpenMails;
    question += std::to_string(windows_.compose.size());
    question += texts::kWindowsOpenCompose;
    if (ui_.ask(texts::kCaptionProgram, question, MessageIcon::Information, MessageButtons::YesNo) == Answer::No) {
      showMessageWindows();
      quitRequested_ = false;
      return CloseOutcome::QuitAbandoned;
    }
    // Copies: a closing window may leave the registry while it closes.
    const auto reading = windows_.reading;
    for (auto it = reading.rbegin(); it != reading.rend(); ++it) it->second->closeWithoutAsking();
    const auto compose = windows_.compose;
    for (auto it = compose.rbegin(); it != compose.rend(); ++it) (*it)->closeWithoutAsking();
  }
  windows_.reading.clear();
  windows_.compose.clear();
  if (ui_.ask(texts::kCaptionProgram, texts::kReallyQuit, MessageIcon::Question, MessageButtons::YesNo) == Answer::No) {
    quitRequested_ = false;
    return CloseOutcome::QuitAbandoned;
  }
  return CloseOutcome::Quit;
}

void Application::endSession() {
  log_.markTrace("Tform1 WMQueryEndSession");
  storedMail_.saveIdentifierLists(false);
  sessionEnding_ = true;
}

}  // namespace plumeroc::app
