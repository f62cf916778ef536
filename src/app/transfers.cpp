/*
 * Provides the stops of the transfer operations. Each stop clears the operation flags, asks the
 * worker control to stop workers when one is attached, logs its end texts and fills the status
 * gauge at 10 of 10. The three stops differ in which workers they stop and in the order of
 * clearing and stopping.
 */
#include "app/transfers.h"

#include <string_view>

#include "app/app_texts.h"

namespace plumeroc::app {

void Transfers::stopWorkers() {
  log_.markTrace("Tform1 destructproc");
  // Only operations whose flag is still set are stopped, so the flags have to be cleared after
  // this loop and not before it.
  for (const auto op : {Operation::Check, Operation::Retrieve, Operation::Send, Operation::Delete})
    if (flags_.flag(op) && workers_) workers_->stop(op);
  flags_.clear();
  log_.logAndShow(texts::kProcessesEnded);
  statusProgress_.set(10, 10);
}

void Transfers::stopAllOperations() {
  log_.markTrace("Tform1 stop");
  flags_.clear();
  // The flags are already cleared at this point, so all four workers are stopped whether or not
  // they were running.
  if (workers_)
    for (const auto op : {Operation::Check, Operation::Retrieve, Operation::Send, Operation::Delete})
      workers_->stop(op);
  log_.logAndShow(texts::kProcessEnded);
  statusProgress_.set(10, 10);
  log_.logOnly(texts::kThreadStoppedByUser);
}

void Transfers::stopOperation(Operation op) {
  log_.markTrace("Tform1 stop1");
  // Only this operation's flag is cleared; the others stay as they were.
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
    // Delete falls through to this return, and so does any value outside the four cases.
    return {texts::kProcessEndedDelete, texts::kDeleteStoppedByUser};
  }();
  log_.logAndShow(t.ended);
  log_.logOnly(t.stopped);
  // A full gauge of 10 out of 10 leaves the status bar complete after every stop.
  statusProgress_.set(10, 10);
}

}  // namespace plumeroc::app
