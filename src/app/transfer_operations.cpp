/*
 * Starts or refuses the four transfer operations (check, retrieval, deletion, sending) on user
 * commands, timer ticks and dial-up callbacks, keeping one job slot per operation. A start sets
 * the operation's running flag, builds the engine inputs from the configuration, and runs the
 * engine job with the shared presenter and answers as listeners. Check, retrieval and deletion
 * exclude one another through busy(), while sending only excludes another send. Refused user
 * checks and retrievals are queued as task texts, which the connection timer replays once nothing
 * is busy, reaping finished jobs as it goes. A replaced job still running is retired rather than
 * destroyed.
 */
#include "app/transfer_operations.h"

#include <charconv>

#include "app/app_texts.h"
#include "app/gated_job.h"
#include "app/transfer_answers.h"
#include "app/transfer_presenter.h"
#include "app/transfer_texts.h"
#include "engine/outbox_sending.h"
#include "engine/retrieval.h"
#include "engine/server_check.h"
#include "oauth/token_service.h"
#include "engine/server_deletion.h"
#include "engine/transfer_inputs.h"
#include "store/store_texts.h"
#include "text/case.h"

namespace plumeroc::app {

// Owns the presenter and answers that every job is given as listeners.
struct TransferOperations::Listeners {
  Listeners(Application& app, UiCallbacks& ui, TransferModels& models, TransferPresenter::Hooks hooks)
      : presenter(app, ui, models, std::move(hooks)), answers(app, ui) {}
  TransferPresenter presenter;
  TransferAnswers answers;
};

// Lets the four slots and the retired list hold different engine jobs and only ask whether each
// has finished.
class TransferOperations::Job {
 public:
  virtual ~Job() = default;
  virtual bool finished() const = 0;
};

// Wraps one engine worker in a GatedJob, forwarding every constructor argument to it.
template <class Worker>
class TransferOperations::JobOf final : public TransferOperations::Job {
 public:
  template <class... Args>
  explicit JobOf(Args&&... args) : job_(std::forward<Args>(args)...) {}
  bool finished() const override { return job_.finished(); }

