#include "engine/retrieval.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/account_login.h"
#include "engine/message_writer.h"
#include "engine/account_memory.h"
#include "engine/retrieval_journal.h"
#include "engine/retrieval_writer_host.h"
#include "net/net_error.h"
#include "net/pop3_client.h"
#include "platform/file_io.h"
#include "platform/group_commit.h"
#include "store/left_on_server.h"
#include "store/store_layout.h"
#include "text/case.h"
#include "text/name_filters.h"

namespace plumeroc::engine {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kProgressInterval = std::chrono::milliseconds(100);
// What the storing side takes from the queue at once (a first message of any size always).
constexpr std::size_t kBatchMessages = 32;
constexpr std::size_t kBatchBytes = std::size_t{4} << 20;
// Sessions of one account in a run: each message too large to be read to its end costs one.
constexpr int kSessionsPerAccount = 4;

// The file of a message the writer could not store: this, a number and ".txt".
constexpr std::string_view kRawFilePrefix = "MIME";

bool loginRefused(std::string_view error) { return text::toUpperCp1252(error).find("LOGIN") != std::string::npos; }

// Removes one occurrence of the value; false when there is none.
bool takeOne(std::vector<std::string>& list, const std::string& value) {
  const auto it = std::find(list.begin(), list.end(), value);
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

// A message the retrieval takes.
struct Item {
  std::uint32_t number = 0;
  std::uint64_t size = 0;
  store::ServerHeader facts;
  std::string uid;
  bool alreadyStored = false;  // by an earlier session that did not reach QUIT
};

// How the lists of remembered messages know it. Without an id, its header was read.
MessageMark markOf(const Item& item) {
  return {item.uid, item.facts.readable ? item.facts.dateText : std::string(), item.size};
}

// The message a run over `numbers` (TOP or RETR) failed on when its answer was too large to be
// read to its end: the answers come in the order asked, so it is the one after those delivered.
std::optional<std::uint32_t> tooLargeAt(const std::exception_ptr& error, const std::vector<std::uint32_t>& numbers,
                                        std::size_t delivered) {
  try {
    std::rethrow_exception(error);
  } catch (const net::NetError& e) {
    if (e.kind() == net::NetErrorKind::TooLarge && delivered < numbers.size()) return numbers[delivered];
  } catch (...) {
  }
  return std::nullopt;
}

// Between the two sides of a download: the network side receives the next message while the
// storing side decodes and writes the previous one. Bounded, so that a server faster than the
// disk cannot fill the memory (one message always fits, whatever its size).
class ReceivedQueue {
 public:
  struct Entry {
    std::optional<net::Pop3Message> message;  // or else a progress of the message being received
    event::TransferProgress progress;
  };
  struct Abandoned {};  // thrown on the network side once the storing side has gone

  // Network side; a message waits while the queue is full. Throws Abandoned.
  void push(Entry entry, std::size_t bytes) {
    std::unique_lock lock(mutex_);
    const bool isMessage = entry.message.has_value();
    if (isMessage && !admits(bytes)) {
      waitingBytes_ = bytes;
      producerWaiting_ = true;
      roomMade_.wait(lock, [&] { return abandoned_ || admits(bytes); });
      producerWaiting_ = false;
    }
    if (abandoned_) throw Abandoned{};
    entries_.push_back({std::move(entry), isMessage ? bytes : 0});
    if (isMessage) {
      ++messages_;
      bytes_ += bytes;
    }
    if (consumerWaiting_) arrived_.notify_one();
  }
  // Network side, at its end: what ended it (nothing when every message came).
  void finish(std::exception_ptr error) {
    std::lock_guard lock(mutex_);
    finished_ = true;
    error_ = std::move(error);
    arrived_.notify_one();
  }
  // Storing side: the next entry in the order received; nothing once all are taken and the
  // network side has ended, whose error is then thrown here.
  std::optional<Entry> pop() {
    std::unique_lock lock(mutex_);
    if (entries_.empty() && !finished_) {
      consumerWaiting_ = true;
      arrived_.wait(lock, [&] { return !entries_.empty() || finished_; });
      consumerWaiting_ = false;
    }
    if (entries_.empty()) {
      if (error_) std::rethrow_exception(error_);
      return std::nullopt;
    }
    return takeFront();
  }
  // Storing side: the next entry when it is there already and is no message over maxBytes.
  std::optional<Entry> tryPop(std::size_t maxBytes) {
    std::lock_guard lock(mutex_);
    if (entries_.empty() || entries_.front().second > maxBytes) return std::nullopt;
    return takeFront();
  }
  bool messageWaiting() const {
    std::lock_guard lock(mutex_);
    return messages_ > 0;
  }
  // Storing side, when it ends early: the network side stops at its next message.
  void abandon() {
    std::lock_guard lock(mutex_);
    abandoned_ = true;
    roomMade_.notify_one();
  }

 private:
  static constexpr std::size_t kMaxMessages = 64;
  static constexpr std::size_t kMaxBytes = 32u << 20;
  bool admits(std::size_t bytes) const {
    return messages_ == 0 || (messages_ < kMaxMessages && bytes_ + bytes <= kMaxBytes);
  }
  // With the lock held, entries_ not empty.
  Entry takeFront() {
    auto [entry, bytes] = std::move(entries_.front());
    entries_.pop_front();
    if (entry.message) {
      --messages_;
      bytes_ -= bytes;
    }
    // A full queue lets the network side go on only once half of it is stored: two wake-ups per
    // half queue instead of two per message.
    const bool halfEmpty = messages_ <= kMaxMessages / 2 && bytes_ + waitingBytes_ <= kMaxBytes / 2;
    if (producerWaiting_ && (messages_ == 0 || halfEmpty)) roomMade_.notify_one();
    return std::move(entry);
  }
  mutable std::mutex mutex_;
  std::condition_variable arrived_, roomMade_;
  std::deque<std::pair<Entry, std::size_t>> entries_;
  std::size_t messages_ = 0, bytes_ = 0, waitingBytes_ = 0;
  bool finished_ = false, abandoned_ = false, producerWaiting_ = false, consumerWaiting_ = false;
  std::exception_ptr error_;
};

// The message's key in the list of messages left on the server.
std::string keepKey(const store::ServerHeader& facts, std::uint64_t size) {
  return store::leftOnServerKey(facts.dateText, facts.subject, size);
}

}  // namespace

RetrievalJob::RetrievalJob(platform::MainThread& main, TransferEvents& events, TransferQuestions& questions,
                           TransferInputs inputs, RetrievalRequest request)
    : main_(main), events_(events), questions_(questions), inputs_(std::move(inputs)), request_(std::move(request)) {
  thread_ = std::jthread([this](std::stop_token token) {
    runTransferThread(main_, token, *cancel_, finished_, [this](WorkerSteps& steps) {
      JobChannel channel(steps, events_, questions_);
      run(channel);
    });
  });
}

RetrievalJob::~RetrievalJob() {
  thread_.request_stop();
  if (thread_.joinable()) thread_.join();
}

void RetrievalJob::run(JobChannel& channel) {
  channel.report(event::JobStarted{Job::Retrieval});
  if (request_.mode == RetrievalRequest::Mode::OneAccount) {
    if (request_.account < inputs_.accounts.size()) retrieveAccount(channel, request_.account);
  } else {
    for (std::size_t i = 0; i < inputs_.accounts.size(); ++i) retrieveAccount(channel, i);
  }
  channel.report(event::JobFinished{Job::Retrieval});
}

void RetrievalJob::retrieveAccount(JobChannel& channel, std::size_t index) {
  if (const config::Account& account = inputs_.accounts[index]; account.isImap()) {
    channel.report(event::MailLeftToImap{Job::Retrieval, {index, account.server, account.user}});
    return;
  }
  for (int session = 0; session < kSessionsPerAccount; ++session)
    if (!retrieveSession(channel, index)) return;
}

bool RetrievalJob::retrieveSession(JobChannel& channel, std::size_t index) {
  WorkerSteps& steps = channel.steps();
  config::Account& account = inputs_.accounts[index];
  const AccountRef ref{index, account.server, account.user};
  const bool selected = request_.mode == RetrievalRequest::Mode::Selected;
  const bool offerToKeep = inputs_.settings.offerToKeepOnServer;
  const auto failed = [&](AccountFailure reason, std::string detail) {
    channel.report(event::AccountFailed{Job::Retrieval, ref, reason, std::move(detail)});
  };
  channel.report(event::AccountVisited{Job::Retrieval, ref, inputs_.accounts.size()});
  channel.report(event::AccountConnecting{Job::Retrieval, ref});

  const std::string folder = inputs_.dataDir + text::accountFolderName(account.server, account.user) + "/";
  RetrievalJournal journal(folder + std::string(kRetrievalJournalName));
  AccountMemory memory(folder);
  const auto refuse = [&](const Item& item, Refusal reason, std::string detail) {
    memory.refuse(markOf(item));
    channel.report(event::MessageRefused{ref, item.number, item.size, reason, std::move(detail)});
  };
  // The message that cut the session, too large to be read to its end.
  std::optional<Item> cut;
  net::Pop3Client client(pop3Options(inputs_, cancel_));
  std::uint32_t count = 0;
  try {
    store::requireFolder(folder);
  } catch (const std::exception& e) {
    failed(AccountFailure::FolderMissing, e.what());
    return false;
  }
  try {
    logIn(inputs_.tokens, account.oauthProvider, accountServer(account),
          [&](const net::MailServer& server) { client.connect(server); });
    count = client.stat().count;
  } catch (const std::exception& e) {
    steps.throwIfStopped();
    const std::string error = e.what();
    if (loginRefused(error)) {
      if (!account.usesOAuth2())  // it signs in again at its provider instead
        if (auto password = channel.ask([&](TransferQuestions& q) { return q.newPassword(ref); }))
          account.password = std::move(*password);
      failed(AccountFailure::LoginRefused, error);
    } else {
      failed(AccountFailure::Unreachable, error);
    }
    return false;
  }
  channel.report(event::AccountOpened{Job::Retrieval, ref, count, inputs_.now()});

  try {
    journal.load();
    memory.load();
    std::vector<Item> items;
    std::vector<net::Pop3Listing> listing;
    std::optional<std::vector<net::Pop3Uid>> uids;  // nothing when the server gives no ids
    if (count == 0) uids.emplace();
    if (count != 0) {
      std::map<std::uint32_t, std::size_t> byNumber;
      listing = client.list();
      for (const auto& listed : listing) {
        if (byNumber.emplace(listed.number, items.size()).second) items.push_back({listed.number, listed.size, {}, {}, false});
      }
      try {
        uids = client.uidl();
      } catch (const net::NetError& e) {
        if (e.kind() != net::NetErrorKind::Refused) throw;  // no UIDL: the session is not journaled
      }
      if (uids)
        for (auto& [number, uid] : unambiguousUids(*uids))
          if (const auto it = byNumber.find(number); it != byNumber.end()) items[it->second].uid = std::move(uid);
      // The header is read to match the selected rows, to make the key of the list of messages
      // left on the server, and to know a message without an id from one session to the next.
      std::vector<std::uint32_t> numbers;
      for (const auto& item : items)
        if ((selected || offerToKeep || item.uid.empty()) && !memory.isRefused(markOf(item))) numbers.push_back(item.number);
      std::size_t headersRead = 0;
      try {
        if (!numbers.empty())
          client.headers(numbers, [&](net::Pop3Message& m) {
            ++headersRead;
            items[byNumber[m.number]].facts = serverHeader(m, inputs_.now());
          });
      } catch (...) {
        if (const auto number = tooLargeAt(std::current_exception(), numbers, headersRead))
          cut = items[byNumber[*number]];
        throw;
      }
    }
    memory.forgetMissing(listing, uids ? &*uids : nullptr);

    // Kept on the server at the user's request.
    const auto isKept = [&](const Item& item) {
      if (const auto kept = memory.keptById(markOf(item))) return *kept;
      const std::string key = keepKey(item.facts, item.size);
      if (!channel.ask([&](TransferQuestions& q) { return q.keptOnServer(key); })) return false;
      memory.keep(markOf(item));  // by its id from now on
      return true;
    };

    // The messages this run takes.
    std::vector<Item> taken;
    std::vector<std::string>& dates = request_.dateTexts;
    std::vector<std::string>& sizes = request_.sizes;
    for (auto& item : items) {
      const std::string size = std::to_string(item.size);
      if (selected) {
        const bool dateSelected = std::find(dates.begin(), dates.end(), item.facts.dateText) != dates.end();
        const bool sizeSelected = std::find(sizes.begin(), sizes.end(), size) != sizes.end();
        if (!dateSelected || !sizeSelected) continue;
        takeOne(dates, item.facts.dateText);
        takeOne(sizes, size);
      }
      if (memory.isRefused(markOf(item))) continue;  // reported when it was refused
      if (item.size > inputs_.maxMessageBytes) {
        refuse(item, Refusal::TooLarge, {});
        continue;
      }
      if (!selected && offerToKeep && isKept(item)) continue;
      item.alreadyStored = !item.uid.empty() && journal.storedContainer(item.uid).has_value();
      taken.push_back(std::move(item));
    }

    platform::GroupCommit batch;
    RetrievalWriterHost writerHost(channel, inputs_, batch);
    writerHost.setAccount(index, &journal);
    std::vector<std::uint32_t> toDelete;
    std::map<std::uint32_t, const Item*> byNumber;
    std::vector<std::uint32_t> toFetch;

    const auto announce = [&](const Item& item) {
      channel.later(event::MessageDownloading{ref, item.number, count, item.size, selected});
    };
    // The download question: whether the stored message is deleted on the server.
    const auto deleteOnServer = [&](const Item& item) {
      if (!offerToKeep) return true;
      if (item.alreadyStored) return false;  // its question was answered in the cut session
      if (isKept(item)) return false;
      DownloadAnswer answer = lastAnswer_;
      if (!sameAnswers_) {
        const DownloadQuestion question{item.facts.subject, item.facts.from, item.facts.dateText};
        answer = channel.ask([&](TransferQuestions& q) { return q.askDownload(question); });
        if (answer.sameForOthers) {
          sameAnswers_ = true;
          lastAnswer_ = answer;
        }
      }
      if (answer.neverDownloadAgain) {
        channel.later(event::KeptOnServer{keepKey(item.facts, item.size)});
        memory.keep(markOf(item));
      }
      return answer.deleteFromServer;
    };

    for (const auto& item : taken) {
      if (!item.alreadyStored) {
        toFetch.push_back(item.number);
        byNumber[item.number] = &item;
        continue;
      }
      announce(item);
      if (deleteOnServer(item)) toDelete.push_back(item.number);
    }

    {
      // The network side runs on a thread of its own while this one stores; it alone uses the
      // client until it has ended.
      ReceivedQueue received;
      std::thread reader([&] {
        std::exception_ptr error;
        std::size_t delivered = 0;
        try {
          std::uint32_t progressNumber = 0;
          Clock::time_point started{}, lastShown{};
          client.retrieveMany(
              toFetch,
              [&](net::Pop3Message& m) {
                ++delivered;
                const std::uint64_t size = byNumber.at(m.number)->size;
                received.push({std::move(m), {}}, static_cast<std::size_t>(size));
              },
              [&](std::uint32_t number, std::uint64_t bytes) {
                const auto now = Clock::now();
                if (number != progressNumber) {
                  progressNumber = number;
                  started = now;
                }
                if (now - lastShown < kProgressInterval) return;
                lastShown = now;
                const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - started).count();
                const std::uint64_t size = byNumber.at(number)->size;
                received.push({std::nullopt, {Job::Retrieval, bytes, size, static_cast<std::uint64_t>(elapsed)}}, 0);
              });
        } catch (...) {
          error = std::current_exception();
          if (const auto number = tooLargeAt(error, toFetch, delivered)) cut = *byNumber.at(*number);
        }
        received.finish(error);
      });
      // Messages taken from the queue together, up to a bound: the filter rules are asked about
      // all of them in one step instead of one step each.
      struct Taken {
        ReceivedQueue::Entry entry;
        std::optional<RetrievalWriterHost::PresetRule> rule;
      };
      std::deque<Taken> arrived;
      const auto takeArrived = [&] {
        auto first = received.pop();
        if (!first) return false;
        std::size_t messages = 0, bytes = 0;
        const auto add = [&](ReceivedQueue::Entry entry) {
          if (entry.message) {
            ++messages;
            bytes += static_cast<std::size_t>(byNumber.at(entry.message->number)->size);
          }
          arrived.push_back({std::move(entry), {}});
        };
        add(std::move(*first));
        while (messages < kBatchMessages && bytes < kBatchBytes) {
          auto more = received.tryPop(kBatchBytes - bytes);
          if (!more) break;
          add(std::move(*more));
        }
        std::vector<std::pair<Taken*, MessageWriter::RuleQuestion>> questions;
        for (auto& waiting : arrived)
          if (waiting.entry.message && waiting.entry.message->ok)
            if (auto question = MessageWriter::ruleQuestion(writerHost, waiting.entry.message->lines))
              questions.emplace_back(&waiting, std::move(*question));
        if (questions.size() > 1)  // a lone message asks as it is written, in a step it needs anyway
          channel.ask([&](TransferQuestions& q) {
            for (auto& [waiting, question] : questions)
              waiting->rule = RetrievalWriterHost::PresetRule{question, q.fileByRules(question.from, question.subject)};
          });
        return true;
      };
      struct Join {
        ReceivedQueue& received;
        std::thread& reader;
        RetrievalWriterHost& writerHost;
        ~Join() {
          received.abandon();
          reader.join();
          writerHost.setMoreWaiting({});
        }
      } join{received, reader, writerHost};
      writerHost.setMoreWaiting([&] {
        return std::any_of(arrived.begin(), arrived.end(), [](const Taken& t) { return t.entry.message.has_value(); }) ||
               received.messageWaiting();
      });

      try {
        while (!arrived.empty() || takeArrived()) {
          Taken next = std::move(arrived.front());
          arrived.pop_front();
          const ReceivedQueue::Entry* entry = &next.entry;
          if (!entry->message) {
            channel.later(entry->progress);
            continue;
          }
          const net::Pop3Message& m = *entry->message;
          const Item& item = *byNumber.at(m.number);
          announce(item);
          if (!m.ok) {
            channel.report(event::MessageNotStored{ref, item.number, m.error, std::nullopt});
            continue;
          }
          writerHost.presetRule(std::move(next.rule));
          switch (storeMessage(channel, writerHost, ref, item.number, item.uid, item.size, m.lines, selected)) {
            case StoreOutcome::Stored:
              if (deleteOnServer(item)) toDelete.push_back(item.number);
              break;
            case StoreOutcome::SavedRaw:  // once: it stays on the server, and later sessions skip it
              memory.refuse(markOf(item));
              break;
            case StoreOutcome::Failed:
              break;
          }
        }
      } catch (const WorkerStopped&) {
        cancel_->cancel();  // the thread ends: the network side must not wait for the server
        throw;
      }
    }
    channel.send();  // the last events of the download, before the deletions and the commit
    // Before QUIT, so that nothing is deleted before the kept messages are known as kept (when
    // keeping is offered, by their ids from now on).
    memory.save(offerToKeep && uids && !uids->empty());
    if (!toDelete.empty()) client.removeMany(toDelete);

    // Group commit. The server deletes the messages marked above only at QUIT (RFC 1939: a
    // session that ends without QUIT deletes nothing), so every container stored in this session,
    // and the journal that names them, is made durable here, in one flush, before QUIT. If the
    // flush fails the session ends without QUIT and everything stays on the server.
    if (journal.exists()) batch.add(journal.path());
    try {
      batch.commit(inputs_.flush);
    } catch (const std::exception& e) {
      client.disconnect();
      failed(AccountFailure::NotDurable, e.what());
      return false;
    }
    // Only an acknowledged QUIT is known to have deleted: otherwise the journal stays and the
    // next session finds the messages already stored.
    if (client.quit()) journal.clear();
    channel.report(event::AccountDone{Job::Retrieval, ref, inputs_.now()});
  } catch (const std::exception& e) {
    steps.throwIfStopped();
    client.disconnect();
    memory.saveQuietly();
    if (cut) {
      refuse(*cut, Refusal::CutOff, e.what());
      return true;
    }
    failed(AccountFailure::SessionFailed, e.what());
  }
  return false;
}

