/*
 * Runs an import function on a jthread started by the constructor and hands its report to the main
 * thread once. The worker builds a headless writer host from copies of the settings, accounts and
 * data directory, and wraps the window's steps. Trace lines are posted without waiting, while
 * failures and questions go through gate_.sync, so the worker waits for them. The report is parked
 * in result_ under mutex_. deliver, either posted by the worker or called by stop, takes it, adds
 * the user folder the import made, gives each stored message its catalogue line and then calls
 * finished.
 */
#include "app/mail_import_job.h"

#include <exception>

#include "app/application.h"
#include "config/known_passwords.h"
#include "engine/headless_writer_host.h"
#include "importers/importers_texts.h"
#include "platform/thread_priority.h"

namespace plumeroc::app {

// folders_ is copied here. The worker changes the copy through Inputs, and deliver reads its last
// entry after the worker has ended.
MailImportJob::MailImportJob(Application& core, Import import, Steps steps)
    : core_(core),
      steps_(std::move(steps)),
      folders_(core.config().configuration().folders),
      gate_(core.mainThread()),
      // The import variants of the writer leave out the filter rules, the spam tests and the
      // notifications, so a host without the core serves; the catalogue lines come at the end.
      thread_([this, import = std::move(import), settings = core.config().configuration().settings,
               accounts = core.config().configuration().accounts,
               dataDir = core.config().files().dataDir](std::stop_token stop) mutable {
        platform::lowerCurrentThreadPriority();
        engine::HeadlessWriterHost host(settings, accounts, dataDir);
        // A false return ends the import. Once a stop is requested, the next message ends it.
        const importers::ImportProgress progress = [this, stop](const importers::ImportEvent& done) {
          if (stop.stop_requested()) return false;
          if (!steps_.progress) return true;
          if (done.failure.empty()) {
            // The trace line is copied into the task, because the posted step runs after this
            // callback has returned.
            gate_.post([this, line = std::string(done.traceLine)] { steps_.progress({line, {}}); });
            return true;
          }
          const std::string failure(done.failure);
          // The worker goes on only when sync reports true and no stop has been requested
          // meanwhile.
          return gate_.sync([&] { steps_.progress({{}, failure}); }) && !stop.stop_requested();
        };
        const std::function<bool(const std::string&)> ask = [this, stop](const std::string& question) {
          if (!steps_.ask) return true;
          bool yes = false;
          // A yes counts only when no stop was requested, sync succeeded and the window answered
          // yes. Any other case is No. Without an ask step, every question is answered yes.
          return !stop.stop_requested() && gate_.sync([&] { yes = steps_.ask(question); }) && yes;
        };
        Inputs inputs{host, folders_, accounts, progress, ask};
        importers::MailImportReport report;
        try {
          report = import(inputs);
        } catch (const std::exception& e) {
          // The import's folder could not be made: nothing was stored.
          report.interrupted = true;
          report.failures.push_back(std::string(importers::texts::kInterrupted) + e.what());
        }
        {
          // The lock guards result_ against deliver on the main thread.
          std::lock_guard lock(mutex_);
          result_ = std::move(report);
        }
        // By the time this step runs, stop may have taken the report already; delivered_ then
        // makes this call do nothing.
        gate_.post([this] { deliver(); });
      }) {}

MailImportJob::~MailImportJob() { stop(); }

// The stop is requested before the gate closes, so the released worker finds it and ends. It is
// joined before deliver is called directly, so result_ is set by then.
void MailImportJob::stop() {
  thread_.request_stop();
  // A step the worker waits for is dropped, which releases it.
  gate_.close();
  if (thread_.joinable()) thread_.join();
  deliver();
}

void MailImportJob::deliver() {
  std::optional<importers::MailImportReport> report;
  {
    std::lock_guard lock(mutex_);
    // Once delivered, or with no report yet, the call does nothing.
    if (delivered_ || !result_) return;
    report = std::move(result_);
    delivered_ = true;
  }
  config::Configuration& config = core_.config().configuration();
  // The folder the import added is taken to be the last one in the worker's copy.
  if (report->folderAdded && !folders_.empty()) config::addUserFolder(config.folders, config.accounts, folders_.back());
  // add refuses a path that already has a line, so a message known before keeps its line.
  for (const auto& message : report->stored) core_.storedMail().catalog().add(message.stored);
  if (steps_.finished) steps_.finished(*report);
}

MailImportJob::Import droppedMailImport(std::string typedFolder, std::vector<std::string> paths) {
  // The Import captures its arguments by value, since it runs later on the worker.
  return [typedFolder = std::move(typedFolder), paths = std::move(paths)](MailImportJob::Inputs& in) {
    return importers::importDroppedMail(in.host, in.folders, in.accounts, typedFolder, paths, in.progress);
  };
}

MailImportJob::Import dbxStoreImport(std::string storeFolder) {
  return [storeFolder = std::move(storeFolder)](MailImportJob::Inputs& in) {
    // Each folder's question goes through in.ask, so a job being stopped declines every folder.
    return importers::importDbxStore(
        in.host, in.folders, in.accounts, storeFolder,
        [&in](const std::string& question, const importers::DbxFolder&) { return in.ask(question); }, in.progress);
  };
}

// The configuration is saved first, then the known passwords under the passwords key, then the
// menus and tabs are rebuilt and the status timer runs once.
void afterMimeImport(Application& core) {
  core.saveConfiguration();
  const config::ConfigFiles& files = core.config().files();
  config::saveKnownPasswords(files.path("password.kif"), files.passwordsKey(),
                             core.config().configuration().knownPasswords);
  core.presentation().updateRetrievalMenus();
  core.presentation().buildTabsAndLists();
  core.onStatusTimer();
}

}  // namespace plumeroc::app
