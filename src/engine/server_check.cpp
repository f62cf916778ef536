/*
 * Runs the server check on a thread of its own. The constructor starts the thread, which builds a
 * JobChannel over the worker steps and calls run. run takes every account in list order through
 * checkAccount and adds to one Summary for the whole check. checkAccount logs in over POP3, lists
 * the messages and reads their headers, asking the main thread for each header's check-time spam
 * verdict. A message becomes a listing entry, a junk candidate, or spam that is recorded and then
 * deleted at QUIT.
 */
#include "engine/server_check.h"

#include <map>

#include "engine/account_login.h"
#include "net/net_error.h"
#include "net/pop3_client.h"
#include "store/spam_record.h"
#include "text/case.h"

namespace plumeroc::engine {
namespace {

// Counts an error as a refused login when its upper-cased text holds "AUTHO" or "LOGIN" anywhere.
// For example, "-ERR Authorization failed" matches and "connection reset" does not; any other
// wording is reported as Unreachable.
bool loginRefused(std::string_view error) {
  const std::string upper = text::toUpperCp1252(error);
  return upper.find("AUTHO") != std::string::npos || upper.find("LOGIN") != std::string::npos;
}

}  // namespace

ServerCheckJob::ServerCheckJob(platform::MainThread& main, TransferEvents& events, TransferQuestions& questions,
                               TransferInputs inputs, bool checkAll)
    : main_(main), events_(events), questions_(questions), inputs_(std::move(inputs)), checkAll_(checkAll) {
  thread_ = std::jthread([this](std::stop_token token) {
    runTransferThread(main_, token, *cancel_, finished_, [this](WorkerSteps& steps) {
      JobChannel channel(steps, events_, questions_);
      run(channel);
    });
  });
}

ServerCheckJob::~ServerCheckJob() {
  // The stop is requested before the join, so a check still running ends at its next step instead
  // of the destructor waiting for every account.
  thread_.request_stop();
  if (thread_.joinable()) thread_.join();
}

void ServerCheckJob::run(JobChannel& channel) {
  Summary summary;
  channel.report(event::JobStarted{Job::Check});
  // One Summary spans all accounts, so junk found on any of them leads to a single review at the
  // end.
  for (std::size_t i = 0; i < inputs_.accounts.size(); ++i) checkAccount(channel, i, summary);
  channel.report(event::ServersChecked{});
  // The review is asked only after ServersChecked, once the listing of every account is complete.
  if (summary.junk > 0) channel.ask([](TransferQuestions& q) { q.reviewJunk(); });
  channel.report(event::JobFinished{Job::Check});
}

void ServerCheckJob::checkAccount(JobChannel& channel, std::size_t index, Summary& summary) {
  config::Account& account = inputs_.accounts[index];
  if (!checkAll_ && !account.checkedAutomatically) return;
  const AccountRef ref{index, account.server, account.user};
  if (account.isImap()) {  // said when asked for, not at every tick of the timer
    if (checkAll_) channel.report(event::MailLeftToImap{Job::Check, ref});
    return;
  }
  channel.report(event::AccountVisited{Job::Check, ref, inputs_.accounts.size()});
  if (text::trim(account.server).empty() || text::trim(account.user).empty()) {
    channel.report(event::AccountFailed{Job::Check, ref, AccountFailure::MissingSettings, {}});
    return;
  }
  channel.report(event::AccountConnecting{Job::Check, ref});

  net::Pop3Client client(pop3Options(inputs_, cancel_));
  try {
    logIn(inputs_.tokens, account.oauthProvider, accountServer(account),
          [&](const net::MailServer& server) { client.connect(server); });
  } catch (const std::exception& e) {
    // A failure caused by a stop ends the thread here rather than being reported as an account
    // failure.
    channel.steps().throwIfStopped();
    const std::string error = e.what();
    if (loginRefused(error)) {
      channel.report(event::AccountFailed{Job::Check, ref, AccountFailure::LoginRefused, error});
      // An OAuth2 account has no password to ask for: it signs in again at its provider.
      if (!account.usesOAuth2())
        if (auto password = channel.ask([&](TransferQuestions& q) { return q.newPassword(ref); }))
          account.password = std::move(*password);
    } else {
      channel.report(event::AccountFailed{Job::Check, ref, AccountFailure::Unreachable, error});
    }
    return;
  }

  try {
    // STAT's count only feeds the reports and the total; the numbers actually read come from LIST.
    const std::uint32_t count = client.stat().count;
    channel.report(event::AccountOpened{Job::Check, ref, count, inputs_.now()});
    summary.total += count;

    // The messages as the server lists them: a count announced by STAT alone could be anything.
    std::map<std::uint32_t, std::uint64_t> sizes;
    std::vector<std::uint32_t> numbers;
    if (count != 0) {
      for (const auto& item : client.list()) {
        // A number that LIST gives twice keeps its first size and is read once.
        if (sizes.emplace(item.number, item.size).second) numbers.push_back(item.number);
      }
    }

    std::vector<std::uint32_t> spamToDelete;
    const config::Settings& settings = inputs_.settings;
    client.headers(numbers, [&](net::Pop3Message& m) {
      // Every number passed to headers came from LIST, so this lookup finds its listed size.
      const ServerMessage message{m.number, sizes[m.number], serverHeader(m, inputs_.now())};
      const store::ServerHeader& facts = message.header;
      channel.soon(event::HeaderRead{ref, m.number, count});

      bool marked = false;
      if (settings.spamFiltering && !settings.spamSkippedAtCheck) {
        filtering::CheckedHeader header;
        header.senderText = facts.from;
        header.senderAddress = facts.fromAddress;
        header.subject = facts.subject;
        header.date = facts.date;
        header.dateText = facts.dateText;
        header.size = std::to_string(message.size);
        const auto verdict = channel.ask([&](TransferQuestions& q) { return q.spamAtCheck(header); });
        // The marked flag of the verdict becomes the listing entry's trustedDespiteBlocked.
        marked = verdict.marked;
        if (verdict.hit && settings.spamDeleteWithoutAsking) {
          // Violent mode: recorded in SPAM/, then deleted on the server (committed at QUIT).
          channel.soon(event::SpamToDelete{ref, message});
          try {
            store::writeSpamRecord(inputs_.dataDir, m.lines.joined(), account.server, facts.dateText,
                                   [this](unsigned bound) { return inputs_.randomBelow(bound); }, inputs_.now());
            // The number is queued for deletion only after its record was written, so removeMany
            // deletes recorded spam alone.
            spamToDelete.push_back(m.number);
          } catch (const std::exception& e) {
            // Without its record the message stays on the server.
            channel.soon(event::SpamRecordFailed{ref, e.what()});
          }
          // Spam that was deleted or recorded gets no listing entry.
          return;
        }
        if (verdict.hit) {
          // Moderate mode: the junk assistant proposes it; it stays on the server, unlisted.
          channel.soon(event::JunkCandidate{ref, message});
          ++summary.junk;
          return;
        }
      }
      channel.soon(event::ListingEntryFound{ref, message, marked});
    });
    if (!spamToDelete.empty()) client.removeMany(spamToDelete);
    channel.report(event::AccountDone{Job::Check, ref, inputs_.now()});
    client.quit();
  } catch (const WorkerStopped&) {
    throw;
  } catch (const std::exception& e) {
    channel.steps().throwIfStopped();
    client.disconnect();
    // An answer past its bounds (a listing too long, a header too large) is no unknown error: the
    // user needs to see why this account fails.
    const auto* net = dynamic_cast<const net::NetError*>(&e);
    // For example, a LIST answer past its bounds arrives as a NetError of kind TooLarge and is
    // reported as AnswerTooLarge; any other error is reported as SessionFailed.
    const bool tooLarge = net && net->kind() == net::NetErrorKind::TooLarge;
    channel.report(event::AccountFailed{Job::Check, ref,
                                        tooLarge ? AccountFailure::AnswerTooLarge : AccountFailure::SessionFailed,
                                        e.what()});
  }
}

}  // namespace plumeroc::engine