 private:
  GatedJob<Worker> job_;
};

namespace {

std::string text(std::string_view t) { return std::string(t); }

}  // namespace

TransferOperations::TransferOperations(Application& app, platform::MainThread& mainThread, UiCallbacks& ui,
                                       platform::Connectivity& connectivity, Options options)
    : app_(app),
      mainThread_(mainThread),
      connectivity_(connectivity),
      options_(std::move(options)),
      trust_(app) {
  // The first hook declines an automatic retrieval while a retrieval or deletion runs. The second
  // clears checkTimerBlocked_, so onCheckTimer starts checks again.
  TransferPresenter::Hooks hooks{[this] {
                                   // The check found mail and automatic retrieval is on.
                                   if (app_.transfers().flags().retrieving || app_.transfers().flags().deleting) {
                                     app_.log().logAndShow(texts::kRetrievalAlreadyRunning);
                                     return;
                                   }
                                   startRetrieval({});
                                 },
                                 [this] { checkTimerBlocked_ = false; }};
  listeners_ = std::make_unique<Listeners>(app, ui, models_, std::move(hooks));
  // attach takes this object in both roles, and the destructor detaches it before any job is
  // reset.
  app_.transfers().attach(*this, *this);
}

TransferOperations::~TransferOperations() {
  app_.transfers().detach();
  // The jobs go first, while the presenter and the models their events touch still exist.
  check_.reset();
  retrieve_.reset();
  delete_.reset();
  send_.reset();
  retired_.clear();
}

// Sending is left out: it runs beside the other three, which exclude one another.
bool TransferOperations::busy() const {
  const OperationFlags& f = app_.transfers().flags();
  return f.checking || f.retrieving || f.deleting;
}

// True only when no slot and no retired job is still running; an empty slot counts as idle.
bool TransferOperations::idle() const {
  for (const auto* job : {&check_, &retrieve_, &delete_, &send_})
    if (*job && !(*job)->finished()) return false;
  for (const auto& job : retired_)
    if (!job->finished()) return false;
  return true;
}

// Frees finished jobs from the slots and the retired list, at each connection-timer tick.
void TransferOperations::reap() {
  for (auto* job : {&check_, &retrieve_, &delete_, &send_})
    if (*job && (*job)->finished()) job->reset();
  std::erase_if(retired_, [](const std::unique_ptr<Job>& job) { return job->finished(); });
}

// Any value past Delete returns the sending slot.
std::unique_ptr<TransferOperations::Job>& TransferOperations::slot(Operation op) {
  switch (op) {
    case Operation::Check:
      return check_;
    case Operation::Retrieve:
      return retrieve_;
    case Operation::Delete:
      return delete_;
    case Operation::Send:
      break;
  }
  return send_;
}

// An unfinished job is moved to retired_ instead of being destroyed while it runs, and idle() and
// reap() keep watching it there.
void TransferOperations::retire(std::unique_ptr<Job>& job) {
  if (!job) return;
  if (job->finished())
    job.reset();
  else
    retired_.push_back(std::move(job));
}

void TransferOperations::stop(Operation op) {
  // Destroys the job directly, without retiring it; the running flag is left alone, so callers
  // such as unblockCheck clear it themselves.
  slot(op).reset();
  // A stopped transfer leaves no labels or gauge behind.
  if (op == Operation::Retrieve) models_.reception.clear();
  if (op == Operation::Send) models_.sending.clear();
}

// Built afresh for each job, so the configuration, trust and tokens are those at start time. The
// connection options are copied, then their trusted field is overridden by the current trust.
engine::TransferInputs TransferOperations::inputs() const {
  engine::TransferInputs in = engine::TransferInputs::from(app_.config().configuration(), app_.paths().dataDir);
  in.connection = options_.connection;
  in.connection.trusted = trust_.current();
  in.flush = options_.flush;
  in.tokens = oauth::TokenService::forDataFolder(app_.paths().dataDir);
  return in;
}

// ---- Refusals ----

void TransferOperations::logRunning() {
  // When several operations run, each is logged, and the label ends up naming the last one tested
  // in the order check, retrieval, deletion.
  const OperationFlags& f = app_.transfers().flags();
  if (f.checking) {
    app_.log().logOnly(texts::kCheckBlocked);
    tasksWindow_.label = text(texts::kCheckRunningLabel);
  }
  if (f.retrieving) {
    app_.log().logOnly(texts::kRetrieveBlocked);
    tasksWindow_.label = text(texts::kRetrieveRunningLabel);
  }
  if (f.deleting) {
    app_.log().logOnly(texts::kDeleteBlocked);
    tasksWindow_.label = text(texts::kDeleteRunningLabel);
  }
}

void TransferOperations::refuse(std::string_view refusal, std::string_view task) {
  app_.log().logAndShow(refusal);
  // Without an account the task could never run: queuing it would only refuse it again at
  // every tick.
  if (app_.config().configuration().accounts.empty()) return;
  // Logs what runs, queues the task text for onConnectionTimer, shows the tasks window and
  // notifies its observers.
  logRunning();
  app_.transfers().tasks().emplace_back(task);
  tasksWindow_.visible = true;
  tasksObservers_.notify({});
}

// ---- Starters ----

void TransferOperations::startCheck(bool checkAll) {
  // Retires the previous job before the slot is reused and sets the flag before the new job
  // exists. Clearing acknowledged new mail and failed accounts makes this run list only its own
  // failures.
  retire(check_);
  app_.transfers().flags().checking = true;
  models_.newMail.clearAcknowledged();
  models_.failedAccounts.clear();
  check_ = std::make_unique<JobOf<engine::ServerCheckJob>>(mainThread_, trust_, listeners_->presenter,
                                                           listeners_->answers, inputs(), checkAll);
}

void TransferOperations::startRetrieval(engine::RetrievalRequest request) {
  retire(retrieve_);
  app_.transfers().flags().retrieving = true;
  models_.newMail.clearAcknowledged();
  models_.failedAccounts.clear();
  retrieve_ = std::make_unique<JobOf<engine::RetrievalJob>>(mainThread_, trust_, listeners_->presenter,
                                                            listeners_->answers, inputs(), std::move(request));
}

// Unlike check and retrieval, deletion and sending leave the new-mail and failed-account state
// alone.
void TransferOperations::startDeletion(engine::DeletionRequest request) {
  retire(delete_);
  app_.transfers().flags().deleting = true;
  delete_ = std::make_unique<JobOf<engine::ServerDeletionJob>>(mainThread_, trust_, listeners_->presenter,
                                                               listeners_->answers, inputs(), std::move(request));
}

void TransferOperations::startSending(std::vector<std::string> queue) {
  retire(send_);
  app_.transfers().flags().sending = true;
  send_ = std::make_unique<JobOf<engine::OutboxSendingJob>>(mainThread_, trust_, listeners_->presenter,
                                                            listeners_->answers, inputs(), std::move(queue));
}

void TransferOperations::check() {
  // An empty account list goes through the same refusal, where refuse skips the queue.
  if (app_.config().configuration().accounts.empty() || busy()) {
    refuse(texts::kAlreadyChecking, texts::kCheckTask);
    return;
  }
  app_.log().logOnly(texts::kUserStartsCheck);
  startCheck(true);
}

void TransferOperations::retrieveAll() {
  if (app_.config().configuration().accounts.empty() || busy()) {
    refuse(texts::kAlreadyRetrieving, texts::kRetrieveTask);
    return;
  }
  app_.log().logAndShow(texts::kUserStartsRetrieval);
  startRetrieval({});
}

void TransferOperations::retrieveAccount(std::size_t account) {
  // An out-of-range account is ignored silently. A busy refusal queues the retrieve task text, a
  // space and the index, which onConnectionTimer parses back.
  if (account >= app_.config().configuration().accounts.size()) return;
  if (busy()) {
    refuse(texts::kAlreadyRetrieving, text(texts::kRetrieveTask) + " " + std::to_string(account));
    return;
  }
  engine::RetrievalRequest request;
  request.mode = engine::RetrievalRequest::Mode::OneAccount;
  request.account = account;
  startRetrieval(std::move(request));
}

// Cells are read at 1 plus the column because cell 0 is the caption. Out-of-range rows are
// skipped, but one row whose sender is unreadable aborts the whole selection after a warning.
void TransferOperations::retrieveSelected(const std::vector<std::size_t>& listingRows) {
  const ListModel& listing = app_.presentation().tabs().serverListing();
  std::vector<std::string> dates, sizes;
  for (const std::size_t i : listingRows) {
    if (i >= listing.size()) continue;
    if (listing.cell(i, 1 + kListingSender) == store::kUnreadableHeaderAddress) {
      app_.ui().inform(texts::kCaptionWarning, texts::kUnreadableSelected, MessageIcon::Information);
      return;
    }
    dates.emplace_back(listing.cell(i, 1 + kListingDate));
    sizes.emplace_back(listing.cell(i, 1 + kListingSize));
  }
  if (dates.empty()) return;
  retrieveMatching(std::move(dates), std::move(sizes));
}

void TransferOperations::retrieveMatching(std::vector<std::string> dateTexts, std::vector<std::string> sizes) {
  if (app_.config().configuration().accounts.empty() || dateTexts.empty()) return;
  // Unlike retrieveAll, this refusal is not queued.
  if (busy()) {
    app_.log().logAndShow(texts::kAlreadyRetrieving);
    logRunning();
    return;
  }
  app_.log().logOnly(texts::kUserStartsSelected);
  engine::RetrievalRequest request;
  request.mode = engine::RetrievalRequest::Mode::Selected;
  request.dateTexts = std::move(dateTexts);
  request.sizes = std::move(sizes);
  startRetrieval(std::move(request));
}

// Each server and user pair appears once, compared without case, so (S, U) and (s, u) yield one
// entry. The password comes from the first matching account and stays empty when none matches.
engine::DeletionRequest TransferOperations::deletionServers(
    const std::vector<std::pair<std::string, std::string>>& serverUsers) const {
  engine::DeletionRequest request;
  for (const auto& [server, user] : serverUsers) {
    bool seen = false;
    for (const auto& s : request.servers)
      seen = seen || (text::equalsIgnoreCase(s.host, server) && text::equalsIgnoreCase(s.user, user));
    if (seen) continue;
    engine::DeletionRequest::Server entry{server, user, ""};
    for (const auto& a : app_.config().configuration().accounts)
      if (text::equalsIgnoreCase(a.server, server) && text::equalsIgnoreCase(a.user, user)) {
        entry.password = a.password;
        break;
      }
    request.servers.push_back(std::move(entry));
  }
  return request;
}

void TransferOperations::deleteSelected(const std::vector<std::size_t>& listingRows) {
  const ListModel& listing = app_.presentation().tabs().serverListing();
  std::vector<std::pair<std::string, std::string>> serverUsers;
  std::vector<std::string> dates, sizes;
  // Dates and sizes stay in row order, paired by index, with one server and user pair per row.
  for (const std::size_t i : listingRows) {
    if (i >= listing.size()) continue;
    serverUsers.emplace_back(listing.cell(i, 1 + kListingServer), listing.cell(i, 1 + kListingUser));
    dates.emplace_back(listing.cell(i, 1 + kListingDate));
    sizes.emplace_back(listing.cell(i, 1 + kListingSize));
  }
  if (dates.empty()) return;
  // Mail deleted on the server is gone for good: the user confirms, and says whether the
  // operations that exclude a deletion may be stopped for it (sending does not, and goes on).
  if (app_.ui().ask(texts::kCaptionWarning, texts::kConfirmServerDeletion, MessageIcon::Question,
                    MessageButtons::YesNo) != Answer::Yes)
    return;
  if (busy()) {
    if (app_.ui().ask(texts::kCaptionError, texts::kStopOthersForDeletion, MessageIcon::Question,
                      MessageButtons::YesNo) != Answer::Yes) {
      logRunning();
      return;
    }
    // Only operations whose flag is set are stopped.
    for (const auto op : {Operation::Check, Operation::Retrieve, Operation::Delete})
      if (app_.transfers().flags().flag(op)) app_.transfers().stopOperation(op);
  }
  engine::DeletionRequest request = deletionServers(serverUsers);
  request.dateTexts = std::move(dates);
  request.sizes = std::move(sizes);
  startDeletion(std::move(request));
}

// Targets every non-IMAP account. When busy, it only logs what runs, with no prompt and no queue.
void TransferOperations::deleteMatching(std::vector<std::string> dateTexts, std::vector<std::string> sizes) {
  if (dateTexts.empty()) return;
  if (busy()) {
    logRunning();
    return;
  }
  std::vector<std::pair<std::string, std::string>> serverUsers;
  for (const auto& a : app_.config().configuration().accounts)
    if (!a.isImap()) serverUsers.emplace_back(a.server, a.user);
  engine::DeletionRequest request = deletionServers(serverUsers);
  request.dateTexts = std::move(dateTexts);
  request.sizes = std::move(sizes);
  startDeletion(std::move(request));
}

// Reads the junk cells: 0 server caption, 1 user, 4 date, 6 size. Does nothing when busy, and
// marks the request asSpam.
void TransferOperations::deleteJunk(const std::vector<std::size_t>& junkRows) {
  const ListModel& junk = models_.junk;
  std::vector<std::pair<std::string, std::string>> serverUsers;
  std::vector<std::string> dates, sizes;
  for (const std::size_t i : junkRows) {
    if (i >= junk.size()) continue;
    serverUsers.emplace_back(junk.cell(i, 0), junk.cell(i, 1));
    dates.emplace_back(junk.cell(i, 4));
    sizes.emplace_back(junk.cell(i, 6));
  }
  if (dates.empty() || busy()) return;
  engine::DeletionRequest request = deletionServers(serverUsers);
  request.dateTexts = std::move(dates);
  request.sizes = std::move(sizes);
  request.asSpam = true;
  startDeletion(std::move(request));
}

// Unticked rows count as wanted: their sender (cell 3) and size (cell 6) go to the whitelist and
// the whitened sizes. The lists are saved even when nothing is ticked; the ticked rows are then
// deleted unless a transfer is busy.
void TransferOperations::finishJunkAssistant() {
  const ListModel& junk = models_.junk;
  std::vector<std::size_t> ticked;
  filtering::AntispamLists& lists = app_.userData().antispam();
  for (std::size_t i = 0; i < junk.size(); ++i) {
    if (junk.row(i).icon == 1) {
      ticked.push_back(i);
      continue;
    }
    lists.whitelist.append(std::string(junk.cell(i, 3)));
    lists.whitenedSizes.emplace_back(junk.cell(i, 6));
  }
  try {
    app_.userData().saveAntispam(app_.config().files(), app_.log());
  } catch (const std::exception& e) {
    app_.log().logAndShow(e.what());
  }
  if (ticked.empty()) return;
  if (busy()) {
    app_.ui().inform(texts::kCaptionError, texts::kJunkBusy, MessageIcon::Error);
    return;
  }
  deleteJunk(ticked);
}

void TransferOperations::send() {
  if (app_.transfers().flags().sending) {
    app_.log().logAndShow(texts::kAlreadySending);
    app_.log().logOnly(texts::kSendingBlocked);
    return;
  }
  // Reloads the outbox before taking its paths, so the queue matches the outbox at this moment.
  app_.presentation().reloadOutbox();
  app_.log().logAndShow(texts::kUserStartsSending);
  startSending(app_.presentation().outboxPaths());
}

// Sends only the given path, without reloading the outbox.
void TransferOperations::sendItem(const std::string& mailPath) {
  if (app_.transfers().flags().sending) {
    app_.log().logAndShow(texts::kAlreadySending);
    app_.log().logOnly(texts::kSendingBlocked);
    return;
  }
  app_.log().logAndShow(texts::kUserStartsSending);
  startSending({mailPath});
}

// ---- Timers ----

void TransferOperations::automaticCheck() {
  app_.log().logOnly(texts::kAutoCheck);
  // Passes false for checkAll, where a user check passes true.
  startCheck(false);
}

// A check that runs while the others are idle may be stuck: "DEBLOCK" ends it and starts anew.
void TransferOperations::unblockCheck(std::string_view line) {
  app_.log().logAndShow(line);
  stop(Operation::Check);
  // stop() leaves the flag set, so it is cleared here.
  app_.transfers().flags().checking = false;
  automaticCheck();
}

// Without either setting, a check starts when nothing is busy. With the offline pause, an offline
// tick is skipped, and an online one checks when idle or may unblock a stuck check. With dialling,
// online ticks act alike, while offline ones mark a check pending and dial.
void TransferOperations::onCheckTimer() {
  const config::Settings& s = app_.config().configuration().settings;
  if (checkTimerBlocked_ || app_.config().configuration().accounts.empty()) return;
  if (!s.pauseAutomaticWhenOffline && !s.dialBeforeAutomatic) {
    if (!busy()) automaticCheck();
    return;
  }
  const bool online = connectivity_.online();
  const bool othersIdle = !app_.transfers().flags().retrieving && !app_.transfers().flags().deleting;
  if (s.pauseAutomaticWhenOffline) {
    if (!online) {
      app_.log().logOnly(texts::kOffline);
      return;
    }
    if (!busy()) {
      automaticCheck();
      return;
    }
    app_.log().logAndShow(texts::kAlreadyChecking2);
    if (s.unblockAutomaticCheck && othersIdle) {
      unblockCheck(texts::kUnblockOnline);
      return;
    }
  }
  // Reached when only dialling is set, or when pausing is set, the tick is online and busy, and no
  // unblock happened.
  if (!s.dialBeforeAutomatic) return;
  if (online) {
    if (!busy()) {
      automaticCheck();
      return;
    }
    app_.log().logAndShow(texts::kAlreadyChecking2);
    if (s.unblockAutomaticCheck && othersIdle) unblockCheck(texts::kUnblockDialUp);
    return;
  }
  // startPendingOperation clears this flag when the dial-up manager starts the check.
  checkPending_ = true;
  dialFor(DialUpManager::Pending::Check);
}

void TransferOperations::onSendTimer() {
  const config::Settings& s = app_.config().configuration().settings;
  // An empty outbox tab skips the tick.
  if (app_.presentation().tabs().outbox().empty()) return;
  if (!s.pauseAutomaticWhenOffline && !s.dialBeforeAutomatic) {
    // send() itself declines when a send is already running.
    send();
    return;
  }
  const bool online = connectivity_.online();
  if (online) {
    if (app_.transfers().flags().sending) {
      app_.log().logAndShow(texts::kAlreadySending2);
      return;
    }
    app_.log().logOnly(texts::kAutoSend);
    send();
    return;
  }
  if (s.pauseAutomaticWhenOffline) {
    app_.log().logOnly(texts::kOffline);
    return;
  }
  // Reached offline with only dialling set; the send starts once the manager reports a connection.
  sendPending_ = true;
  dialFor(DialUpManager::Pending::Sending);
}

// With no dial-up manager, only the dialling text is logged, and the pending flag stays set.
void TransferOperations::dialFor(DialUpManager::Pending pending) {
  if (dialUp_)
    dialUp_->dialAutomatically(pending);
  else
    app_.log().logAndShow(texts::kDialing);
}

void TransferOperations::setDialUp(DialUpManager* dialUp) {
  dialUp_ = dialUp;
  // The manager calls startPendingOperation when its connection is up; passing null drops the
  // manager without touching the starter it was given.
  if (dialUp_) dialUp_->setPendingStarter([this](DialUpManager::Pending pending) { startPendingOperation(pending); });
}

// A pending check is declined while a check or retrieval runs, but not during a deletion. A
// pending send reloads the outbox first, as send() does.
void TransferOperations::startPendingOperation(DialUpManager::Pending pending) {
  if (pending == DialUpManager::Pending::Check) {
    checkPending_ = false;
    if (app_.transfers().flags().checking || app_.transfers().flags().retrieving) {
      app_.log().logAndShow(texts::kAlreadyChecking);
      return;
    }
    startCheck(false);
    return;
  }
  sendPending_ = false;
  if (app_.transfers().flags().sending) {
    app_.log().logAndShow(texts::kAlreadySending);
    return;
  }
  app_.presentation().reloadOutbox();
  startSending(app_.presentation().outboxPaths());
}

// At each tick, finished jobs are reaped, and when nothing is busy the oldest queued task is
// replayed. Observers are notified only when the queue length, the window's visibility or its
// label changed.
void TransferOperations::onConnectionTimer() {
  reap();
  auto& tasks = app_.transfers().tasks();
  const TasksWindow before = tasksWindow_;
  const std::size_t queued = tasks.size();
  if (!busy() && !tasks.empty()) {
    // Copied before erase, since the front element is destroyed by it.
    const std::string task = tasks.front();
    tasks.erase(tasks.begin());
    const std::string oneAccount = text(texts::kRetrieveTask) + " ";
    if (task == texts::kRetrieveTask) {
      retrieveAll();
      tasksWindow_.label = text(texts::kRetrieveRunningLabel);
    } else if (task == texts::kCheckTask) {
      check();
      tasksWindow_.label = text(texts::kCheckRunningLabel);
    } else if (task.starts_with(oneAccount)) {
      std::size_t account = 0;
      const char* first = task.data() + oneAccount.size();
      const char* last = task.data() + task.size();
      // The index must fill the rest of the text and be below the account count. With three
      // accounts, " 2" retrieves account 2, while " 2x" or " 3" drops the task, though the label
      // is still set.
      const auto [end, error] = std::from_chars(first, last, account);
      if (error == std::errc() && end == last && account < app_.config().configuration().accounts.size()) {
        engine::RetrievalRequest request;
        request.mode = engine::RetrievalRequest::Mode::OneAccount;
        request.account = account;
        startRetrieval(std::move(request));
      }
      tasksWindow_.label = text(texts::kRetrieveRunningLabel);
    }
  }
  if (tasks.empty()) tasksWindow_.visible = false;
  if (tasks.size() != queued || before.visible != tasksWindow_.visible || before.label != tasksWindow_.label)
    tasksObservers_.notify({});
  // The dial-up manager gets each tick, with whether any operation flag is set.
  if (dialUp_) dialUp_->onTick(app_.transfers().flags().any());
}

}  // namespace plumeroc::app
