#pragma once
// The transfer jobs as the user sees them: their events become the log lines, the status text,
// the account summary's cells, the rows of the server listing and of the junk and anti-spam
// lists, the stored messages in their lists, the transfer labels, the tray icon, the operation
// flags and the new-mail announcements. Runs on the main thread; the desktop program and the
// command line share it, on the same core.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/list_model.h"
#include "app/new_mail_notification.h"
#include "app/transfer_models.h"
#include "engine/transfer_events.h"

namespace plumeroc::app {

class TransferPresenter final : public engine::TransferEvents {
 public:
  struct Hooks {
    std::function<void()> retrieveAfterCheck;
    std::function<void()> checkTimerEnabled;
  };
  TransferPresenter(Application& app, UiCallbacks& ui, TransferModels& models, Hooks hooks);

  void report(const engine::TransferEvent& event) override;

 private:
  void on(const engine::event::JobStarted& e);
  void on(const engine::event::ServersChecked& e);
  void on(const engine::event::JobFinished& e);
  void on(const engine::event::AccountVisited& e);
  void on(const engine::event::AccountConnecting& e);
  void on(const engine::event::AccountOpened& e);
  void on(const engine::event::AccountDone& e);
  void on(const engine::event::AccountFailed& e);
  void on(const engine::event::HeaderRead& e);
  void on(const engine::event::ListingEntryFound& e);
  void on(const engine::event::JunkCandidate& e);
  void on(const engine::event::SpamToDelete& e);
  void on(const engine::event::SpamRecordFailed& e);
  void on(const engine::event::MessageDownloading& e);
  void on(const engine::event::TransferProgress& e);
  void on(const engine::event::MessageRefused& e);
  void on(const engine::event::MessageNotStored& e);
  void on(const engine::event::MessageStored& e);
  void on(const engine::event::KeptOnServer& e);
  void on(const engine::event::OutboxItemQueued& e);
  void on(const engine::event::DeletionsSent& e);
  void on(const engine::event::MessageDeletedOnServer& e);
  void on(const engine::event::SendingProgressed& e);
  void on(const engine::event::SmtpState& e);
  void on(const engine::event::SmtpConnectFailed& e);
  void on(const engine::event::ItemNotSent& e);
  void on(const engine::event::ItemSent& e);
  // IMAP (transfer_presenter_imap.cpp).
  void on(const engine::event::MailLeftToImap& e);
  void on(const engine::event::ImapStarted& e);
  void on(const engine::event::ImapFolderFound&) {}
  void on(const engine::event::ImapMessageListed&) {}
  void on(const engine::event::ImapMessagesGone& e);
  void on(const engine::event::ImapMessagesRemoved& e);
  void on(const engine::event::ImapMessagesLeftFlagged& e);
  void on(const engine::event::ImapFailed& e);
  void on(const engine::event::ImapEnded& e);

  // What the check gathers for the account summary's senders cell, per account.
  struct AccountView {
    std::string senders;  // " " + sender for each listed message of the visit
    bool opened = false;  // the visit got past its connection
  };
  AccountView& view(const engine::AccountRef& account);
  // The account summary's cells (1: status, 2: senders), when the row is there.
  void setAccountCell(const engine::AccountRef& account, std::size_t cell, const std::string& text);
  void accountStatusAndStatus(const engine::AccountRef& account, const std::string& text);
  void accountStatusAndLog(const engine::AccountRef& account, const std::string& text);
  void markFailed(const engine::AccountRef& account);
  void addSpamRow(ListRow row);
  void sendingFailure(std::string line) { sendingFailures_.push_back(std::move(line)); }

  Application& app_;
  UiCallbacks& ui_;
  TransferModels& models_;
  Hooks hooks_;
  std::vector<AccountView> accounts_;
  AccountView noAccount_;  // what a server that is no account of the list gathers: nothing kept
  NewMailNotice notice_;                      // the check's, since it started
  std::vector<std::string> sendingFailures_;  // the sending's, since it started
};

// The words of an IMAP operation's failure.
std::string imapFailureText(const engine::event::ImapFailed& e);

}  // namespace plumeroc::app
