#pragma once
// An import of messages run from a window (the MIME import window, the configuration wizard's
// store import). It works on a worker thread of lower priority with its own copies of what the
// message writer needs, so the window goes on answering; what it reports and asks reaches the
// window in steps on the main thread. At its end the core takes what was stored, on the main
// thread: the new user folder joins the list and every stored message gets its catalogue line
// (its list shows it once the tabs are built again).
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/worker_gate.h"
#include "config/accounts.h"
#include "config/user_folders.h"
#include "engine/writer_host.h"
#include "importers/mail_import.h"

namespace plumeroc::app {

class Application;

class MailImportJob {
 public:
  // What the window hears and answers, each on the main thread.
  struct Steps {
    // After each message: a stored one's trace line, or a failure (the import waits for this step
    // when it tells a failure, so a box shown here comes before the next message).
    std::function<void(const importers::ImportEvent& done)> progress;
    // A Yes/No question of the import; No when the job is being stopped.
    std::function<bool(const std::string& question)> ask;
    // Once the core has taken what was stored: also after a stop.
    std::function<void(const importers::MailImportReport& report)> finished;
  };
  // What the import gets on the worker: the writer's host, the job's copies of the user folders
  // and accounts, the progress to tell after each message and the question to ask.
  struct Inputs {
    engine::MessageWriterHost& host;
    config::UserFolderList& folders;
    const config::AccountList& accounts;
    const importers::ImportProgress& progress;
    const std::function<bool(const std::string& question)>& ask;
  };
  using Import = std::function<importers::MailImportReport(Inputs& inputs)>;

  // Starts at once.
  MailImportJob(Application& core, Import import, Steps steps);
  // stop().
  ~MailImportJob();
  MailImportJob(const MailImportJob&) = delete;
  MailImportJob& operator=(const MailImportJob&) = delete;

  // On the main thread: ends the import after the message in hand and waits for it; what it had
  // stored is taken all the same and finished() runs.
  void stop();
  bool done() const { return delivered_; }

 private:
  void deliver();

  Application& core_;
  Steps steps_;
  config::UserFolderList folders_;  // the worker's copy while it runs
  std::mutex mutex_;
  std::optional<importers::MailImportReport> result_;
  bool delivered_ = false;
  WorkerGate gate_;
  std::jthread thread_;  // last: it starts once everything it uses exists
};

// The MIME import window's list into the typed folder (message files, mbox files, Maildir folders).
MailImportJob::Import droppedMailImport(std::string typedFolder, std::vector<std::string> paths);
// The other program's store, each folder asked ("Voulez vous récuperer les mails du dossier: ").
MailImportJob::Import dbxStoreImport(std::string storeFolder);

// After the MIME import window's import: the configuration and the known passwords saved, the
// retrieval menus and the tabs built again.
void afterMimeImport(Application& core);

}  // namespace plumeroc::app
