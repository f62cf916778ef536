/*
 * TransferPresenter turns the engine's transfer events into changes on screen and in the models.
 * report hands each event to the overload of on for its type, and those overloads update the
 * account summary, server listing, junk and spam lists, log, status text, progress bar and the
 * application's transfer flags. Each account's view lives in accounts_, grown on demand. During a
 * check, notice_ gathers the message total, senders and subjects from JobStarted to JobFinished,
 * where a nonzero total may start a retrieval and raise the new-mail notice. Sending failures
 * collect in sendingFailures_ from the sending's start and go to the attention list at its end.
 */
#include "app/transfer_presenter.h"

#include <algorithm>

#include "app/app_texts.h"
#include "app/transfer_event_texts.h"
#include "app/transfer_texts.h"
#include "filtering/antispam_lists.h"
#include "net/net_texts.h"
#include "platform/date_text.h"
#include "store/stored_message.h"

namespace plumeroc::app {
namespace {

using engine::AccountFailure;
using engine::Job;
namespace event = engine::event;

// A listed message larger than this adds 4 to its server listing row's icon.
constexpr std::uint64_t kLargeMessage = 1000000;

// Gives a std::string, so that a concatenation can begin with a text constant, which is a
// string_view.
std::string text(std::string_view t) { return std::string(t); }

// "hh:mm:ss" of a moment, local time.
std::string timeText(std::time_t when) { return platform::dateText(when).substr(11); }

// Removes the first row whose cells match; false when none does.
template <typename Match>
bool removeFirst(ListModel& list, Match match) {
  // Only the first matching row is removed, so rows that look alike (for example two messages of
  // the same size) lose one row for each event.
  for (std::size_t i = 0; i < list.size(); ++i)
    if (match(list.row(i))) {
      list.removeAt(i);
      return true;
    }
  return false;
}

// A row with too few cells reads as empty here instead of indexing past the end.
std::string_view subItem(const ListRow& row, std::size_t i) {
  return i < row.subItems.size() ? std::string_view(row.subItems[i]) : std::string_view();
}

// Only the first character is tested; an empty string gives false.
bool startsWithDigit(const std::string& s) { return !s.empty() && s[0] >= '0' && s[0] <= '9'; }

}  // namespace

TransferPresenter::TransferPresenter(Application& app, UiCallbacks& ui, TransferModels& models, Hooks hooks)
    : app_(app), ui_(ui), models_(models), hooks_(std::move(hooks)) {}

// Every alternative of TransferEvent needs an on overload, because std::visit picks it at compile
// time.
void TransferPresenter::report(const engine::TransferEvent& event) {
  std::visit([this](const auto& e) { on(e); }, event);
}

// ---- Accounts ----

TransferPresenter::AccountView& TransferPresenter::view(const engine::AccountRef& account) {
  // An event with no account index gets noAccount_, reset on every such call, so its writes never
  // reach accounts_ and last only until the next such event.
  if (account.index == engine::AccountRef::kNoIndex) return noAccount_ = {};
  // The views grow to cover the index; for example index 3 with 1 view resizes to 4, and the new
  // views start default.
  if (accounts_.size() <= account.index) accounts_.resize(account.index + 1);
  return accounts_[account.index];
}

// Works on a copy of the row, padded to three cells so that cells 1 and 2 exist, then puts it
// back. An index beyond the summary's rows is ignored.
void TransferPresenter::setAccountCell(const engine::AccountRef& account, std::size_t cell, const std::string& text) {
  ListModel& rows = app_.presentation().tabs().accountSummary();
  if (account.index >= rows.size()) return;
  ListRow row = rows.row(account.index);
  row.subItems.resize(3);
  row.subItems[cell] = text;
  rows.replace(account.index, std::move(row));
}

void TransferPresenter::accountStatusAndStatus(const engine::AccountRef& account, const std::string& text) {
  setAccountCell(account, 1, text);
  app_.log().setStatusText(text);
}

void TransferPresenter::accountStatusAndLog(const engine::AccountRef& account, const std::string& text) {
  setAccountCell(account, 1, text);
  app_.log().logAndShow(text);
}

// Each failed account index is recorded once; an event without an index is not recorded.
void TransferPresenter::markFailed(const engine::AccountRef& account) {
  auto& failures = models_.failedAccounts;
  if (account.index != engine::AccountRef::kNoIndex &&
      std::find(failures.begin(), failures.end(), account.index) == failures.end())
    failures.push_back(account.index);
}

void TransferPresenter::addSpamRow(ListRow row) { app_.presentation().tabs().spamList().append(std::move(row)); }

// ---- Jobs ----

void TransferPresenter::on(const event::JobStarted& e) {
  // Only the check and the deletion raise their transfer flags here.
  switch (e.job) {
    case Job::Check:
      app_.presentation().tabs().serverListing().clear();
      models_.junk.clear();
      app_.transfers().flags().checking = true;
      app_.log().logAndShow(texts::kCheckSearching);
      models_.newMail.setTray(NewMailState::Tray::Searching);
      for (std::size_t i = 0; i < app_.presentation().tabs().accountSummary().size(); ++i)
        setAccountCell({i, {}, {}}, 2, "");
      // The notice starts empty, so the totals counted at JobFinished belong to this check alone.
      notice_ = {};
      break;
    case Job::Retrieval:
      models_.newMail.setTray(NewMailState::Tray::Searching);
      app_.presentation().statusProgress().set(0, 0);
      break;
    case Job::Deletion:
      app_.transfers().flags().deleting = true;
      break;
    case Job::Sending:
      sendingFailures_.clear();
      break;
  }
}

// The server visits of the check are over; its JobFinished comes later and decides on the notice.
void TransferPresenter::on(const event::ServersChecked&) {
  app_.log().logAndShow(texts::kCheckEnd);
  app_.transfers().flags().checking = false;
  app_.presentation().statusProgress().set(1, 1);
  models_.newMail.setTray(NewMailState::Tray::Idle);
}

void TransferPresenter::on(const event::JobFinished& e) {
  switch (e.job) {
    case Job::Check:
      // With no message counted, neither the automatic retrieval nor the new-mail notice happens.
      // The retrieval hook is optional and runs before the notice is raised.
      if (notice_.total > 0) {
        if (app_.config().configuration().settings.autoRetrieve && hooks_.retrieveAfterCheck)
          hooks_.retrieveAfterCheck();
        models_.newMail.raise(app_.config().configuration().settings, notice_,
                              app_.presentation().tabs().serverListing().size());
      }
      app_.log().logAndShow(texts::kCheckThreadEnd);
      break;
    case Job::Retrieval:
      app_.log().logAndShow(texts::kRetrievalEnd);
      // The reports are built from the run, and the run is reset so that the next retrieval starts
      // with nothing recorded.
      models_.ruleReports = models_.ruleRun.reports(app_.userData().rules());
      models_.ruleRun = {};
      if (!models_.ruleReports.empty()) ui_.showRuleReports();
      models_.newMail.setTray(NewMailState::Tray::Idle);
      models_.reception.clear();
      app_.log().logAndShow(texts::kRetrievalThreadEnd);
      app_.transfers().flags().retrieving = false;
      break;
    case Job::Deletion:
      app_.transfers().flags().deleting = false;
      break;
    case Job::Sending: {
      // Unsent items take priority: with unsent 2 the text is the failed text, then "2", then the
      // count text. Otherwise the text tells whether any failure was recorded.
      const std::string end = e.unsent > 0 ? text(texts::kSendingThreadFailed) + std::to_string(e.unsent) +
                                                 text(texts::kNotSentCount)
                              : sendingFailures_.empty() ? text(texts::kSendingThreadEnd)
                                                         : text(texts::kSendingThreadErrors);
      models_.newMail.setTray(NewMailState::Tray::Idle);
      if (hooks_.checkTimerEnabled) hooks_.checkTimerEnabled();
      models_.sending.clear();
      models_.sendingState.clear();
      // The recipients whitelisted during the run are kept; the run's end is the last word.
      try {
        app_.userData().saveAntispam(app_.config().files(), app_.log());
      } catch (const std::exception& error) {
        app_.log().logAndShow(error.what());
      }
      app_.log().logAndShow(end);
      app_.presentation().reloadOutbox();
      app_.transfers().flags().sending = false;
      // The failures reach the attention list only after the end line is logged.
      if (!sendingFailures_.empty()) {
        for (const auto& line : sendingFailures_) app_.log().addAttention(line);
        ui_.showAttention();
      }
      break;
    }
  }
}

void TransferPresenter::on(const event::AccountVisited& e) {
  switch (e.job) {
    case Job::Check:
      // Resetting the view clears opened and the senders gathered on the account's last check.
      view(e.account) = {};
      app_.log().setStatusText(texts::kCheckSearching);
      app_.presentation().statusProgress().set(static_cast<int>(e.account.index), static_cast<int>(e.accounts));
      break;
    case Job::Retrieval:
      accountStatusAndLog(e.account, text(texts::kRetrieving));
      break;
    case Job::Deletion:
      app_.log().logAndShow(texts::kDeletionStarts);
      app_.log().logOnly(texts::kDeletionEngaged);
      app_.log().addAttention(text(texts::kDeletionEngaged));
      break;
    case Job::Sending:
      break;
  }
}

void TransferPresenter::on(const event::AccountConnecting& e) {
  if (e.job == Job::Check) {
    // Opened stays false until the account reports its count, and an AnswerTooLarge failure relies
    // on that.
    view(e.account).opened = false;
    setAccountCell(e.account, 1, text(texts::kConnecting));
  } else if (e.job == Job::Retrieval) {
    accountStatusAndStatus(e.account, text(texts::kConnectingTo) + e.account.server + " -> " + e.account.user);
  }
}

void TransferPresenter::on(const event::AccountOpened& e) {
  if (e.job == Job::Check) {
    view(e.account).opened = true;
    // The total adds up over the accounts: 3 messages then 2 messages give 5.
    notice_.total += e.messages;
    setAccountCell(e.account, 1,
                   timeText(e.at) + (e.messages != 0 ? text(texts::kThereAre) + std::to_string(e.messages) +
                                                           text(texts::kMessagesOnServer)
                                                     : text(texts::kNoMessageOnServer)));
    app_.log().setStatusText(text(texts::kHeadersOf) + e.account.server + " : " + e.account.user);
  } else if (e.job == Job::Deletion) {
    app_.log().logAndShow(text(texts::kConnection) + e.account.server);
  }
}

void TransferPresenter::on(const event::AccountDone& e) {
  switch (e.job) {
    case Job::Check:
      // The senders cell is written only when this account listed someone, and stays empty
      // otherwise.
      if (const std::string& senders = view(e.account).senders; !senders.empty()) setAccountCell(e.account, 2, senders);
      break;
    case Job::Retrieval:
      accountStatusAndStatus(e.account, timeText(e.at) + text(texts::kCommunicationEnded));
      break;
    case Job::Deletion:
      app_.log().logOnly(texts::kDeletionThreadEnd);
      app_.log().addAttention(text(texts::kDeletionThreadEnd));
      break;
    case Job::Sending:
      break;
  }
}

void TransferPresenter::on(const event::AccountFailed& e) {
  switch (e.job) {
    case Job::Check: {
      // A connection error shows as it is; the other failures have their own texts.
      bool failed = true;
      switch (e.reason) {
        case AccountFailure::MissingSettings:
          setAccountCell(e.account, 1, text(texts::kNotEnoughInformation));
          setAccountCell(e.account, 2, "");
          break;
        case AccountFailure::LoginRefused:
          setAccountCell(e.account, 1, text(texts::kIdentificationImpossible));
          break;
        case AccountFailure::Unreachable:
          setAccountCell(e.account, 1, e.detail);
          // A detail beginning with a digit is shown but does not mark the account failed.
          failed = !startsWithDigit(e.detail);
          break;
        case AccountFailure::AnswerTooLarge:
          // Counted as a failure only when the account could not even show its count.
          setAccountCell(e.account, 1, e.detail);
          setAccountCell(e.account, 2, "");
          // For example, once the account has shown its count, this failure is never marked,
          // whatever the detail.
          failed = !view(e.account).opened && !startsWithDigit(e.detail);
          break;
        default:
          setAccountCell(e.account, 1, text(texts::kUnknownError));
          setAccountCell(e.account, 2, "");
          break;
      }
      if (failed) markFailed(e.account);
      break;
    }
    case Job::Retrieval:
      // A NotDurable failure is shown with its own text and does not mark the account failed;
      // other failures do.
      if (e.reason == AccountFailure::NotDurable) {
        accountStatusAndLog(e.account, text(texts::kCannotCommit) + e.detail);
      } else {
        accountStatusAndLog(e.account, text(texts::kCannotConnect) + e.detail);
        markFailed(e.account);
      }
      break;
    case Job::Deletion:
      app_.log().logAndShow(texts::kServerUnreachable);
      // Each of the two lines is logged without being shown and added to the attention list.
      for (const auto line : {texts::kDeletionImpossible, texts::kDeletionThreadEnd}) {
        app_.log().logOnly(line);
        app_.log().addAttention(text(line));
      }
      break;
    case Job::Sending:
      break;
  }
}

// ---- The check ----

void TransferPresenter::on(const event::HeaderRead& e) {
  // The progress bar follows the header being read out of the account's message count.
  app_.presentation().statusProgress().set(static_cast<int>(e.number), static_cast<int>(e.messages));
}

void TransferPresenter::on(const event::ListingEntryFound& e) {
  const auto& m = e.message;
  const auto& h = m.header;
  // For example, a message of 1500000 whose sender is trusted despite being blocked gets icon 4 +
  // 1 = 5.
  const int icon = (m.size > kLargeMessage ? 4 : 0) + (e.trustedDespiteBlocked ? 1 : 0);
  app_.presentation().tabs().serverListing().append({"",
                                      icon,
                                      {e.account.server, e.account.user, h.subject, h.from, h.dateText,
                                       std::to_string(m.number), std::to_string(m.size), std::to_string(h.priority)}});
  // Every entry begins with the separator: a first sender "a" makes senders " , a".
  notice_.senders += " , " + h.from;
  notice_.subjects += " , " + h.subject;
  ++notice_.listed;
  // The space-separated senders fill the account's cell 2 when the account is done.
  view(e.account).senders += " " + h.from;
}

void TransferPresenter::on(const event::JunkCandidate& e) {
  const auto& h = e.message.header;
  // Junk candidates start with icon 1, which the junk assistant treats as ticked.
  models_.junk.append({e.account.server,
                       1,
                       {e.account.user, h.subject, h.from, h.dateText, std::to_string(e.message.number),
                        std::to_string(e.message.size)}});
}

void TransferPresenter::on(const event::SpamToDelete& e) {
  const auto& h = e.message.header;
  // Spam deleted during the check has no stored copy, so it is marked not recoverable and has no
  // identifier or path.
  addSpamRow({e.account.server,
              -1,
              {h.from, h.to, h.subject, h.dateText, text(texts::kNotRecoverable), text(texts::kNoIdentifier)}});
  notice_.spam += e.account.server + " + " + h.from + " ";
}

void TransferPresenter::on(const event::SpamRecordFailed& e) { app_.log().logOnly(e.detail); }

// ---- The retrieval ----

void TransferPresenter::on(const event::MessageDownloading& e) {
  // The status text tells apart filtering for a selected retrieval from a full download.
  accountStatusAndStatus(e.account, text(e.selectedOnly ? texts::kFiltering : texts::kDownloading) +
                                        std::to_string(e.number) + text(texts::kOf) + std::to_string(e.messages));
  const std::string size = std::to_string(e.size);
  // The listing row is found by size alone, so of two messages with the same size the first row is
  // removed.
  removeFirst(app_.presentation().tabs().serverListing(),
              [&](const ListRow& row) { return subItem(row, kListingSize) == size; });
}

void TransferPresenter::on(const event::TransferProgress& e) {
  (e.job == Job::Sending ? models_.sending : models_.reception) = transferLabels(e.bytes, e.size, e.elapsedMs);
}

void TransferPresenter::on(const event::MessageRefused& e) {
  // A message that is too large gets the network layer's text; any other refusal shows the
  // engine's detail.
  const std::string why = e.reason == engine::Refusal::TooLarge ? text(net::texts::kMessageTooLarge) : e.detail;
  accountStatusAndLog(e.account, text(texts::kRefusedMessage) + std::to_string(e.number) + " (" +
                                     std::to_string(e.size) + text(texts::kRefusedLeftOnServer) + why);
}

void TransferPresenter::on(const event::MessageNotStored& e) {
  // The path of the raw copy is added only when the engine kept one.
  accountStatusAndLog(e.account, text(texts::kCannotDecode) + e.detail +
                                     (e.rawCopy ? text(texts::kFileInfoAt) + *e.rawCopy : std::string()));
}

void TransferPresenter::on(const event::MessageStored& e) {
  const engine::WrittenMessage& m = e.message;
  const store::StoredMessage& s = m.stored;
  // A message moved to spam is listed as recoverable with its identifier and path, and is not
  // registered among the stored messages.
  if (m.relegatedToSpam) {
    accountStatusAndLog(e.account, text(texts::kSpamRemoved));
    addSpamRow({e.account.server,
                -1,
                {s.sender, s.recipients, s.subject, store::messageDateText(s.date), text(texts::kRecoverable),
                 s.identifier},
                s.path});
    return;
  }
  // The rule's name travels with the message: the rules may have been asked about the next
  // messages already.
  if (m.rule.kind == engine::RuleResult::Kind::ArchiveFolder) {  // filed, not registered
    // Archived messages are recorded for the rule report but get no journal line.
    models_.ruleRun.record(m.rule.name, m.basePath);
    return;
  }
  // A rule counts only when it has a name, so a nameless rule result records nothing.
  const bool ruled = m.rule.kind != engine::RuleResult::Kind::None && !m.rule.name.empty();
  const std::string journal =
      text(texts::kReceivedOn) + platform::dateText(m.storedAt) + text(texts::kSavedAs) + m.basePath;
  // The journal line is both stored with the message and appended to the received journal.
  app_.presentation().registerStoredMessage(s, {m.folder, e.account.server, e.account.user, journal});
  if (ruled) models_.ruleRun.record(m.rule.name, m.basePath);
  models_.receivedJournal.append({journal, -1, {}});
}

void TransferPresenter::on(const event::KeptOnServer& e) {
  // A key already in the set is not added again.
  if (!app_.storedMail().leftOnServer().contains(e.key)) app_.storedMail().leftOnServer().add(e.key);
}

void TransferPresenter::on(const event::OutboxItemQueued&) { app_.presentation().reloadOutbox(); }

// ---- The server deletion ----

void TransferPresenter::on(const event::DeletionsSent&) { app_.log().logAndShow(texts::kDeletionEnd); }

void TransferPresenter::on(const event::MessageDeletedOnServer& e) {
  const auto& h = e.message.header;
  const std::string size = std::to_string(e.message.size);
  // Both size and date must match, which narrows the match that the download uses by size alone.
  removeFirst(app_.presentation().tabs().serverListing(), [&](const ListRow& row) {
    return subItem(row, kListingSize) == size && subItem(row, kListingDate) == h.dateText;
  });
  if (e.asSpam)
    addSpamRow({e.account.server,
                -1,
                {h.from, e.account.user, h.subject, h.dateText, text(texts::kNotRecoverable),
                 text(texts::kNoIdentifier)}});
}

// ---- The sending ----

void TransferPresenter::on(const event::SendingProgressed& e) {
  using engine::SendingStage;
  ActivityLog& log = app_.log();
  switch (e.stage) {
    case SendingStage::NothingToSend:
      // Each stage sets one status text, except Transmitting, which sets two in turn; the second
      // is what stays.
      return log.setStatusText(texts::kNothingToSend);
    case SendingStage::Connecting:
      return log.setStatusText(texts::kConnectingSmtp);
    case SendingStage::Connected:
      return log.setStatusText(texts::kConnected);
    case SendingStage::ItemStarted:
      return log.setStatusText(text(texts::kMessageNumber) + std::to_string(e.item + 1));
    case SendingStage::AttachmentsInvalid:
      return log.setStatusText(text(texts::kBadAttachments) + text(texts::kSeeLog));
    case SendingStage::Extracting:
      return log.setStatusText(texts::kExtracting);
    case SendingStage::Transmitting:
      log.setStatusText(texts::kToSmtpServer);
      return log.setStatusText(texts::kSending);
    case SendingStage::AllSent:
      log.setStatusText(texts::kSendingEnd);
      // The progress bar is set full, with 10 of 10.
      return app_.presentation().statusProgress().set(10, 10);
  }
}

void TransferPresenter::on(const event::SmtpState& e) { models_.sendingState = e.state; }

void TransferPresenter::on(const event::SmtpConnectFailed& e) {
  // The same error is recorded for the end-of-sending attention list and logged at once.
  const std::string error = text(texts::kCannotConnectSmtp) + e.detail;
  sendingFailure(error);
  app_.log().logAndShow(error);
  app_.log().setStatusText(text(texts::kConnectionImpossible) + text(texts::kSeeLog));
}

void TransferPresenter::on(const event::ItemNotSent& e) {
  using Reason = event::ItemNotSent::Reason;
  switch (e.reason) {
    case Reason::Unreadable:
      // An unreadable item is named by its path, since no subject is known for it.
      sendingFailure(text(texts::kNotSent) + text(texts::kUnreadableItem) + e.mailPath);
      app_.log().logAndShow(text(texts::kUnreadableItem) + e.mailPath);
      app_.log().setStatusText(text(texts::kCannotLoadMail) + text(texts::kSeeLog));
      break;
    case Reason::Incomplete:
      // An incomplete item is recorded as a failure and shown in the status, but not written to
      // the log.
      sendingFailure(text(texts::kNotSent) + e.subject + " -> " + text(texts::kIncomplete));
      app_.log().setStatusText(texts::kIncomplete);
      break;
    case Reason::Transmission:
      sendingFailure(text(texts::kNotSent) + e.subject + " -> " + e.detail);
      app_.log().logAndShow(text(texts::kTransmissionError) + e.detail);
      app_.log().setStatusText(text(texts::kFourDots) + text(texts::kConnectionImpossible) + text(texts::kSeeLog));
      break;
  }
}

void TransferPresenter::on(const event::ItemSent& e) {
  std::string recipients;
  // The recipients are joined into one entry: "a" and "b" give "a, b".
  for (const auto& r : e.recipients) recipients += (recipients.empty() ? "" : ", ") + r;
  auto& whitelist = app_.userData().antispam().whitelist;
  bool listed = false;
  // The whole joined text is compared with each whitelist item and appended only when none
  // matches; the list is saved when the sending ends.
  for (const auto& item : whitelist.items()) listed = listed || item == recipients;
  if (!listed) whitelist.append(recipients);
  app_.log().logAndShow(text(texts::kSentStart) + e.subject + text(texts::kSentEnd));
  // Each refused recipient is logged without being shown and recorded as a failure, while the item
  // still counts as sent.
  for (const auto& refused : e.refused) {
    std::string line = text(texts::kRecipientRefused) + e.subject + " : " + refused.recipient + " -> " + refused.reply;
    app_.log().logOnly(line);
    sendingFailure(std::move(line));
  }
  // A sent copy that could not be written is recorded as a failure and shown in the log.
  if (e.copyFailure) {
    sendingFailure(text(texts::kSentCopyFailed) + e.subject + " -> " + *e.copyFailure);
    app_.log().logAndShow(text(texts::kCannotWrite) + *e.copyFailure);
  }
  app_.log().setStatusText(texts::kSent);
}

}  // namespace plumeroc::app
