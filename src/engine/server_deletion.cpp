/*
 * Runs a server deletion on a thread of its own, where run visits each requested server in turn
 * through serve. serve looks up the POP3 account of that host and user for its port, secure flag
 * and OAuth2 provider, then logs in, lists the messages and reads their headers. It picks the
 * messages whose date text and size are both still in the request. Each match uses up one date
 * text and one size from the request's lists, and those lists carry over from one server to the
 * next. Messages are reported deleted only once QUIT succeeds, and only those the server did not
 * refuse.
 */
#include "engine/server_deletion.h"

#include <algorithm>
#include <map>

#include "engine/account_login.h"
#include "net/pop3_client.h"
#include "text/case.h"

namespace plumeroc::engine {
namespace {

// Removes only the first equal entry, so a value listed twice can match two messages; returns
// false when the value is absent.
bool takeOne(std::vector<std::string>& list, const std::string& value) {
  const auto it = std::find(list.begin(), list.end(), value);
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

bool holds(const std::vector<std::string>& list, const std::string& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

ServerDeletionJob::ServerDeletionJob(platform::MainThread& main, TransferEvents& events, TransferQuestions& questions,
                                     TransferInputs inputs, DeletionRequest request)
    : main_(main), events_(events), questions_(questions), inputs_(std::move(inputs)), request_(std::move(request)) {
  thread_ = std::jthread([this](std::stop_token token) {
    runTransferThread(main_, token, *cancel_, finished_, [this](WorkerSteps& steps) {
      JobChannel channel(steps, events_, questions_);
      run(channel);
    });
  });
}

ServerDeletionJob::~ServerDeletionJob() {
  thread_.request_stop();
  if (thread_.joinable()) thread_.join();
}

void ServerDeletionJob::run(JobChannel& channel) {
  channel.report(event::JobStarted{Job::Deletion});
  for (const auto& server : request_.servers) serve(channel, server);
  channel.report(event::JobFinished{Job::Deletion});
}

void ServerDeletionJob::serve(JobChannel& channel, const DeletionRequest::Server& server) {
  AccountRef ref{AccountRef::kNoIndex, server.host, server.user};
  // The account's port and secure flag, as the check uses them: a TLS account's password never
  // goes in clear to port 110.
  net::MailServer where;
  where.host = server.host;
  where.port = net::kPop3Port;
  std::string provider;  // the account's OAuth2 provider, when it signs in there
  // The first non-IMAP account whose trimmed host matches ignoring case, and whose user name is
  // exactly equal, wins. When none matches, the port stays 110, there is no provider and the index
  // stays kNoIndex.
  for (std::size_t i = 0; i < inputs_.accounts.size(); ++i) {
    const config::Account& account = inputs_.accounts[i];
    if (account.isImap() || !text::equalsIgnoreCase(text::trim(account.server), text::trim(server.host)) ||
        account.user != server.user)
      continue;
    where = accountServer(account);
    provider = account.oauthProvider;
    ref.index = i;
    break;
  }
  where.user = server.user;
  where.password = server.password;
  channel.report(event::AccountVisited{Job::Deletion, ref, request_.servers.size()});

  std::vector<ServerMessage> matches;
  net::Pop3Client client(pop3Options(inputs_, cancel_));
  bool opened = false;
  try {
    logIn(inputs_.tokens, provider, where, [&](const net::MailServer& s) { client.connect(s); });
    const std::uint32_t count = client.stat().count;
    // Set only after STAT answers, so a later failure is reported as SessionFailed and an earlier
    // one as Unreachable.
    opened = true;
    channel.report(event::AccountOpened{Job::Deletion, ref, count, inputs_.now()});
    std::map<std::uint32_t, std::uint64_t> sizes;
    std::vector<std::uint32_t> numbers;
    if (count != 0)
      for (const auto& item : client.list())
        if (sizes.emplace(item.number, item.size).second) numbers.push_back(item.number);
    client.headers(numbers, [&](net::Pop3Message& m) {
      if (!m.ok) return;  // a header that cannot be read: skipped
      store::ServerHeader facts = serverHeader(m, inputs_.now());
      const std::string size = std::to_string(sizes[m.number]);
      // Both values are checked before either is taken, so a message that matches only one of them
      // uses up nothing. For example, with dates {"A","A"} and sizes {"900"}, the first A/900
      // matches and leaves {"A"} and {}, so a second A/900 no longer matches.
      if (!holds(request_.dateTexts, facts.dateText) || !holds(request_.sizes, size)) return;
      takeOne(request_.dateTexts, facts.dateText);
      takeOne(request_.sizes, size);
      matches.push_back({m.number, sizes[m.number], std::move(facts)});
    });
    std::vector<std::uint32_t> chosen;
    for (const auto& match : matches) chosen.push_back(match.number);
    // refusals lines up with chosen, and chosen was built from matches in the same order, so
    // refusals[i] belongs to matches[i].
    const auto refusals = client.removeMany(chosen);
    channel.report(event::DeletionsSent{ref, chosen.size()});
    // The messages are gone only once the server committed the deletions (at QUIT).
    if (client.quit()) {
      for (std::size_t i = 0; i < matches.size(); ++i)
        if (refusals[i].empty()) channel.later(event::MessageDeletedOnServer{ref, matches[i], request_.asSpam});
    }
  } catch (const std::exception& e) {
    // A stop ends the thread here instead of becoming an account failure.
    channel.steps().throwIfStopped();
    client.disconnect();
    channel.report(event::AccountFailed{Job::Deletion, ref,
                                        opened ? AccountFailure::SessionFailed : AccountFailure::Unreachable, e.what()});
  }
  // Reported after a failure too, so every visited server ends with AccountDone.
  channel.report(event::AccountDone{Job::Deletion, ref, inputs_.now()});
}

}  // namespace plumeroc::engine