RetrievalJob::StoreOutcome RetrievalJob::storeMessage(JobChannel& channel, RetrievalWriterHost& writerHost,
                                                      const AccountRef& account, std::uint32_t number,
                                                      const std::string& uid, std::uint64_t size,
                                                      const net::MessageLines& lines, bool selected) {
  const std::string identifier = std::to_string(inputs_.randomBelow(1000000));
  writerHost.setMessageUid(uid);
  try {
    MessageWriter writer(writerHost, {account.server, account.user}, identifier, static_cast<long>(size));
    for (const std::string_view line : lines) writer.addLine(line);
    writer.finish();
    return StoreOutcome::Stored;
  } catch (const std::exception& e) {
    channel.steps().throwIfStopped();
    const std::string path = saveRawMessage(lines);
    const event::MessageNotStored failure{account, number, e.what(), path};
    if (selected) channel.ask([&](TransferQuestions& q) { q.acknowledgeNotStored(failure); });
    channel.report(failure);
    // Not deleted on the server; the run goes on with the next message.
    return path.empty() ? StoreOutcome::Failed : StoreOutcome::SavedRaw;
  }
}

std::string RetrievalJob::saveRawMessage(const net::MessageLines& lines) {
  const std::string content = lines.joined();
  for (int attempt = 0; attempt < 16; ++attempt) {
    const std::string path =
        inputs_.dataDir + std::string(kRawFilePrefix) + std::to_string(inputs_.randomBelow(7142421)) + ".txt";
    if (platform::fileExists(path)) continue;
    try {
      platform::writeFileAtomically(path, content);
      return path;
    } catch (const std::exception&) {
      return {};
    }
  }
  return {};
}

}  // namespace plumeroc::engine
