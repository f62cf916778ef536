#pragma once
// The server check: visits every POP3 account, lists the messages waiting there with their
// headers (TOP n 0, pipelined), runs the check-time anti-spam tests, sets spam aside for the junk
// assistant or deletes it on the server with a spam record, and asks for the junk review at its
// end. It never downloads a message body.
#include <atomic>
#include <memory>
#include <thread>

#include "engine/transfer_events.h"
#include "engine/transfer_inputs.h"
#include "engine/transfer_questions.h"
#include "engine/worker_steps.h"
#include "net/cancel_signal.h"
#include "platform/main_thread.h"

namespace plumeroc::engine {

class ServerCheckJob {
 public:
  // Starts at once. checkAll: every POP3 account (a check the user asked for); otherwise only the
  // accounts checked automatically (the timer's check). Events and questions run on `main`.
  ServerCheckJob(platform::MainThread& main, TransferEvents& events, TransferQuestions& questions,
                 TransferInputs inputs, bool checkAll);
  // Stops the thread if it still runs and waits for it. Destroy it where a step in flight cannot
  // wait for you: on another thread than `main`, or after `main` stopped serving the thread (a
  // closed gate), since a step waits for the main thread.
  ~ServerCheckJob();
  ServerCheckJob(const ServerCheckJob&) = delete;
  ServerCheckJob& operator=(const ServerCheckJob&) = delete;

  // From any thread, returns at once: the connection is cut and the thread ends at its next step
  // without its last events (the stopper clears the flag). A spam record is written whole or not.
  void stop() { thread_.request_stop(); }
  bool finished() const { return finished_; }

 private:
  struct Summary {
    std::size_t total = 0;  // messages on the servers
    std::size_t junk = 0;   // junk candidates
  };
  void run(JobChannel& channel);
  void checkAccount(JobChannel& channel, std::size_t index, Summary& summary);

  platform::MainThread& main_;
  TransferEvents& events_;
  TransferQuestions& questions_;
  TransferInputs inputs_;
  bool checkAll_;
  std::shared_ptr<net::CancelSignal> cancel_ = std::make_shared<net::CancelSignal>();
  std::atomic<bool> finished_{false};
  std::jthread thread_;  // last: joined before the members it uses go
};

}  // namespace plumeroc::engine
