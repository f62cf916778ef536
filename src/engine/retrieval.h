#pragma once
// The retrieval: downloads the messages of the POP3 accounts (RETR, pipelined), has
// the message writer store each one, and deletes them on the server. Nothing is lost: the
// containers of a session are flushed to disk together before QUIT, the only moment a POP3 server
// deletes anything; a message that cannot be stored stays on the server.
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "engine/transfer_events.h"
#include "engine/transfer_inputs.h"
#include "engine/transfer_questions.h"
#include "engine/worker_steps.h"
#include "net/cancel_signal.h"
#include "net/message_lines.h"
#include "platform/main_thread.h"

namespace plumeroc::engine {

class RetrievalWriterHost;

struct RetrievalRequest {
  enum class Mode {
    All,         // every account, every message
    OneAccount,  // the account `account`, every message
    Selected,    // every account, only the messages chosen by date text and size
  };
  Mode mode = Mode::All;
  std::size_t account = 0;
  // Selected mode: the date texts and the sizes of the chosen messages (matched independently;
  // each match uses up one of each).
  std::vector<std::string> dateTexts, sizes;
};

class RetrievalJob {
 public:
  // Starts at once; events and questions run on `main`.
  RetrievalJob(platform::MainThread& main, TransferEvents& events, TransferQuestions& questions, TransferInputs inputs,
               RetrievalRequest request);
  // Stops the thread if it still runs and waits for it (see ServerCheckJob about where).
  ~RetrievalJob();
  RetrievalJob(const RetrievalJob&) = delete;
  RetrievalJob& operator=(const RetrievalJob&) = delete;

  // From any thread, returns at once: the connection is cut without QUIT, so the server deletes
  // nothing of the session; the messages already stored are whole and journaled, and the next
  // retrieval does not store them again.
  void stop() { thread_.request_stop(); }
  bool finished() const { return finished_; }

 private:
  void run(JobChannel& channel);
  void retrieveAccount(JobChannel& channel, std::size_t index);
  // One session with the account's server; true when a message too large to be read to its end
  // cut it: that message is remembered as refused, and a new session takes the ones after it.
  bool retrieveSession(JobChannel& channel, std::size_t index);
  enum class StoreOutcome {
    Stored,
    SavedRaw,  // the writer could not store it: its raw lines are in a file of the data directory
    Failed,    // neither
  };
  StoreOutcome storeMessage(JobChannel& channel, RetrievalWriterHost& writerHost, const AccountRef& account,
                            std::uint32_t number, const std::string& uid, std::uint64_t size,
                            const net::MessageLines& lines, bool selected);
  // The raw lines of a message the writer could not store, as "MIME" + number + ".txt" in the
  // data directory; its path, or "" when even that failed.
  std::string saveRawMessage(const net::MessageLines& lines);

  platform::MainThread& main_;
  TransferEvents& events_;
  TransferQuestions& questions_;
  TransferInputs inputs_;
  RetrievalRequest request_;
  // The download question's answers kept for the rest of the run (DownloadAnswer::sameForOthers).
  bool sameAnswers_ = false;
  DownloadAnswer lastAnswer_;
  std::shared_ptr<net::CancelSignal> cancel_ = std::make_shared<net::CancelSignal>();
  std::atomic<bool> finished_{false};
  std::jthread thread_;
};

}  // namespace plumeroc::engine
