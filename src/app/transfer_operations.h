#pragma once
// The server operations of the main window and the tray: the starters of the check, the
// retrieval, the deletion and the sending with their exclusions and refusals, the queued tasks
// run by the 500 ms tick, the automatic check and sending ticks, and the stops. Check, retrieval
// and deletion exclude each other; sending runs beside them. Everything here runs on the main
// thread; each worker reaches the core through its own gate, so that a stop ends it at once even
// while it waits for a step.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/certificate_trust.h"
#include "app/dial_up_manager.h"
#include "app/observers.h"
#include "app/server_operations.h"
#include "app/transfer_models.h"
#include "net/connection.h"
#include "platform/connectivity.h"
#include "platform/group_commit.h"
#include "platform/main_thread.h"

namespace plumeroc::engine {
struct DeletionRequest;
struct RetrievalRequest;
struct TransferInputs;
}  // namespace plumeroc::engine

namespace plumeroc::app {

// The tasks window ("Taches à éffectuer"): shown on a refused start; its list is the core's tasks.
struct TasksWindow {
  bool visible = false;
  std::string label;  // the running operation
  struct Change {};
};

class TransferOperations final : public ServerOperations, public WorkerControl {
 public:
  struct Options {
    net::ConnectionOptions connection;  // authorities (the trusted certificates are the core's)
    platform::GroupCommit::Flush flush;
  };

  // Is the core's server operations and worker control while it lives; `connectivity` answers the
  // online test of "DESOP".
  TransferOperations(Application& app, platform::MainThread& mainThread, UiCallbacks& ui,
                     platform::Connectivity& connectivity, Options options);
  TransferOperations(Application& app, platform::MainThread& mainThread, UiCallbacks& ui,
                     platform::Connectivity& connectivity)
      : TransferOperations(app, mainThread, ui, connectivity, Options{{}, platform::GroupCommit::Flush::Auto}) {}
  // Stops every worker at once and waits for them.
  ~TransferOperations() override;
  TransferOperations(const TransferOperations&) = delete;
  TransferOperations& operator=(const TransferOperations&) = delete;

  // ServerOperations
  void check() override;
  void retrieveAll() override;
  void retrieveAccount(std::size_t account) override;
  void retrieveSelected(const std::vector<std::size_t>& listingRows) override;
  void deleteSelected(const std::vector<std::size_t>& listingRows) override;
  void send() override;
  void onCheckTimer() override;
  void onSendTimer() override;
  void onConnectionTimer() override;

  // Selected mode by date texts and sizes, as the command line gives them.
  void retrieveMatching(std::vector<std::string> dateTexts, std::vector<std::string> sizes);
  // Deletion on every account's server of the messages of those date texts and sizes.
  void deleteMatching(std::vector<std::string> dateTexts, std::vector<std::string> sizes);
  // The junk assistant's deletion: its ticked rows, each deleted one going to the anti-spam list.
  void deleteJunk(const std::vector<std::size_t>& junkRows);
  // The junk assistant's button: the rows ticked in the junk list (icon 1) are deleted on their
  // servers, the others whitened (sender to the whitelist, size to the whitened sizes); the lists
  // are saved. While another check, retrieval or deletion runs, nothing is deleted (said so).
  void finishJunkAssistant();
  // Sends one outbox item (its ".mail" path).
  void sendItem(const std::string& mailPath) override;

  // WorkerControl
  void stop(Operation op) override;
  void startSending() override { send(); }

  // No worker thread is left running.
  bool idle() const;
  // Ends the workers that have finished (the 500 ms tick does it too).
  void reap();

  TransferModels& models() { return models_; }
  const TasksWindow& tasksWindow() const { return tasksWindow_; }
  // Told after every change of the tasks window or of the task queue.
  int subscribeTasks(Observers<TasksWindow::Change>::Observer observer) {
    return tasksObservers_.subscribe(std::move(observer));
  }
  void unsubscribeTasks(int id) { tasksObservers_.unsubscribe(id); }
  // "&Bloquer la vérification Automatique": the check timer's ticks are ignored while blocked.
  bool checkTimerBlocked() const { return checkTimerBlocked_; }
  void setCheckTimerBlocked(bool blocked) { checkTimerBlocked_ = blocked; }
  // A check or a sending waits for a dial-up connection.
  bool checkPending() const { return checkPending_; }
  bool sendPending() const { return sendPending_; }
  // The connection that the automatic work brings up when the settings ask for it: dialled from
  // the offline ticks, told every tick whether an operation still runs, and starting here the
  // operation that waited for it.
  void setDialUp(DialUpManager* dialUp);
  void startPendingOperation(DialUpManager::Pending pending);

 private:
  class Job;
  template <class Worker>
  class JobOf;
  // What the jobs report to and ask (the transfer presenter and answers).
  struct Listeners;

  bool busy() const;
  void refuse(std::string_view refusal, std::string_view task);
  void logRunning();
  engine::TransferInputs inputs() const;
  void startCheck(bool checkAll);
  void startRetrieval(engine::RetrievalRequest request);
  void startDeletion(engine::DeletionRequest request);
  void startSending(std::vector<std::string> queue);
  void automaticCheck();
  void unblockCheck(std::string_view line);
  void dialFor(DialUpManager::Pending pending);
  std::unique_ptr<Job>& slot(Operation op);
  void retire(std::unique_ptr<Job>& job);
  engine::DeletionRequest deletionServers(const std::vector<std::pair<std::string, std::string>>& serverUsers) const;

  Application& app_;
  platform::MainThread& mainThread_;
  platform::Connectivity& connectivity_;
  Options options_;
  CertificateTrust trust_;
  TransferModels models_;
  std::unique_ptr<Listeners> listeners_;
  TasksWindow tasksWindow_;
  Observers<TasksWindow::Change> tasksObservers_;
  bool checkTimerBlocked_ = false;
  bool checkPending_ = false;
  bool sendPending_ = false;
  DialUpManager* dialUp_ = nullptr;
  std::unique_ptr<Job> check_, retrieve_, delete_, send_;
  // Workers whose flag was cleared while their last steps still run.
  std::vector<std::unique_ptr<Job>> retired_;
};

}  // namespace plumeroc::app
