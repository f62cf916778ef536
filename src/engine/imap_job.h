#pragma once
// An operation of an IMAP account (the folder tree, a folder created, renamed or deleted, a
// folder's messages listed, downloaded, deleted or moved), on a thread and a connection of its
// own, reporting through the transfer events. Messages are named by the folder's UIDVALIDITY and
// their UID, never by position: an operation on messages refuses to act when the folder's
// UIDVALIDITY is no longer the listing's. Nothing is lost: a download deletes nothing and reports
// a message only once its container is durable; a move removes the source only after the server
// confirmed the copy.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/transfer_events.h"
#include "engine/transfer_inputs.h"
#include "engine/transfer_questions.h"
#include "engine/worker_steps.h"
#include "net/cancel_signal.h"
#include "net/imap_client.h"
#include "platform/main_thread.h"

namespace plumeroc::engine {

struct ImapRequest {
  ImapOperation operation = ImapOperation::SyncFolders;
  std::size_t account = 0;  // in inputs.accounts
  std::string folder;       // server name: the folder acted on (created: the new one)
  std::string target;       // server name: a rename's new name, a move's destination
  std::uint32_t uidValidity = 0;     // the listing's, for the operations on messages
  std::vector<std::uint32_t> uids;   // the messages
};

class ImapJob {
 public:
  // Starts at once; events and questions run on `main`.
  ImapJob(platform::MainThread& main, TransferEvents& events, TransferQuestions& questions, TransferInputs inputs,
          ImapRequest request);
  ~ImapJob();
  ImapJob(const ImapJob&) = delete;
  ImapJob& operator=(const ImapJob&) = delete;

  // From any thread, returns at once: the connection is cut and the thread ends at its next step.
  void stop() { thread_.request_stop(); }
  bool finished() const { return finished_; }

  // Messages of one UID FETCH of a download: a batch is made durable, then reported.
  static constexpr std::size_t kDownloadBatch = 256;

 private:
  void run(JobChannel& channel);
  bool perform(JobChannel& channel, net::ImapClient& client, const AccountRef& ref);
  void syncFolders(JobChannel& channel, net::ImapClient& client, const AccountRef& ref);
  void listMessages(JobChannel& channel, net::ImapClient& client, const AccountRef& ref);
  void download(JobChannel& channel, net::ImapClient& client, const AccountRef& ref);
  void remove(JobChannel& channel, net::ImapClient& client, const AccountRef& ref);
  // SELECT the folder, refuse when its UIDVALIDITY changed, and the chosen UIDs it still holds
  // (those it lost are reported).
  std::vector<std::uint32_t> selectChosen(JobChannel& channel, net::ImapClient& client, const AccountRef& ref);

  platform::MainThread& main_;
  TransferEvents& events_;
  TransferQuestions& questions_;
  TransferInputs inputs_;
  ImapRequest request_;
  std::shared_ptr<net::CancelSignal> cancel_ = std::make_shared<net::CancelSignal>();
  std::atomic<bool> finished_{false};
  std::jthread thread_;
};

}  // namespace plumeroc::engine
