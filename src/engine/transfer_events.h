#pragma once
// What a transfer job tells the rest of the program, in the engine's own terms: which job runs,
// how each account's session goes, what a server holds, what was stored, deleted or sent. The
// jobs (server check, retrieval, server deletion, outbox sending; POP3 today, IMAP jobs the same
// way) report these to a TransferEvents sink; what they need answered goes through
// TransferQuestions (transfer_questions.h). The application words them for the user.
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/writer_host.h"
#include "store/server_header.h"

namespace plumeroc::engine {

enum class Job { Check, Retrieval, Deletion, Sending };

// The account a job serves: its place in the job's account list, its server and user name. A
// deletion serves server and user names that need not be an account of the list.
struct AccountRef {
  static constexpr std::size_t kNoIndex = static_cast<std::size_t>(-1);
  std::size_t index = kNoIndex;
  std::string server, user;
};

// A message waiting on a server, as its listing and its header show it.
struct ServerMessage {
  std::uint32_t number = 0;  // its number in the session
  std::uint64_t size = 0;    // bytes, as listed
  store::ServerHeader header;
};

// Why an account's session failed.
enum class AccountFailure {
  MissingSettings,  // no server or no user name
  LoginRefused,     // the server refused the user name or the password (detail: its answer)
  Unreachable,      // no session could be opened (detail: why)
  FolderMissing,    // the account's folder cannot be made (detail: why)
  AnswerTooLarge,   // an answer past its bounds: a listing too long, a header too large (detail: which)
  SessionFailed,    // the session broke off once opened (detail: why)
  NotDurable,       // the session's messages could not be made durable: nothing deleted (detail: why)
};

// Why a message is left on its server for good (remembered, not downloaded again).
enum class Refusal {
  TooLarge,  // larger than the largest message a retrieval reads, by its listed size
  CutOff,    // its download broke off (detail: why)
};

// Where a sending run is.
enum class SendingStage {
  NothingToSend,
  Connecting,
  Connected,
  ItemStarted,         // item: its position in the queue, from 0
  AttachmentsInvalid,  // the item's pack cannot be read whole: it goes without its attachments
  Extracting,          // the item's attachments are prepared
  Transmitting,
  AllSent,  // the queue was gone through on one connection
};

// The operations of an IMAP account, each one session of its own.
enum class ImapOperation { SyncFolders, CreateFolder, RenameFolder, DeleteFolder, ListMessages, Download, DeleteMessages, MoveMessages };

// Why an IMAP operation failed.
enum class ImapFailure {
  MissingSettings,  // no server or no user name
  LoginRefused,     // (detail: the server's answer)
  Unreachable,      // (detail: why)
  Refused,          // the server refused a command (detail: its answer)
  FolderChanged,    // the folder's UIDVALIDITY is not the listing's: its UIDs name other messages now
  NotDurable,       // downloaded messages could not be made durable (detail: why)
  SessionFailed,    // the session broke off once opened (detail: why)
};

namespace event {

struct JobStarted {
  Job job;
};
// Every account was visited: the server listing is complete (the check's, before its junk
// question and its new-mail announcement).
struct ServersChecked {};
// The job's last event.
struct JobFinished {
  Job job;
  std::size_t unsent = 0;  // sending: the items left in the outbox
};

// An account's session, in order: visited, connecting, opened, then done or failed.
struct AccountVisited {
  Job job;
  AccountRef account;
  std::size_t accounts = 0;  // how many the job's list holds
};
struct AccountConnecting {
  Job job;
  AccountRef account;
};
struct AccountOpened {
  Job job;
  AccountRef account;
  std::uint32_t messages = 0;  // waiting on the server
  std::time_t at = 0;
};
struct AccountDone {
  Job job;
  AccountRef account;
  std::time_t at = 0;
};
struct AccountFailed {
  Job job;
  AccountRef account;
  AccountFailure reason;
  std::string detail;  // the server's answer or the error's own words; may be empty
};

// An IMAP account met by a check or a retrieval: its mail is handled by the IMAP operations.
struct MailLeftToImap {
  Job job;
  AccountRef account;
};

// The check.
struct HeaderRead {  // the check has read the header of message `number` of `messages`
  AccountRef account;
  std::uint32_t number = 0, messages = 0;
};
struct ListingEntryFound {
  AccountRef account;
  ServerMessage message;
  bool trustedDespiteBlocked = false;  // hit a blocked line, but its sender is trusted
};
// Spam the check sets aside for the junk assistant; it stays on the server.
struct JunkCandidate {
  AccountRef account;
  ServerMessage message;
};
// Spam the check deletes on the server once it is recorded in the spam folder (SpamRecordFailed
// follows when the record cannot be written: the message then stays).
struct SpamToDelete {
  AccountRef account;
  ServerMessage message;
};
struct SpamRecordFailed {  // the message stays on the server
  AccountRef account;
  std::string detail;
};

// The retrieval.
struct MessageDownloading {
  AccountRef account;
  std::uint32_t number = 0, messages = 0;
  std::uint64_t size = 0;
  bool selectedOnly = false;  // the retrieval takes chosen messages only
};
// Bytes of the message being transferred (retrieval) or sent (sending).
struct TransferProgress {
  Job job;
  std::uint64_t bytes = 0, size = 0;
  std::uint64_t elapsedMs = 0;
};
struct MessageRefused {
  AccountRef account;
  std::uint32_t number = 0;
  std::uint64_t size = 0;
  Refusal reason;
  std::string detail;
};
// A message that could not be stored; it stays on the server.
struct MessageNotStored {
  AccountRef account;
  std::uint32_t number = 0;
  std::string detail;
  // Its raw lines saved in the data directory: the file, or "" when that failed too; nothing
  // when its download failed (no copy to save).
  std::optional<std::string> rawCopy;
};
// A message the writer stored: registered in its folder, set aside in the spam folder
// (message.relegatedToSpam), or filed by an archive rule (message.rule) and not registered.
struct MessageStored {
  AccountRef account;
  WrittenMessage message;
};
// The message of that key (store::leftOnServerKey) is kept on the server.
struct KeptOnServer {
  std::string key;
};
// An item was added to the outbox (a receipt notification).
struct OutboxItemQueued {
  std::string mailPath;
};

// The server deletion.
struct DeletionsSent {  // the server was asked to delete `count` messages
  AccountRef account;
  std::size_t count = 0;
};
// Deleted for good: the server committed the deletion.
struct MessageDeletedOnServer {
  AccountRef account;
  ServerMessage message;
  bool asSpam = false;  // the junk assistant's deletion
};

// The sending.
struct SendingProgressed {
  SendingStage stage;
  std::size_t item = 0;
};
// The protocol's own state words, as the SMTP client gives them.
struct SmtpState {
  std::string state;
};
struct SmtpConnectFailed {
  std::string detail;
};
struct ItemNotSent {
  enum class Reason { Unreadable, Incomplete, Transmission };
  Reason reason;
  std::string mailPath;
  std::string subject;  // not for an unreadable item
  std::string detail;   // transmission: why
};
struct ItemSent {
  std::string subject;
  std::vector<std::string> recipients;
  struct Refused {
    std::string recipient, reply;
  };
  std::vector<Refused> refused;  // those the server did not take
  std::optional<std::string> copyFailure;  // why its sent copy could not be kept
};

// IMAP operations, in order: started, then what they found or did, then failed or ended.
struct ImapStarted {
  ImapOperation operation;
  AccountRef account;
};
// A folder of the account's tree, in the server's order.
struct ImapFolderFound {
  AccountRef account;
  std::string name;       // exactly as the server lists it (modified UTF-7)
  std::string delimiter;  // the server's hierarchy delimiter; empty: none
  bool selectable = true;
  std::uint32_t messages = 0, uidValidity = 0;
};
// A message of the listed folder; the folder's UIDVALIDITY and the UID name it for later operations.
struct ImapMessageListed {
  AccountRef account;
  std::string folder;
  std::uint32_t uidValidity = 0, uid = 0;
  std::uint64_t size = 0;
  store::ServerHeader header;
};
// Messages asked for that the folder no longer holds.
struct ImapMessagesGone {
  AccountRef account;
  std::string folder;
  std::vector<std::uint32_t> uids;
};
// Deleted on the server (or moved to `movedTo`): the server confirmed it.
struct ImapMessagesRemoved {
  AccountRef account;
  std::string folder;
  std::vector<std::uint32_t> uids;
  std::string movedTo;  // empty: deleted
};
// Flagged deleted but not expunged: the server cannot expunge chosen UIDs alone (no UIDPLUS) and
// other messages of the folder are flagged deleted too, which a plain EXPUNGE would remove.
struct ImapMessagesLeftFlagged {
  AccountRef account;
  std::string folder;
  std::vector<std::uint32_t> uids;
  std::string copiedTo;  // a move: the copies are there
};
struct ImapFailed {
  ImapOperation operation;
  AccountRef account;
  ImapFailure reason;
  std::string detail;
};
// The last event of an operation, after a failure too.
struct ImapEnded {
  ImapOperation operation;
  AccountRef account;
  bool serverChanged = false;  // the tree is to be synchronised again
  bool failed = false;         // an ImapFailed came before
};

}  // namespace event

using TransferEvent =
    std::variant<event::JobStarted, event::ServersChecked, event::JobFinished, event::AccountVisited,
                 event::AccountConnecting, event::AccountOpened, event::AccountDone, event::AccountFailed,
                 event::HeaderRead, event::ListingEntryFound, event::JunkCandidate, event::SpamToDelete,
                 event::SpamRecordFailed, event::MessageDownloading, event::TransferProgress, event::MessageRefused,
                 event::MessageNotStored, event::MessageStored, event::KeptOnServer, event::OutboxItemQueued,
                 event::DeletionsSent, event::MessageDeletedOnServer, event::SendingProgressed, event::SmtpState,
                 event::SmtpConnectFailed, event::ItemNotSent, event::ItemSent, event::ImapStarted,
                 event::ImapFolderFound, event::ImapMessageListed, event::ImapMessagesGone, event::ImapMessagesRemoved,
                 event::ImapMessagesLeftFlagged, event::ImapFailed, event::ImapEnded, event::MailLeftToImap>;

// Where the jobs' events go. report() runs on the main thread, in the order the job reported;
// most reports do not hold the job up (they go in batches), a question waits for every report
// made before it, and a job's events have all run when the job is finished.
class TransferEvents {
 public:
  virtual ~TransferEvents() = default;
  virtual void report(const TransferEvent& event) = 0;
};

}  // namespace plumeroc::engine
