#pragma once
// What the four transfer threads ask of the application core. Each method is one effect on the
// core's state or windows; a thread calls it through MainThread::sync, so every method runs on
// the main thread while the thread waits. The core implements these; tests give fakes.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/transfer_rows.h"
#include "engine/writer_host.h"
#include "filtering/spam_tests.h"

namespace plumeroc::engine {

enum class Operation { Check, Retrieve, Delete, Send };
enum class TrayIcon { Idle, Searching };

// What every thread does.
class WorkerHost {
 public:
  virtual ~WorkerHost() = default;
  // `AjouterLog`: a log line that is also the status text.
  virtual void log(const std::string& text) = 0;
  // `AjouterLog2`: a log line, the status text unchanged.
  virtual void logOnly(const std::string& text) = 0;
  // The status bar's text.
  virtual void status(const std::string& text) = 0;
  // The main progress bar.
  virtual void progress(int position, int maximum) = 0;
  virtual void trayIcon(TrayIcon icon) = 0;
  // Sets or clears the operation's flag (the thread's first and last steps).
  virtual void setRunning(Operation operation, bool running) = 0;
  // A modal message box with an OK button.
  virtual void inform(const std::string& caption, const std::string& text) = 0;
};

// The account summary ("Contact avec les serveurs") and its password dialog.
class AccountRowsHost : public WorkerHost {
 public:
  // The account row's "Status :" cell.
  virtual void accountStatus(std::size_t account, const std::string& text) = 0;
  // The account row's "Il y'a des messages de :" cell.
  virtual void accountSenders(std::size_t account, const std::string& text) = 0;
  // The password-refused dialog ("Mot de passe refusé :") for that account, modal.
  virtual void askPassword(std::size_t account, const std::string& server, const std::string& user) = 0;
};

// The server check (`THNumber`).
class CheckHost : public AccountRowsHost {
 public:
  virtual void clearServerListing() = 0;
  virtual void clearJunkList() = 0;
  // Empties the senders cell of every account row.
  virtual void clearAccountSenders() = 0;
  // The three check-time anti-spam tests of a header, against the core's lists.
  virtual filtering::SpamVerdict testSpamAtCheck(const filtering::CheckedHeader& header) = 0;
  virtual void addListingRow(const ServerListingRow& row) = 0;
  virtual void addAntispamRow(const AntispamRow& row) = 0;
  virtual void addJunkRow(const JunkRow& row) = 0;
  // Shows the junk assistant and waits until it closes (it starts the deletion itself).
  virtual void showJunkAssistant() = 0;
  // Automatic retrieval after a check that found mail: the core's retrieval starter.
  virtual void startRetrievalAfterCheck() = 0;
  // New mail found: pop-up, banner, sound, tray icon and balloon as configured, unless the user
  // already acknowledged the notifications; then the unread count for the desktop.
  virtual void notifyNewMail(const NewMailNotice& notice) = 0;
};

// The answers of the download dialog "Suppression sur le serveur ?"; the presets are what the
// ten-second count-down gives.
struct DownloadQuestion {
  std::string subject, sender, dateText;
};
struct DownloadAnswer {
  bool deleteFromServer = false;   // "Supprimer le message du serveur ?"
  bool neverDownloadAgain = true;  // "Ne plus télécharger ce mail ?"
  bool sameForOthers = false;      // "Même configuration pour les autres mails"
};

// The retrieval (`THRETRIEVE`), with what the message writer asks of the core.
class RetrievalHost : public AccountRowsHost {
 public:
  // Removes the first server listing row whose size column equals the size.
  virtual void removeListingRowOfSize(std::uint64_t size) = 0;
  // The transfer labels and gauge of the message being downloaded; cleared at the end.
  virtual void transferProgress(const TransferProgress& progress) = 0;
  virtual void clearTransfer() = 0;
  // The list of messages left on the server (ontheserveur.OVT).
  virtual bool isKept(const std::string& key) = 0;
  virtual void keep(const std::string& key) = 0;
  // The download dialog, modal, with its count-down.
  virtual DownloadAnswer askDownload(const DownloadQuestion& question) = 0;
  // The filter rules' answer for a message (they remember what they moved for their report).
  virtual RuleResult askRules(const std::string& from, const std::string& subject) = 0;
  // The retrieval-time anti-spam decision: not trusted and on a blocked list.
  virtual bool isSpamAtRetrieval(const std::string& from, const std::string& subject, const std::string& size) = 0;
  // A stored message into the catalogue, its folder's list and the journal of received messages.
  virtual void registerMessage(const Registration& registration) = 0;
  virtual void addAntispamRow(const AntispamRow& row) = 0;
  // An item was added to the outbox (a receipt notification): reload the outbox list.
  virtual void outboxChanged() = 0;
  // A message an archive rule filed (not registered): remembered for the rules' report.
  virtual void recordFiledInArchive(const std::string& ruleName, const std::string& basePath) = 0;
  // The filter rules' report of what they moved during the run.
  virtual void showFilterReport() = 0;
};

// The server deletion (`THDELETE`).
class DeletionHost : public WorkerHost {
 public:
  // A highlighted log line.
  virtual void logHighlighted(const std::string& text) = 0;
  // Removes the first server listing row with that size and date text.
  virtual void removeListingRow(std::uint64_t size, const std::string& dateText) = 0;
  virtual void addAntispamRow(const AntispamRow& row) = 0;
};

// The outbox sending (`THSEND`).
class SendingHost : public WorkerHost {
 public:
  // The sending labels and gauge; cleared at the end.
  virtual void sendingProgress(const TransferProgress& progress) = 0;
  // The protocol state, shown in the time-left label.
  virtual void sendingState(const std::string& text) = 0;
  virtual void clearSending() = 0;
  // Adds the recipients text to the whitelist unless it is already there.
  virtual void whitelistRecipients(const std::string& recipients) = 0;
  // The check timer runs again (a dial-up start may have held it).
  virtual void enableCheckTimer() = 0;
  virtual void outboxChanged() = 0;
  // Saves the anti-spam lists, so that whitelist additions are kept.
  virtual void saveAntispamLists() = 0;
  // What went wrong in the run (items not sent, recipients refused, sent copies not kept), for
  // the attention window, which is shown.
  virtual void reportFailures(const std::vector<std::string>& lines) = 0;
};

}  // namespace plumeroc::engine
