#pragma once
// The server deletion: deletes chosen messages on the POP3 servers without downloading them.
// Messages are known by the two values a check gives of them, their date text and size, matched
// independently; each match uses up one date and one size.
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "engine/transfer_events.h"
#include "engine/transfer_inputs.h"
#include "engine/transfer_questions.h"
#include "engine/worker_steps.h"
#include "net/cancel_signal.h"
#include "platform/main_thread.h"

namespace plumeroc::engine {

struct DeletionRequest {
  // One per distinct server and user name among the chosen messages. The port and the secure flag
  // come from the account of that server and user (port 110 without TLS when there is none).
  struct Server {
    std::string host, user, password;
  };
  std::vector<Server> servers;
  std::vector<std::string> dateTexts, sizes;
  bool asSpam = false;  // the junk assistant's deletion: each deleted message was spam
};

class ServerDeletionJob {
 public:
  // Starts at once; events and questions run on `main`.
  ServerDeletionJob(platform::MainThread& main, TransferEvents& events, TransferQuestions& questions,
                    TransferInputs inputs, DeletionRequest request);
  // Stops the thread if it still runs and waits for it (see ServerCheckJob about where).
  ~ServerDeletionJob();
  ServerDeletionJob(const ServerDeletionJob&) = delete;
  ServerDeletionJob& operator=(const ServerDeletionJob&) = delete;

  // From any thread, returns at once: without QUIT the server deletes nothing of the session.
  void stop() { thread_.request_stop(); }
  bool finished() const { return finished_; }

 private:
  void run(JobChannel& channel);
  void serve(JobChannel& channel, const DeletionRequest::Server& server);

  platform::MainThread& main_;
  TransferEvents& events_;
  TransferQuestions& questions_;
  TransferInputs inputs_;
  DeletionRequest request_;
  std::shared_ptr<net::CancelSignal> cancel_ = std::make_shared<net::CancelSignal>();
  std::atomic<bool> finished_{false};
  std::jthread thread_;
};

}  // namespace plumeroc::engine
