#pragma once
// The starters of the IMAP operations: one operation per server at a time (a second one is
// refused until the first ends or is stopped), each a worker with its own gate and connection;
// their events go to the transfer presenter (log lines, downloaded messages registered in the
// catalogue and their folder's list) and what they found is kept here for the IMAP tab and the
// command line. Runs on the main thread.
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/certificate_trust.h"
#include "app/observers.h"
#include "app/transfer_answers.h"
#include "app/transfer_presenter.h"
#include "engine/imap_job.h"
#include "platform/group_commit.h"
#include "platform/main_thread.h"

namespace plumeroc::app {

// A message of the listed folder, with its spam look.
struct ImapRow {
  engine::event::ImapMessageListed message;
  bool spam = false;
};

// What the last operations found.
struct ImapResults {
  std::vector<engine::event::ImapFolderFound> folders;  // the last synchronisation's
  std::vector<ImapRow> rows;                            // the last listing's
  std::vector<std::string> stored;                      // containers of the last download
  bool failed = false;                                  // an operation failed since the last clear
};

// An operation's event as the IMAP tab follows it, after the results took it; spam: a listed
// message's spam look.
struct ImapChange {
  const engine::TransferEvent& event;
  bool spam = false;
};

// The spam look of a listed message: a blocked line hits and the sender is not trusted.
bool imapSpamLook(const filtering::SpamContext& context, const store::ServerHeader& header, std::uint64_t size,
                  std::time_t now);

class ImapOperations final : public engine::TransferEvents, public ImapActivity {
 public:
  struct Options {
    net::ConnectionOptions connection;
    platform::GroupCommit::Flush flush = platform::GroupCommit::Flush::Auto;
  };
  ImapOperations(Application& app, platform::MainThread& mainThread, UiCallbacks& ui, Options options);
  ~ImapOperations() override;
  ImapOperations(const ImapOperations&) = delete;
  ImapOperations& operator=(const ImapOperations&) = delete;

  // Starts the operation; false (nothing started) while one runs for that account's server. An
  // operation whose last event has run no longer counts: what follows it may start then.
  bool start(engine::ImapRequest request);
  bool busy(const std::string& server) const;
  // Stops the operation of that server at once; its events not yet run are dropped.
  void stop(const std::string& server);
  // Stops every operation at once (the stop commands, the settings window).
  void stopAll() override;
  bool idle() const override;
  // Ends the workers that have finished.
  void reap();
  ImapResults& results() { return results_; }

  void report(const engine::TransferEvent& event) override;

  int subscribe(Observers<ImapChange>::Observer observer) { return observers_.subscribe(std::move(observer)); }
  void unsubscribe(int id) { observers_.unsubscribe(id); }

 private:
  class Running;

  Application& app_;
  platform::MainThread& mainThread_;
  Options options_;
  CertificateTrust trust_;
  TransferModels models_;
  TransferPresenter presenter_;
  TransferAnswers answers_;
  ImapResults results_;
  std::vector<std::unique_ptr<Running>> running_;
  Observers<ImapChange> observers_;
};

}  // namespace plumeroc::app
