/*
 * Starts IMAP jobs, one active job per server, and gathers what their events report. Each start
 * builds the transfer inputs from the configuration, the connection options and the current
 * certificate trust. It clears the part of the results that its operation will fill and keeps a
 * Running that holds the job and the account's server. Events come back through report, which
 * fills the results, marks the server's job as ended on ImapEnded, and then passes the event to
 * the presenter and the subscribers. Erasing a Running destroys its GatedJob, which stops the
 * worker and closes its gate; reap, stop and stopAll do this erasing.
 */
#include "app/imap_operations.h"

#include <algorithm>

#include "app/gated_job.h"
#include "oauth/token_service.h"
#include "text/case.h"

namespace plumeroc::app {

class ImapOperations::Running {
 public:
  Running(platform::MainThread& main, CertificateTrust& trust, ImapOperations& owner, engine::TransferInputs inputs,
          engine::ImapRequest request, std::string server)
      : server_(std::move(server)), job_(main, trust, owner, owner.answers_, std::move(inputs), std::move(request)) {}
  bool finished() const { return job_.finished(); }
  // Not finished and its last event not run yet. A job whose last event runs is still ending:
  // its thread waits for that very step, so it is let be until it has finished.
  bool active() const { return !job_.finished() && !ended_; }
  // Set by report when its server's ImapEnded event runs. From then on, busy and idle no longer
  // count the job, even while its thread is still running.
  void ended() { ended_ = true; }
  const std::string& server() const { return server_; }

 private:
  std::string server_;
  bool ended_ = false;  // its last event has run
  // Declared last, so it is destroyed first: the worker is stopped and joined while server_ still
  // exists.
  GatedJob<engine::ImapJob> job_;
};

bool imapSpamLook(const filtering::SpamContext& context, const store::ServerHeader& header, std::uint64_t size,
                  std::time_t now) {
  // When no blocked line hits, the message is not spam and the trust check is skipped. The size is
  // passed as decimal text, so 2048 becomes "2048".
  if (!filtering::blockedLine(context, header.from, header.subject, header.date, now).hit) return false;
  return !filtering::trustedAtRetrieval(context, header.from, header.subject, std::to_string(size));
}

ImapOperations::ImapOperations(Application& app, platform::MainThread& mainThread, UiCallbacks& ui, Options options)
    : app_(app),
      mainThread_(mainThread),
      options_(std::move(options)),
      trust_(app),
      presenter_(app, ui, models_, {}),
      answers_(app, ui) {
  // Registers this object with the application's transfers; the destructor detaches it again by
  // passing nullptr.
  app_.transfers().attachImap(this);
}

ImapOperations::~ImapOperations() { app_.transfers().attachImap(nullptr); }

bool ImapOperations::busy(const std::string& server) const {
  // Server names are compared ignoring letter case, so "MAIL.host" and "mail.HOST" share one slot.
  // An ended or finished job never makes its server busy.
  return std::any_of(running_.begin(), running_.end(), [&](const auto& r) {
    return r->active() && text::equalsIgnoreCase(r->server(), server);
  });
}

bool ImapOperations::start(engine::ImapRequest request) {
  // Finished jobs are dropped before the busy check, so their entries do not pile up.
  reap();
  const auto& accounts = app_.config().configuration().accounts;
  // An account index past the list gives an empty server name, which is then checked and recorded
  // like any other name.
  const std::string server = request.account < accounts.size() ? accounts[request.account].server : std::string();
  if (busy(server)) return false;
  engine::TransferInputs inputs = engine::TransferInputs::from(app_.config().configuration(), app_.paths().dataDir);
  inputs.connection = options_.connection;
  inputs.connection.trusted = trust_.current();
  inputs.flush = options_.flush;
  inputs.tokens = oauth::TokenService::forDataFolder(app_.paths().dataDir);
  // Only the result that the operation fills is cleared: folders for a synchronisation, rows for a
  // listing, stored for a download. Other operations clear nothing, and failed is never reset
  // here.
  switch (request.operation) {
    case engine::ImapOperation::SyncFolders: results_.folders.clear(); break;
    case engine::ImapOperation::ListMessages: results_.rows.clear(); break;
    case engine::ImapOperation::Download: results_.stored.clear(); break;
    default: break;
  }
  // The entry stays in running_ until reap, stop or stopAll erases it; its server is the one that
  // busy matches.
  running_.push_back(std::make_unique<Running>(mainThread_, trust_, *this, std::move(inputs), std::move(request), server));
  return true;
}

void ImapOperations::stop(const std::string& server) {
  std::erase_if(running_, [&](const auto& r) {
    // Only active or finished jobs of that server are erased. A job whose last event has run but
    // whose thread has not finished is left, so that reap can remove it later.
    return (r->active() || r->finished()) && text::equalsIgnoreCase(r->server(), server);
  });
}

void ImapOperations::stopAll() {
  // Same rule as stop, applied to every server.
  std::erase_if(running_, [](const auto& r) { return r->active() || r->finished(); });
}

bool ImapOperations::idle() const {
  // True when there are no jobs, and also while every remaining job is only ending.
  return std::none_of(running_.begin(), running_.end(), [](const auto& r) { return r->active(); });
}

void ImapOperations::reap() {
  std::erase_if(running_, [](const auto& r) { return r->finished(); });
}

void ImapOperations::report(const engine::TransferEvent& event) {
  // The results are updated before the presenter and the observers see the event, so a subscriber
  // that reads results() already finds this event in them.
  if (const auto* folder = std::get_if<engine::event::ImapFolderFound>(&event)) {
    results_.folders.push_back(*folder);
  } else if (const auto* listed = std::get_if<engine::event::ImapMessageListed>(&event)) {
    const filtering::SpamContext context{app_.userData().antispam(), app_.userData().contacts(),
                                         app_.config().configuration().settings.spamExtremeBlocking};
    // The spam look is judged once, on arrival, against the anti-spam lists and the contacts as
    // they stand and the current time.
    results_.rows.push_back({*listed, imapSpamLook(context, listed->header, listed->size, std::time(nullptr))});
  } else if (const auto* stored = std::get_if<engine::event::MessageStored>(&event)) {
    results_.stored.push_back(stored->message.stored.path);
  } else if (std::holds_alternative<engine::event::ImapFailed>(event)) {
    results_.failed = true;
  } else if (const auto* ended = std::get_if<engine::event::ImapEnded>(&event)) {
    // Because start refuses a second active job for a server, this marks at most one job: the one
    // whose server matches the event's account, ignoring case.
    for (auto& r : running_)
      if (r->active() && text::equalsIgnoreCase(r->server(), ended->account.server)) r->ended();
  }
  presenter_.report(event);
  // spam is false for every event except a listing; for a listing, the row just pushed holds its
  // look.
  const bool spam = std::holds_alternative<engine::event::ImapMessageListed>(event) && results_.rows.back().spam;
  observers_.notify({event, spam});
}

}  // namespace plumeroc::app
