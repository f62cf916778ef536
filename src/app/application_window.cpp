// What the main window asks of the core around its own commands: the settings window's opening
// and closing, the individual stops, the stored message of a row, what the start leads to.
#include "app/app_texts.h"
#include "app/application.h"

namespace plumeroc::app {

bool Application::beforeSettings() {
  log_.LogCle("Tform1 Configuration");
  if (!flags_.CheckRunning && !flags_.RetrieveRunning && imapThreads_.keys.empty()) return true;
  if (ui_.ask(texts::kCaptionSettings, texts::kStopBeforeSettings, MessageIcon::Information, MessageButtons::YesNo) !=
      Answer::Yes)
    return false;
  destructproc();
  // `destructimap`: no IMAP operation outlives its entry.
  imapThreads_.handles.clear();
  imapThreads_.keys.clear();
  return true;
}

void Application::afterSettings(bool rebuildTabs) {
  log_.LogCle("Tform2 FormClose");
  try {
    MAJMENU();
  } catch (const std::exception&) {
    ui_.inform(texts::kCaptionAttention, texts::kMenuUpdateFailed, MessageIcon::Error);
  }
  if (rebuildTabs) {
    windcompte();
    onStatusTimer();
  }
}

void Application::stopOperation(Operation op) {
  log_.LogCle("Tform1 stop1");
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
  log_.AjouterLog(t.ended);
  log_.AjouterLog2(t.stopped);
  statusProgress_.set(10, 10);
}

std::string Application::rowKey(const ListModel& list, std::size_t row) const {
  // The identifier is the first text column everywhere; the date follows it, except in the new
  // messages list where server and user come between.
  const std::size_t dateColumn = &list == &tabs_.newMessages() ? 4 : 2;
  return PathIndex::key(list.cell(row, 1), list.cell(row, dateColumn));
}

std::string Application::basePathOfRow(const ListModel& list, std::size_t row) const {
  if (row >= list.size()) return {};
  return pathIndex_.adressemess(rowKey(list, row));
}

void Application::runStartupAction() {
  if (!serverOperations_) return;
  if (startupAction_ == 1)
    serverOperations_->onCheckTimer();
  else if (startupAction_ == 2)
    serverOperations_->retrieveAll();
}

}  // namespace plumeroc::app
