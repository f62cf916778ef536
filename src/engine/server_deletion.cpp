#include "engine/server_deletion.h"

#include <algorithm>
#include <map>

#include "engine/engine_texts.h"
#include "net/pop3_client.h"
#include "text/case.h"

namespace plumeroc::engine {
namespace {

std::string text(std::string_view t) { return std::string(t); }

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

THDELETE::THDELETE(platform::MainThread& main, DeletionHost& host, TransferInputs inputs, DeletionRequest request)
    : main_(main), host_(host), inputs_(std::move(inputs)), request_(std::move(request)) {
  thread_ = std::jthread([this](std::stop_token token) {
    runTransferThread(main_, token, *cancel_, finished_, [this](WorkerSteps& steps) { run(steps); });
  });
}

THDELETE::~THDELETE() {
  thread_.request_stop();
  if (thread_.joinable()) thread_.join();
}

void THDELETE::run(WorkerSteps& steps) {
  steps([&] { host_.setRunning(Operation::Delete, true); });
  for (const auto& server : request_.servers) serve(steps, server);
  steps([&] { host_.setRunning(Operation::Delete, false); });
}

void THDELETE::serve(WorkerSteps& steps, const DeletionRequest::Server& server) {
  steps([&] { host_.log(text(texts::kDeletionStarts)); });
  steps([&] { host_.logHighlighted(text(texts::kDeletionEngaged)); });

  // The account's port and secure flag, as the check uses them: a TLS account's password never
  // goes in clear to port 110.
  net::MailServer where;
  where.host = server.host;
  where.port = net::kPop3Port;
  for (const auto& account : inputs_.accounts) {
    if (account.isImap() || !text::equalsIgnoreCase(text::trim(account.server), text::trim(server.host)) ||
        account.user != server.user)
      continue;
    where = accountServer(account);
    break;
  }
  where.user = server.user;
  where.password = server.password;

  struct Match {
    std::uint32_t number;
    std::uint64_t size;
    HeaderFacts facts;
  };
  std::vector<Match> matches;
  net::Pop3Client client(pop3Options(inputs_, cancel_));
  try {
    client.connect(where);
    const std::uint32_t count = client.stat().count;
    steps([&] { host_.log(text(texts::kConnection) + server.host); });
    std::map<std::uint32_t, std::uint64_t> sizes;
    std::vector<std::uint32_t> numbers;
    if (count != 0)
      for (const auto& item : client.list())
        if (sizes.emplace(item.number, item.size).second) numbers.push_back(item.number);
    client.headers(numbers, [&](net::Pop3Message& m) {
      if (!m.ok) return;  // a header that cannot be read: skipped
      HeaderFacts facts = readHeaderFacts(m.lines, true, inputs_.now());
      const std::string size = std::to_string(sizes[m.number]);
      if (!holds(request_.dateTexts, facts.dateText) || !holds(request_.sizes, size)) return;
      takeOne(request_.dateTexts, facts.dateText);
      takeOne(request_.sizes, size);
      matches.push_back({m.number, sizes[m.number], std::move(facts)});
    });
    std::vector<std::uint32_t> chosen;
    for (const auto& match : matches) chosen.push_back(match.number);
    const auto refusals = client.removeMany(chosen);
    steps([&] { host_.log(text(texts::kDeletionEnd)); });
    // The rows go only once the server committed the deletions (at QUIT).
    if (client.quit()) {
      for (std::size_t i = 0; i < matches.size(); ++i) {
        if (!refusals[i].empty()) continue;
        const Match& match = matches[i];
        steps([&] { host_.removeListingRow(match.size, match.facts.dateText); });
        if (request_.spamRows) {
          const AntispamRow row{server.host,          match.facts.from, server.user,
                                match.facts.subject,  match.facts.dateText, text(texts::kNotRecoverable),
                                text(texts::kNoIdentifier)};
          steps([&] { host_.addAntispamRow(row); });
        }
      }
    }
  } catch (const std::exception&) {
    steps.throwIfStopped();
    client.disconnect();
    steps([&] { host_.log(text(texts::kServerUnreachable)); });
    steps([&] { host_.logHighlighted(text(texts::kDeletionImpossible)); });
    steps([&] { host_.logHighlighted(text(texts::kDeletionThreadEnd)); });
  }
  steps([&] { host_.logHighlighted(text(texts::kDeletionThreadEnd)); });
}

}  // namespace plumeroc::engine
