#pragma once
// The outbox sending: sends outbox items through the SMTP server of the settings, one
// connection for the whole queue. An item is sent with its pack's attachments (images of the HTML
// body referred to by "cid:"), kept as a container in ARCHIVE/ENVOYES/ and only then removed
// from the outbox: an item is either wholly in the outbox or wholly sent (once the server has
// accepted it, it leaves the outbox even when its copy cannot be written; that is reported). A
// run's end tells how many items it left unsent.
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/transfer_events.h"
#include "engine/transfer_inputs.h"
#include "engine/transfer_questions.h"
#include "engine/worker_steps.h"
#include "net/cancel_signal.h"
#include "platform/main_thread.h"

namespace plumeroc::net {
class SmtpClient;
}

namespace plumeroc::engine {

class OutboxSendingJob {
 public:
  // Starts at once. queue: the ".mail" paths to send, in order (the outbox list, or one item).
  // Events and questions run on `main`.
  OutboxSendingJob(platform::MainThread& main, TransferEvents& events, TransferQuestions& questions,
                   TransferInputs inputs, std::vector<std::string> queue);
  // Stops the thread if it still runs and waits for it (see ServerCheckJob about where).
  ~OutboxSendingJob();
  OutboxSendingJob(const OutboxSendingJob&) = delete;
  OutboxSendingJob& operator=(const OutboxSendingJob&) = delete;

  // From any thread, returns at once: the message being sent is cut before its end, so the
  // server drops it and the item stays in the outbox.
  void stop() { thread_.request_stop(); }
  bool finished() const { return finished_; }

 private:
  void run(JobChannel& channel);
  // False when the connection is lost and cannot be made again: the items left stay queued.
  bool sendItem(JobChannel& channel, net::SmtpClient& client, std::size_t position, const std::string& mailPath);
  bool connect(JobChannel& channel, net::SmtpClient& client);

  platform::MainThread& main_;
  TransferEvents& events_;
  TransferQuestions& questions_;
  TransferInputs inputs_;
  std::vector<std::string> queue_;
  std::size_t unsent_ = 0;  // items left in the outbox (the worker's own)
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
