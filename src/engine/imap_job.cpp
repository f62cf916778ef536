/*
 * Runs one IMAP operation on a worker thread of its own. The constructor starts that thread, which
 * calls run. run checks the account, logs in, hands the operation to perform, turns each failure
 * into an ImapFailed report, and ends with ImapEnded. Operations on chosen messages first pass
 * through selectChosen, which checks the folder's UIDVALIDITY and keeps only the UIDs the server
 * still holds. download stores messages in batches that are committed before being reported.
 * remove uses MOVE where offered, and otherwise copies, marks deleted, then expunges.
 */
#include "engine/imap_job.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "engine/account_login.h"
#include "engine/message_writer.h"
#include "engine/retrieval_writer_host.h"
#include "net/net_error.h"
#include "platform/group_commit.h"
#include "text/case.h"

namespace plumeroc::engine {
namespace {

// Thrown by an operation that refuses to act; the operation ends with that failure.
struct OperationRefused {
  // Caught in run, which logs out and reports this reason and detail; changed stays false there
  // because perform never returned.
  ImapFailure reason;
  std::string detail;
};

// Attributes compare without regard to case, so a server's "\NOSELECT" matches "\\Noselect".
bool hasAttribute(const net::ImapFolder& folder, std::string_view name) {
  return std::any_of(folder.attributes.begin(), folder.attributes.end(),
                     [&](const std::string& a) { return text::equalsIgnoreCase(a, name); });
}

// Feeds the writer a message's lines, CR LF or a lone LF ending each.
void feedLines(MessageWriter& writer, std::string_view message) {
  // Example: "a\r\n\r\nb\n" feeds "a", "", "b". The empty line is kept, but the final LF leaves an
  // empty rest that ends the loop without feeding another line.
  while (!message.empty()) {
    const auto end = message.find('\n');
    std::string_view line = message.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    writer.addLine(line);
    // Text without a final LF feeds its last piece, then stops here.
    if (end == std::string_view::npos) break;
    message.remove_prefix(end + 1);
  }
}

}  // namespace

ImapJob::ImapJob(platform::MainThread& main, TransferEvents& events, TransferQuestions& questions, TransferInputs inputs,
                 ImapRequest request)
    : main_(main), events_(events), questions_(questions), inputs_(std::move(inputs)), request_(std::move(request)) {
  // thread_ is declared after every member the lambda uses, so they are all constructed before the
  // worker starts.
  thread_ = std::jthread([this](std::stop_token token) {
    runTransferThread(main_, token, *cancel_, finished_, [this](WorkerSteps& steps) {
      JobChannel channel(steps, events_, questions_);
      run(channel);
    });
  });
}

ImapJob::~ImapJob() {
  // The worker uses this object's members, so it is stopped and joined before any of them is
  // destroyed.
  thread_.request_stop();
  if (thread_.joinable()) thread_.join();
}

void ImapJob::run(JobChannel& channel) {
  const ImapOperation operation = request_.operation;
  AccountRef ref;
  // An index outside the list leaves ref default-constructed, and the check below then reports
  // MissingSettings.
  if (request_.account < inputs_.accounts.size()) {
    const config::Account& account = inputs_.accounts[request_.account];
    ref = {request_.account, account.server, account.user};
  }
  channel.report(event::ImapStarted{operation, ref});
  // failed is cleared only when perform returns; changed is set only by perform's result or by the
  // NetError branch.
  bool changed = false, failed = true;
  if (ref.index == AccountRef::kNoIndex || text::trim(ref.server).empty() || ref.user.empty()) {
    channel.report(event::ImapFailed{operation, ref, ImapFailure::MissingSettings, {}});
  } else {
    net::ImapClient client(imapOptions(inputs_, cancel_));
    bool opened = false;
    try {
      const config::Account& account = inputs_.accounts[request_.account];
      logIn(inputs_.tokens, account.oauthProvider, accountServer(account),
            [&](const net::MailServer& server) { client.connect(server); });
      // Before this point a NetError means the server could not be reached or refused the login;
      // after it, the session itself failed.
      opened = true;
      changed = perform(channel, client, ref);
      failed = false;
      client.logout();
    } catch (const OperationRefused& r) {
      client.logout();
      channel.report(event::ImapFailed{operation, ref, r.reason, r.detail});
    } catch (const net::NetError& e) {
      // A stop request throws from here, so a connection cut by stopping is not reported as a
      // failure.
      channel.steps().throwIfStopped();
      // A refusal leaves the session in step: it ends with LOGOUT; anything else drops it.
      if (e.kind() == net::NetErrorKind::Refused) client.logout();
      else client.disconnect();
      ImapFailure reason = ImapFailure::SessionFailed;
      // Mapping: Authentication before login gives LoginRefused, any other kind before login gives
      // Unreachable, Refused after login gives Refused, and the rest give SessionFailed.
      if (!opened) reason = e.kind() == net::NetErrorKind::Authentication ? ImapFailure::LoginRefused : ImapFailure::Unreachable;
      else if (e.kind() == net::NetErrorKind::Refused) reason = ImapFailure::Refused;
      channel.report(event::ImapFailed{operation, ref, reason, e.what()});
      // A refused command may come after a change (a copy confirmed, a create done).
      changed = opened && operation != ImapOperation::ListMessages && operation != ImapOperation::SyncFolders;
    }
  }
  // Sent after success and after each caught failure; an exception of any other type leaves run
  // without it.
  channel.report(event::ImapEnded{operation, ref, changed, failed});
}

bool ImapJob::perform(JobChannel& channel, net::ImapClient& client, const AccountRef& ref) {
  // Returns whether the server's folders or messages may have changed; the reading operations
  // return false.
  switch (request_.operation) {
    case ImapOperation::SyncFolders:
      syncFolders(channel, client, ref);
      return false;
    case ImapOperation::CreateFolder:
      client.create(request_.folder);
      return true;
    case ImapOperation::RenameFolder:
      client.rename(request_.folder, request_.target);
      return true;
    case ImapOperation::DeleteFolder:
      client.remove(request_.folder);
      return true;
    case ImapOperation::ListMessages:
      listMessages(channel, client, ref);
      return false;
    case ImapOperation::Download:
      download(channel, client, ref);
      return false;  // the server holds what it held
    case ImapOperation::DeleteMessages:
    case ImapOperation::MoveMessages:
      remove(channel, client, ref);
      return true;
  }
  // Reached only by a value outside the listed cases.
  return false;
}

void ImapJob::syncFolders(JobChannel& channel, net::ImapClient& client, const AccountRef& ref) {
  for (const net::ImapFolder& folder : client.list()) {
    event::ImapFolderFound found{ref, folder.name, folder.delimiter, true, 0, 0};
    // Folders marked \Noselect or \NonExistent get no STATUS and are reported with zero counts.
    found.selectable = !hasAttribute(folder, "\\Noselect") && !hasAttribute(folder, "\\NonExistent");
    if (found.selectable) {
      try {
        const net::ImapMailbox box = client.status(folder.name);
        found.messages = box.exists;
        found.uidValidity = box.uidValidity;
      } catch (const net::NetError& e) {
        // Any other network error ends the whole operation through run.
        if (e.kind() != net::NetErrorKind::Refused) throw;
        found.selectable = false;  // listed, but the server will not open it
      }
    }
    channel.soon(std::move(found));
  }
  channel.send();
}

void ImapJob::listMessages(JobChannel& channel, net::ImapClient& client, const AccountRef& ref) {
  const net::ImapMailbox box = client.select(request_.folder);
  // An empty folder sends no FETCH and lists nothing.
  if (box.exists == 0) return;
  // One command for the whole folder, each message handed on as it arrives.
  client.uidFetch("1:*", "RFC822.SIZE BODY.PEEK[HEADER]", [&](std::uint32_t uid, net::ImapResponse& r) {
    const net::ImapValue* header = net::fetchItem(r, "BODY[HEADER]");
    if (!header) return;  // a flag change of another client
    event::ImapMessageListed listed{ref, request_.folder, box.uidValidity, uid, 0, {}};
    // A missing size leaves 0, and text that is not a number also parses to 0.
    if (const net::ImapValue* size = net::fetchItem(r, "RFC822.SIZE")) listed.size = std::strtoull(size->text.c_str(), nullptr, 10);
    listed.header = store::readServerHeader(header->text, inputs_.now());
    channel.soon(std::move(listed));
  });
  channel.send();
}

std::vector<std::uint32_t> ImapJob::selectChosen(JobChannel& channel, net::ImapClient& client, const AccountRef& ref) {
  const net::ImapMailbox box = client.select(request_.folder);
  // Example: a listing at 5 and a server now at 7 refuse with detail "5 -> 7" before any message
  // is touched.
  if (box.uidValidity != request_.uidValidity)
    throw OperationRefused{ImapFailure::FolderChanged, std::to_string(request_.uidValidity) + " -> " + std::to_string(box.uidValidity)};
  std::vector<std::uint32_t> present;
  // With an empty folder or no UIDs asked for, present stays empty, so every chosen UID counts as
  // gone.
  if (box.exists != 0 && !request_.uids.empty()) present = client.uidSearch("UID " + net::imapSequenceSet(request_.uids));
  std::sort(present.begin(), present.end());
  std::vector<std::uint32_t> chosen = request_.uids, gone;
  std::sort(chosen.begin(), chosen.end());
  // set_difference and set_intersection need sorted ranges without repeats. Example: asked
  // {9,3,3,5}, server answers {3,5,12}; chosen becomes {3,5,9}, gone {9}, kept {3,5}.
  chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
  std::set_difference(chosen.begin(), chosen.end(), present.begin(), present.end(), std::back_inserter(gone));
  std::vector<std::uint32_t> kept;  // only those asked for: a server may answer more
  std::set_intersection(chosen.begin(), chosen.end(), present.begin(), present.end(), std::back_inserter(kept));
  if (!gone.empty()) channel.report(event::ImapMessagesGone{ref, request_.folder, std::move(gone)});
  return kept;
}

void ImapJob::download(JobChannel& channel, net::ImapClient& client, const AccountRef& ref) {
  const std::vector<std::uint32_t> uids = selectChosen(channel, client, ref);
  // ref.index is in range here, because run checked it before connecting.
  const config::Account& account = inputs_.accounts[ref.index];
  platform::GroupCommit batch;
  RetrievalWriterHost host(channel, inputs_, batch);
  host.setAccount(ref.index, nullptr);
  std::vector<WrittenMessage> written;
  // The batch's containers made durable, then reported: a message is listed only once it is safe.
  const auto commit = [&] {
    // With nothing pending the commit is skipped, but what was written is still reported.
    if (batch.pending() != 0) {
      try {
        batch.commit(inputs_.flush);
      } catch (const std::system_error& e) {
        // Clearing first means no message of a batch that failed to commit is ever reported
        // stored.
        written.clear();
        throw OperationRefused{ImapFailure::NotDurable, e.what()};
      }
    }
    for (auto& m : written) channel.later(event::MessageStored{ref, std::move(m)});
    written.clear();
    channel.send();
  };
  // Example: 600 UIDs are fetched as 0–255, 256–511 and 512–599, each batch committed before the
  // next fetch.
  for (std::size_t at = 0; at < uids.size(); at += kDownloadBatch) {
    const std::vector<std::uint32_t> part(uids.begin() + static_cast<std::ptrdiff_t>(at),
                                          uids.begin() + static_cast<std::ptrdiff_t>(std::min(uids.size(), at + kDownloadBatch)));
    try {
      client.uidFetch(net::imapSequenceSet(part), "BODY.PEEK[]", [&](std::uint32_t uid, net::ImapResponse& r) {
        // Untagged answers for UIDs outside this batch, or without a body, are ignored.
        if (!std::binary_search(part.begin(), part.end(), uid)) return;
        net::ImapValue* body = net::fetchItem(r, "BODY[]");
        if (!body) return;
        try {
          // The stored message's identifier is drawn as a retrieval draws it.
          MessageWriter writer(host, {account.server, account.user}, std::to_string(inputs_.randomBelow(1000000)),
                               static_cast<long>(body->text.size()), WriterOptions::imapDownload());
          feedLines(writer, body->text);
          written.push_back(writer.finish());
        } catch (const std::runtime_error& e) {
          // Not stored; it stays on the server, where it is whole.
          channel.report(event::MessageNotStored{ref, uid, e.what(), std::nullopt});
        }
      });
    } catch (const net::NetError&) {
      commit();  // what came whole before the break is kept
      throw;
    }
    // Each batch is durable and reported before the next FETCH starts.
    commit();
  }
}

void ImapJob::remove(JobChannel& channel, net::ImapClient& client, const AccountRef& ref) {
  const std::vector<std::uint32_t> uids = selectChosen(channel, client, ref);
  // With nothing left to act on, no command is sent and nothing is reported.
  if (uids.empty()) return;
  const bool move = request_.operation == ImapOperation::MoveMessages;
  if (move && client.offers("MOVE")) {
    client.uidMove(uids, request_.target);
    channel.report(event::ImapMessagesRemoved{ref, request_.folder, uids, request_.target});
    return;
  }
  if (move) client.uidCopy(uids, request_.target);  // a refusal throws: nothing is deleted
  // From here on the messages carry the deleted flag, even if the expunge below is skipped.
  client.uidMarkDeleted(uids);
  if (client.offers("UIDPLUS")) {
    // UID EXPUNGE removes only these UIDs, whatever else is flagged.
    client.uidExpunge(uids);
  } else {
    // A plain EXPUNGE removes every message flagged deleted: done only when no other is.
    std::vector<std::uint32_t> flagged = client.uidSearch("DELETED");
    std::sort(flagged.begin(), flagged.end());
    // std::includes needs both ranges sorted; uids is already sorted by selectChosen. Example:
    // uids {3,5} and flagged {3,5,8} leave 8 flagged by another client, so nothing is expunged.
    if (!std::includes(uids.begin(), uids.end(), flagged.begin(), flagged.end())) {
      channel.report(event::ImapMessagesLeftFlagged{ref, request_.folder, uids, move ? request_.target : std::string()});
      return;
    }
    client.expunge();
  }
  // For a delete the target is reported as an empty string.
  channel.report(event::ImapMessagesRemoved{ref, request_.folder, uids, move ? request_.target : std::string()});
}

}  // namespace plumeroc::engine
