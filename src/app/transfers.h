#pragma once
// The transfers as the rest of the application knows them: the operation flags, the queued
// tasks, whether IMAP operations run, and the two faces of the transfer side (the starters the
// windows call, the worker control the stops go through), with the stops themselves. It writes
// the log and the status bar's gauge; the lists, the catalogue and the configuration never reach
// it.
#include <string>
#include <vector>

#include "app/activity_log.h"
#include "app/app_state.h"
#include "app/server_operations.h"

namespace plumeroc::app {

class Transfers {
 public:
  // `workers` may be null until the engine exists: stops and starts then do nothing.
  Transfers(ActivityLog& log, Progress& statusProgress, WorkerControl* workers)
      : log_(log), statusProgress_(statusProgress), workers_(workers) {}
  Transfers(const Transfers&) = delete;
  Transfers& operator=(const Transfers&) = delete;

  // The transfer side, made after the application (it needs it), sets both its faces here as it
  // is made and takes them back as it ends.
  void attach(ServerOperations& operations, WorkerControl& workers) {
    serverOperations_ = &operations;
    workers_ = &workers;
  }
  void detach() {
    serverOperations_ = nullptr;
    workers_ = nullptr;
  }
  // The starters alone (a stand-in for the transfer side); null until set.
  void setServerOperations(ServerOperations* operations) { serverOperations_ = operations; }
  ServerOperations* serverOperations() const { return serverOperations_; }

  OperationFlags& flags() { return flags_; }
  const OperationFlags& flags() const { return flags_; }
  std::vector<std::string>& tasks() { return tasks_; }
  // The IMAP operations set themselves here while they exist.
  void attachImap(ImapActivity* imap) { imap_ = imap; }
  bool imapRunning() const { return imap_ && !imap_->idle(); }
  void stopImap() {
    if (imap_) imap_->stopAll();
  }

  // Stops the running workers and clears the four flags.
  void stopWorkers();
  // The stop buttons ("Arrêter"): every worker is stopped, running or not.
  void stopAllOperations();
  // The individual stops of the menu ("&Arrêter la vérification", ...): that worker only.
  void stopOperation(Operation op);
  // The send command, through the workers (nothing without them).
  void startSending() {
    if (workers_) workers_->startSending();
  }

 private:
  ActivityLog& log_;
  Progress& statusProgress_;
  WorkerControl* workers_;
  ServerOperations* serverOperations_ = nullptr;
  OperationFlags flags_;
  std::vector<std::string> tasks_;
  ImapActivity* imap_ = nullptr;
};

}  // namespace plumeroc::app
