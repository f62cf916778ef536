#pragma once
// The application core as the four transfer threads see it: each host method is one effect on
// the core's lists, log and flags, run on the main thread (the threads call it through sync).
// The dialogs go to UiCallbacks; what only the transfers show (the junk assistant list, the
// transfer labels, the journal of received messages) lives in TransferModels.
#include <functional>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/list_model.h"
#include "app/new_mail_notification.h"
#include "engine/worker_hosts.h"
#include "filtering/filter_rules.h"

namespace plumeroc::app {

// The labels and gauge of a transfer (reception or sending).
struct TransferLabels {
  std::string counter, speed, timeLeft;
  std::uint64_t received = 0, size = 0;
  void clear() { *this = {}; }
};

struct TransferModels {
  TransferModels();
  // The junk assistant's list: server, user, subject, sender, date, number, size; ticked rows
  // have icon 1.
  ListModel junk;
  // One line per stored message: "Recu le ... Enregistré sous ...".
  ListModel receivedJournal;
  TransferLabels reception, sending;
  std::string sendingState;
  NewMailState newMail;
  // The filter rules applied during the current retrieval, for their report.
  filtering::RuleRunRecord ruleRun;
  // The report of the last retrieval: per archive rule, the messages it moved.
  std::vector<filtering::RuleRunRecord::Report> ruleReports;
  // The accounts (indices) a run could not reach or log in to, since the last clear.
  std::vector<std::size_t> failedAccounts;
  std::vector<std::string> lastStatus;  // per account
};

class TransferHosts final : public engine::CheckHost,
                            public engine::RetrievalHost,
                            public engine::DeletionHost,
                            public engine::SendingHost {
 public:
  struct Hooks {
    std::function<void()> retrieveAfterCheck;
    std::function<void()> checkTimerEnabled;
  };
  TransferHosts(Application& app, UiCallbacks& ui, TransferModels& models, Hooks hooks);

  // WorkerHost
  void log(const std::string& text) override;
  void logOnly(const std::string& text) override;
  void status(const std::string& text) override;
  void progress(int position, int maximum) override;
  void trayIcon(engine::TrayIcon icon) override;
  void setRunning(engine::Operation operation, bool running) override;
  void inform(const std::string& caption, const std::string& text) override;

  // AccountRowsHost
  void accountStatus(std::size_t account, const std::string& text) override;
  void accountSenders(std::size_t account, const std::string& text) override;
  void askPassword(std::size_t account, const std::string& server, const std::string& user) override;

  // CheckHost
  void clearServerListing() override;
  void clearJunkList() override;
  void clearAccountSenders() override;
  filtering::SpamVerdict testSpamAtCheck(const filtering::CheckedHeader& header) override;
  void addListingRow(const engine::ServerListingRow& row) override;
  void addAntispamRow(const engine::AntispamRow& row) override;
  void addJunkRow(const engine::JunkRow& row) override;
  void showJunkAssistant() override;
  void startRetrievalAfterCheck() override;
  void notifyNewMail(const engine::NewMailNotice& notice) override;

  // RetrievalHost
  void removeListingRowOfSize(std::uint64_t size) override;
  void transferProgress(const engine::TransferProgress& progress) override;
  void clearTransfer() override;
  bool isKept(const std::string& key) override;
  void keep(const std::string& key) override;
  engine::DownloadAnswer askDownload(const engine::DownloadQuestion& question) override;
  engine::RuleResult askRules(const std::string& from, const std::string& subject) override;
  bool isSpamAtRetrieval(const std::string& from, const std::string& subject, const std::string& size) override;
  void registerMessage(const engine::Registration& registration) override;
  void outboxChanged() override;
  void recordFiledInArchive(const std::string& ruleName, const std::string& basePath) override;
  void showFilterReport() override;

  // DeletionHost
  void logHighlighted(const std::string& text) override;
  void removeListingRow(std::uint64_t size, const std::string& dateText) override;

  // SendingHost
  void sendingProgress(const engine::TransferProgress& progress) override;
  void sendingState(const std::string& text) override;
  void clearSending() override;
  void whitelistRecipients(const std::string& recipients) override;
  void enableCheckTimer() override;
  void saveAntispamLists() override;
  void reportFailures(const std::vector<std::string>& lines) override;

 private:
  void noteAccountStatus(std::size_t account, const std::string& status);
  // One cell of the account summary row (1: status, 2: senders), when the row is there.
  void setAccountCell(std::size_t account, std::size_t cell, const std::string& text);

  Application& app_;
  UiCallbacks& ui_;
  TransferModels& models_;
  Hooks hooks_;
};

// The server listing's columns after the caption.
enum ListingColumn : std::size_t {
  kListingServer = 0,
  kListingUser,
  kListingSubject,
  kListingSender,
  kListingDate,
  kListingNumber,
  kListingSize,
  kListingPriority,
};

}  // namespace plumeroc::app
