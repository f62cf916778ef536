#pragma once
// `THDELETE`, the server deletion: deletes chosen messages on the POP3 servers without
// downloading them. Messages are known by the two values the server listing rows carry, their
// date text and size, matched independently; each match uses up one date and one size.
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "engine/transfer_inputs.h"
#include "engine/worker_hosts.h"
#include "engine/worker_steps.h"
#include "net/cancel_signal.h"
#include "platform/main_thread.h"

namespace plumeroc::engine {

struct DeletionRequest {
  // One per distinct server and user name among the chosen rows. The port and the secure flag
  // come from the account of that server and user (port 110 without TLS when there is none).
  struct Server {
    std::string host, user, password;
  };
  std::vector<Server> servers;
  std::vector<std::string> dateTexts, sizes;
  bool spamRows = false;  // the junk assistant's deletion: an anti-spam list row per message
};

class THDELETE {
 public:
  // Starts at once; the host's methods run on `main` through MainThread::sync.
  THDELETE(platform::MainThread& main, DeletionHost& host, TransferInputs inputs, DeletionRequest request);
  // Stops the thread if it still runs and waits for it (see THNumber about where).
  ~THDELETE();
  THDELETE(const THDELETE&) = delete;
  THDELETE& operator=(const THDELETE&) = delete;

  // From any thread, returns at once: without QUIT the server deletes nothing of the session.
  void stop() { thread_.request_stop(); }
  bool finished() const { return finished_; }

 private:
  void run(WorkerSteps& steps);
  void serve(WorkerSteps& steps, const DeletionRequest::Server& server);

  platform::MainThread& main_;
  DeletionHost& host_;
  TransferInputs inputs_;
  DeletionRequest request_;
  std::shared_ptr<net::CancelSignal> cancel_ = std::make_shared<net::CancelSignal>();
  std::atomic<bool> finished_{false};
  std::jthread thread_;
};

}  // namespace plumeroc::engine
