#pragma once
// `THNumber`, the server check: visits every POP3 account, lists the messages waiting there with
// their headers (TOP n 0, pipelined), runs the check-time anti-spam tests, sets spam aside for
// the junk assistant or deletes it on the server with a spam record, and ends with the
// notifications and, when asked, the automatic retrieval. It never downloads a message body.
#include <atomic>
#include <memory>
#include <thread>

#include "engine/transfer_inputs.h"
#include "engine/worker_hosts.h"
#include "engine/worker_steps.h"
#include "net/cancel_signal.h"
#include "platform/main_thread.h"

namespace plumeroc::engine {

class THNumber {
 public:
  // Starts at once. checkAll: every POP3 account (a check the user asked for); otherwise only the
  // accounts whose automatic-check flag is "Oui" (the timer's check). The host's methods run on
  // `main` through MainThread::sync.
  THNumber(platform::MainThread& main, CheckHost& host, TransferInputs inputs, bool checkAll);
  // Stops the thread if it still runs and waits for it. Destroy it where a step in flight cannot
  // wait for you: on another thread than `main`, or after `main` stopped serving the thread (a
  // closed gate), since a step waits for the main thread.
  ~THNumber();
  THNumber(const THNumber&) = delete;
  THNumber& operator=(const THNumber&) = delete;

  // From any thread, returns at once: the connection is cut and the thread ends at its next step
  // without its end steps (the stopper clears the flag). A spam record is written whole or not.
  void stop() { thread_.request_stop(); }
  bool finished() const { return finished_; }

 private:
  struct Summary;
  void run(WorkerSteps& steps);
  void checkAccount(WorkerSteps& steps, std::size_t index, Summary& summary);

  platform::MainThread& main_;
  CheckHost& host_;
  TransferInputs inputs_;
  bool checkAll_;
  std::shared_ptr<net::CancelSignal> cancel_ = std::make_shared<net::CancelSignal>();
  std::atomic<bool> finished_{false};
  std::jthread thread_;  // last: joined before the members it uses go
};

}  // namespace plumeroc::engine
