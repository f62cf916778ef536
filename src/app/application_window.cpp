// What the main window asks of the core around its own commands: the settings window's opening
// and closing, the individual stops, what the start leads to.
#include "app/app_texts.h"
#include "app/application.h"

namespace plumeroc::app {

bool Application::beforeSettings() {
  log_.markTrace("Tform1 Configuration");
  if (!flags_.checking && !flags_.retrieving && imapThreads_.keys.empty()) return true;
  if (ui_.ask(texts::kCaptionSettings, texts::kStopBeforeSettings, MessageIcon::Information, MessageButtons::YesNo) !=
      Answer::Yes)
    return false;
  stopWorkers();
  // No IMAP operation outlives its entry.
  imapThreads_.handles.clear();
  imapThreads_.keys.clear();
  return true;
}

void Application::afterSettings(bool rebuildTabs) {
  log_.markTrace("Tform2 FormClose");
  try {
    updateRetrievalMenus();
  } catch (const std::exception&) {
    ui_.inform(texts::kCaptionAttention, texts::kMenuUpdateFailed, MessageIcon::Error);
  }
  if (rebuildTabs) {
    buildTabsAndLists();
    onStatusTimer();
  }
}

void Application::stopOperation(Operation op) {
  log_.markTrace("Tform1 stop1");
  flags_.flag(op) = false;
  if (workers_) workers_->stop(op);
  struct Texts {
    std::string_view ended;
    std::string_view stopped;
  };
  const Texts t = [op]() -> Texts {
    switch (op) {
      case Operation::Check:
        return {texts::kProcessEndedCheck, texts::kCheckStoppedByUser};
      case Operation::Retrieve:
        return {texts::kProcessEndedRetrieve, texts::kRetrieveStoppedByUser};
      case Operation::Send:
        return {texts::kProcessEndedSend, texts::kSendStoppedByUser};
      case Operation::Delete:
        break;
    }
    return {texts::kProcessEndedDelete, texts::kDeleteStoppedByUser};
  }();
  log_.logAndShow(t.ended);
  log_.logOnly(t.stopped);
  statusProgress_.set(10, 10);
}

void Application::runStartupAction() {
  if (!serverOperations_) return;
  if (startupAction_ == 1)
    serverOperations_->onCheckTimer();
  else if (startupAction_ == 2)
    serverOperations_->retrieveAll();
}

}  // namespace plumeroc::app
