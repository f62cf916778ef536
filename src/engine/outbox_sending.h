#pragma once
// `THSEND`, the sending: sends outbox items through the SMTP server of the settings, one
// connection for the whole queue. An item is sent with its pack's attachments (images of the HTML
// body referred to by "cid:"), kept as a container in ARCHIVE/ENVOYES/ and only then removed
// from the outbox: an item is either wholly in the outbox or wholly sent (once the server has
// accepted it, it leaves the outbox even when its copy cannot be written; that is reported). A
// run that left items unsent says so at its end, and its failures go to the attention window.
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/transfer_inputs.h"
#include "engine/worker_hosts.h"
#include "engine/worker_steps.h"
#include "net/cancel_signal.h"
#include "platform/main_thread.h"

namespace plumeroc::net {
class SmtpClient;
}

namespace plumeroc::engine {

class THSEND {
 public:
  // Starts at once. queue: the ".mail" paths to send, in order (the outbox list, or one item).
  // The host's methods run on `main` through MainThread::sync.
  THSEND(platform::MainThread& main, SendingHost& host, TransferInputs inputs, std::vector<std::string> queue);
  // Stops the thread if it still runs and waits for it (see THNumber about where).
  ~THSEND();
  THSEND(const THSEND&) = delete;
  THSEND& operator=(const THSEND&) = delete;

  // From any thread, returns at once: the message being sent is cut before its end, so the
  // server drops it and the item stays in the outbox.
  void stop() { thread_.request_stop(); }
  bool finished() const { return finished_; }

 private:
  void run(WorkerSteps& steps);
  // False when the connection is lost and cannot be made again: the items left stay queued.
  bool sendItem(WorkerSteps& steps, net::SmtpClient& client, std::size_t position, const std::string& mailPath);
  bool connect(WorkerSteps& steps, net::SmtpClient& client);
  void endStep(WorkerSteps& steps);

  platform::MainThread& main_;
  SendingHost& host_;
  TransferInputs inputs_;
  std::vector<std::string> queue_;
  // What went wrong, for the end of the run (the worker's own).
  std::size_t unsent_ = 0;
  std::vector<std::string> failures_;
  std::shared_ptr<net::CancelSignal> cancel_ = std::make_shared<net::CancelSignal>();
  std::atomic<bool> finished_{false};
  std::jthread thread_;
};

// The content identifier of an attachment: a number below 1410065407 written with 10 digits.
std::string attachmentContentId(unsigned random);

// Every `<img src="NAME">` of the text becomes `<img src="cid:ID">`, and every page background
// ` background="NAME"` becomes ` background="cid:ID"`.
std::string referToContentId(std::string_view html, std::string_view name, std::string_view contentId);

}  // namespace plumeroc::engine
