// The end of the main window's showing: the close (to the tray, or the quit path), the end of the
// desktop session and the stopping of the workers.
#include "app/app_texts.h"
#include "app/application.h"
#include "platform/file_io.h"
#include "store/store_layout.h"

namespace plumeroc::app {

void Application::saveIdentifierLists(bool withLeftOnServer) {
  // Errors are ignored here: the close must go on, and the files keep their last good content.
  if (databaseLoaded_) {
    try {
      catalog_.saveChanges(files_.path(store::kDatabaseFileName));
    } catch (const std::exception&) {
    }
  }
  if (withLeftOnServer && leftOnServerLoaded_) {
    try {
      leftOnServer_.saveFile(files_.path(store::kLeftOnServerFileName));
    } catch (const std::exception&) {
    }
  }
}

CloseOutcome Application::close() {
  log_.markTrace("Tform1 FormClose");
  if (startupDone_) {
    try {
      saveViewState(files_.path(kViewStateFileName), viewState_);
    } catch (const std::exception&) {
    }
  }
  hideMessageWindows();
  // On every close, also when the window only goes to the tray.
  saveIdentifierLists(true);
  if (sessionEnding_) return CloseOutcome::EndNow;
  if (!quitRequested_) return CloseOutcome::HiddenToTray;
  return quitPath();
}

void Application::hideMessageWindows() {
  for (auto& entry : windows_.reading) entry.second->hide();
  for (auto* window : windows_.compose) window->hide();
}

CloseOutcome Application::quitPath() {
  if (!tabs_.outbox().empty() && ui_.ask(texts::kCaptionConfirmation, texts::kOutboxNotEmpty, MessageIcon::Question,
                                         MessageButtons::YesNo) == Answer::Yes) {
    // The send command reloads the outbox, says so and sets the flag itself: setting it here
    // would make it refuse, as if a sending already ran.
    if (workers_) workers_->startSending();
    quitRequested_ = false;
    return CloseOutcome::QuitAbandoned;
  }
  if (flags_.any()) {
    const Answer stop =
        ui_.ask(texts::kCaptionConfirmation, texts::kOperationsRunning, MessageIcon::Question, MessageButtons::YesNo);
    quitRequested_ = false;
    return stop == Answer::Yes ? CloseOutcome::ShowStopWindow : CloseOutcome::QuitAbandoned;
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
  saveIdentifierLists(false);
  sessionEnding_ = true;
}

void Application::stopWorkers() {
  log_.markTrace("Tform1 destructproc");
  for (const auto op : {Operation::Check, Operation::Retrieve, Operation::Send, Operation::Delete})
    if (flags_.flag(op) && workers_) workers_->stop(op);
  flags_.clear();
  log_.logAndShow(texts::kProcessesEnded);
  statusProgress_.set(10, 10);
}

void Application::stopAllOperations() {
  log_.markTrace("Tform1 stop");
  flags_.clear();
  if (workers_)
    for (const auto op : {Operation::Check, Operation::Retrieve, Operation::Send, Operation::Delete})
      workers_->stop(op);
  log_.logAndShow(texts::kProcessEnded);
  statusProgress_.set(10, 10);
  log_.logOnly(texts::kThreadStoppedByUser);
}

}  // namespace plumeroc::app
