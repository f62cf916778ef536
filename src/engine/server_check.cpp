#include "engine/server_check.h"

#include <map>

#include "engine/engine_texts.h"
#include "net/net_error.h"
#include "net/pop3_client.h"
#include "store/spam_record.h"
#include "text/case.h"

namespace plumeroc::engine {
namespace {

constexpr std::uint64_t kLargeMessage = 1000000;

std::string text(std::string_view t) { return std::string(t); }

bool loginRefused(std::string_view error) {
  const std::string upper = text::toUpperCp1252(error);
  return upper.find("AUTHO") != std::string::npos || upper.find("LOGIN") != std::string::npos;
}

}  // namespace

struct THNumber::Summary {
  std::size_t total = 0;
  std::size_t listed = 0;
  std::size_t junk = 0;
  std::string senders, subjects, spam;
};

THNumber::THNumber(platform::MainThread& main, CheckHost& host, TransferInputs inputs, bool checkAll)
    : main_(main), host_(host), inputs_(std::move(inputs)), checkAll_(checkAll) {
  thread_ = std::jthread([this](std::stop_token token) {
    runTransferThread(main_, token, *cancel_, finished_, [this](WorkerSteps& steps) { run(steps); });
  });
}

THNumber::~THNumber() {
  thread_.request_stop();
  if (thread_.joinable()) thread_.join();
}

void THNumber::run(WorkerSteps& steps) {
  Summary summary;
  steps([&] {
    host_.clearServerListing();
    host_.clearJunkList();
    host_.setRunning(Operation::Check, true);
    host_.log(text(texts::kCheckSearching));
    host_.trayIcon(TrayIcon::Searching);
    host_.clearAccountSenders();
  });
  for (std::size_t i = 0; i < inputs_.accounts.size(); ++i) checkAccount(steps, i, summary);

  steps([&] {
    host_.log(text(texts::kCheckEnd));
    host_.setRunning(Operation::Check, false);
  });
  steps([&] {
    host_.progress(1, 1);
    host_.trayIcon(TrayIcon::Idle);
  });
  if (summary.junk > 0) steps([&] { host_.showJunkAssistant(); });
  if (summary.total > 0 && inputs_.settings.autoRetrieve) steps([&] { host_.startRetrievalAfterCheck(); });
  if (summary.total > 0) {
    NewMailNotice notice;
    notice.total = summary.total;
    notice.listed = summary.listed;
    notice.senders = summary.senders;
    notice.subjects = summary.subjects;
    notice.spam = summary.spam;
    notice.balloonTitle = text(texts::kBalloonTitle);
    notice.balloonText = text(texts::kBalloonStart) + std::to_string(summary.listed) + text(texts::kBalloonEnd);
    steps([&] { host_.notifyNewMail(notice); });
  }
  steps([&] { host_.log(text(texts::kCheckThreadEnd)); });
}

void THNumber::checkAccount(WorkerSteps& steps, std::size_t index, Summary& summary) {
  const config::Account& account = inputs_.accounts[index];
  if (account.isImap() || (!checkAll_ && !account.checkedAutomatically)) return;
  steps([&] {
    host_.status(text(texts::kCheckSearching));
    host_.progress(static_cast<int>(index), static_cast<int>(inputs_.accounts.size()));
  });
  if (text::trim(account.server).empty() || text::trim(account.user).empty()) {
    steps([&] {
      host_.accountStatus(index, text(texts::kNotEnoughInformation));
      host_.accountSenders(index, "");
    });
    return;
  }
  steps([&] { host_.accountStatus(index, text(texts::kConnecting)); });

  net::Pop3Client client(pop3Options(inputs_, cancel_));
  try {
    client.connect(accountServer(account));
  } catch (const std::exception& e) {
    steps.throwIfStopped();
    const std::string error = e.what();
    if (loginRefused(error)) {
      steps([&] { host_.accountStatus(index, text(texts::kIdentificationImpossible)); });
      steps([&] { host_.askPassword(index, account.server, account.user); });
    } else {
      steps([&] { host_.accountStatus(index, error); });
    }
    return;
  }

  try {
    const std::uint32_t count = client.stat().count;
    const std::string now = timeText(inputs_.now());
    steps([&] {
      host_.accountStatus(index, count != 0 ? now + text(texts::kThereAre) + std::to_string(count) +
                                                  text(texts::kMessagesOnServer)
                                            : now + text(texts::kNoMessageOnServer));
    });
    summary.total += count;
    steps([&] { host_.status(text(texts::kHeadersOf) + account.server + " : " + account.user); });

    // The messages as the server lists them: a count announced by STAT alone could be anything.
    std::map<std::uint32_t, std::uint64_t> sizes;
    std::vector<std::uint32_t> numbers;
    if (count != 0) {
      for (const auto& item : client.list()) {
        if (sizes.emplace(item.number, item.size).second) numbers.push_back(item.number);
      }
    }

    std::string accountSenders;
    std::size_t listedHere = 0;
    std::vector<std::uint32_t> spamToDelete;
    const config::Settings& settings = inputs_.settings;
    client.headers(numbers, [&](net::Pop3Message& m) {
      const std::uint64_t size = sizes[m.number];
      const std::string sizeText = std::to_string(size);
      const HeaderFacts facts = readHeaderFacts(m.lines, m.ok, inputs_.now());
      steps([&] { host_.progress(static_cast<int>(m.number), static_cast<int>(count)); });

      bool marked = false;
      if (settings.spamFiltering && !settings.spamSkippedAtCheck) {
        filtering::CheckedHeader header;
        header.senderText = facts.from;
        header.senderAddress = facts.fromAddress;
        header.subject = facts.subject;
        header.date = facts.date;
        header.dateText = facts.dateText;
        header.size = sizeText;
        const auto verdict = steps.ask([&] { return host_.testSpamAtCheck(header); });
        for (const auto line : verdict.logLines) steps([&] { host_.log(std::string(line)); });
        marked = verdict.marked;
        if (verdict.hit && settings.spamDeleteWithoutAsking) {
          // Violent mode: recorded in SPAM/, then deleted on the server (committed at QUIT).
          const AntispamRow row{account.server, facts.from, facts.to, facts.subject, facts.dateText,
                                text(texts::kNotRecoverable), text(texts::kNoIdentifier)};
          steps([&] { host_.addAntispamRow(row); });
          summary.spam += account.server + " + " + facts.from + " ";
          try {
            store::writeSpamRecord(inputs_.dataDir, m.lines.joined(), account.server, facts.dateText,
                                   [this](unsigned bound) { return inputs_.randomBelow(bound); }, inputs_.now());
            spamToDelete.push_back(m.number);
          } catch (const std::exception& e) {
            // Without its record the message stays on the server.
            steps([&] { host_.logOnly(e.what()); });
          }
          return;
        }
        if (verdict.hit) {
          // Moderate mode: the junk assistant proposes it; it stays on the server, unlisted.
          const JunkRow row{account.server, account.user, facts.subject, facts.from, facts.dateText,
                            std::to_string(m.number), sizeText};
          steps([&] { host_.addJunkRow(row); });
          ++summary.junk;
          return;
        }
      }

      ServerListingRow row;
      row.icon = (size > kLargeMessage ? 4 : 0) + (marked ? 1 : 0);
      row.server = account.server;
      row.user = account.user;
      row.subject = facts.subject;
      row.sender = facts.from;
      row.dateText = facts.dateText;
      row.number = std::to_string(m.number);
      row.size = sizeText;
      row.priority = std::to_string(facts.priority);
      steps([&] { host_.addListingRow(row); });
      summary.senders += " , " + facts.from;
      summary.subjects += " , " + facts.subject;
      accountSenders += " " + facts.from;
      ++summary.listed;
      ++listedHere;
    });
    if (!spamToDelete.empty()) client.removeMany(spamToDelete);
    if (listedHere > 0) steps([&] { host_.accountSenders(index, accountSenders); });
    client.quit();
  } catch (const WorkerStopped&) {
    throw;
  } catch (const std::exception& e) {
    steps.throwIfStopped();
    client.disconnect();
    // An answer past its bounds (a listing too long, a header too large) is no unknown error: the
    // user needs to see why this account fails.
    const auto* net = dynamic_cast<const net::NetError*>(&e);
    const bool tooLarge = net && net->kind() == net::NetErrorKind::TooLarge;
    steps([&] {
      host_.accountStatus(index, tooLarge ? std::string(e.what()) : text(texts::kUnknownError));
      host_.accountSenders(index, "");
    });
  }
}

}  // namespace plumeroc::engine
