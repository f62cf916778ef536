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

#include "engine/engine_texts.h"
#include "engine/message_writer.h"
#include "engine/account_memory.h"
#include "engine/retrieval_journal.h"
#include "engine/retrieval_writer_host.h"
#include "net/net_error.h"
#include "net/net_texts.h"
#include "net/pop3_client.h"
#include "platform/file_io.h"
#include "platform/group_commit.h"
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

std::string text(std::string_view t) { return std::string(t); }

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
  HeaderFacts facts;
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
    TransferProgress progress;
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

}  // namespace

THRETRIEVE::THRETRIEVE(platform::MainThread& main, RetrievalHost& host, TransferInputs inputs, RetrievalRequest request)
    : main_(main), host_(host), inputs_(std::move(inputs)), request_(std::move(request)) {
  thread_ = std::jthread([this](std::stop_token token) {
    runTransferThread(main_, token, *cancel_, finished_, [this](WorkerSteps& steps) { run(steps); });
  });
}

THRETRIEVE::~THRETRIEVE() {
  thread_.request_stop();
  if (thread_.joinable()) thread_.join();
}

void THRETRIEVE::run(WorkerSteps& steps) {
  steps([&] {
    host_.trayIcon(TrayIcon::Searching);
    host_.progress(0, 0);
  });
  if (request_.mode == RetrievalRequest::Mode::OneAccount) {
    if (request_.account < inputs_.accounts.size()) retrieveAccount(steps, request_.account);
  } else {
    for (std::size_t i = 0; i < inputs_.accounts.size(); ++i) retrieveAccount(steps, i);
  }
  steps([&] { host_.log(text(texts::kRetrievalEnd)); });
  steps([&] { host_.showFilterReport(); });
  steps([&] {
    host_.trayIcon(TrayIcon::Idle);
    host_.clearTransfer();
    host_.log(text(texts::kRetrievalThreadEnd));
    host_.setRunning(Operation::Retrieve, false);
  });
}

void THRETRIEVE::retrieveAccount(WorkerSteps& steps, std::size_t index) {
  if (inputs_.accounts[index].isImap()) return;
  for (int session = 0; session < kSessionsPerAccount; ++session)
    if (!retrieveSession(steps, index)) return;
}

bool THRETRIEVE::retrieveSession(WorkerSteps& steps, std::size_t index) {
  const config::Account& account = inputs_.accounts[index];
  const bool selected = request_.mode == RetrievalRequest::Mode::Selected;
  const bool propose = inputs_.settings.offerToKeepOnServer;
  // "status": the account's status cell and the status bar.
  const auto status = [&](const std::string& t) {
    steps([&] {
      host_.accountStatus(index, t);
      host_.status(t);
    });
  };
  const auto statusAndLog = [&](const std::string& t) {
    steps([&] {
      host_.accountStatus(index, t);
      host_.log(t);
    });
  };
  statusAndLog(text(texts::kRetrieving));
  status(text(texts::kConnectingTo) + account.server + " -> " + account.user);

  const std::string folder = inputs_.dataDir + text::accountFolderName(account.server, account.user) + "/";
  RetrievalJournal journal(folder + std::string(kRetrievalJournalName));
  AccountMemory memory(folder);
  const auto refuse = [&](const Item& item, const std::string& reason) {
    memory.refuse(markOf(item));
    statusAndLog(text(texts::kRefusedMessage) + std::to_string(item.number) + " (" + std::to_string(item.size) +
                 text(texts::kRefusedLeftOnServer) + reason);
  };
  // The message that cut the session, too large to be read to its end.
  std::optional<Item> cut;
  net::Pop3Client client(pop3Options(inputs_, cancel_));
  std::uint32_t count = 0;
  try {
    if (!platform::ensureDirectory(folder)) throw std::runtime_error(text(texts::kCannotCreate) + folder);
    client.connect(accountServer(account));
    count = client.stat().count;
  } catch (const std::exception& e) {
    steps.throwIfStopped();
    const std::string error = e.what();
    if (loginRefused(error)) steps([&] { host_.askPassword(index, account.server, account.user); });
    statusAndLog(text(texts::kCannotConnect) + error);
    return false;
  }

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
        if ((selected || propose || item.uid.empty()) && !memory.isRefused(markOf(item))) numbers.push_back(item.number);
      std::size_t headersRead = 0;
      try {
        if (!numbers.empty())
          client.headers(numbers, [&](net::Pop3Message& m) {
            ++headersRead;
            items[byNumber[m.number]].facts = readHeaderFacts(m.lines, m.ok, inputs_.now());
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
      if (!steps.ask([&] { return host_.isKept(key); })) return false;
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
        refuse(item, text(net::texts::kMessageTooLarge));
        continue;
      }
      if (!selected && propose && isKept(item)) continue;
      item.alreadyStored = !item.uid.empty() && journal.storedContainer(item.uid).has_value();
      taken.push_back(std::move(item));
    }

    platform::GroupCommit batch;
    RetrievalWriterHost writerHost(steps, host_, inputs_, batch);
    writerHost.setAccount(index, &journal);
    std::vector<std::uint32_t> toDelete;
    std::map<std::uint32_t, const Item*> byNumber;
    std::vector<std::uint32_t> toFetch;

    const auto announce = [&](const Item& item) {
      const std::string shown = text(selected ? texts::kFiltering : texts::kDownloading) +
                                std::to_string(item.number) + text(texts::kOf) + std::to_string(count);
      const std::uint64_t size = item.size;
      steps.later([this, index, shown] {
        host_.accountStatus(index, shown);
        host_.status(shown);
      });
      steps.later([this, size] { host_.removeListingRowOfSize(size); });
    };
    // The download dialog's step: whether the stored message is deleted on the server.
    const auto deleteOnServer = [&](const Item& item) {
      if (!propose) return true;
      if (item.alreadyStored) return false;  // its dialog was answered in the cut session
      if (isKept(item)) return false;
      DownloadAnswer answer = lastAnswer_;
      if (!sameAnswers_) {
        const DownloadQuestion question{item.facts.subject, item.facts.from, item.facts.dateText};
        answer = steps.ask([&] { return host_.askDownload(question); });
        if (answer.sameForOthers) {
          sameAnswers_ = true;
          lastAnswer_ = answer;
        }
      }
      if (answer.neverDownloadAgain) {
        const std::string key = keepKey(item.facts, item.size);
        steps([&] { host_.keep(key); });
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
                received.push({std::nullopt, transferProgress(bytes, size, static_cast<std::uint64_t>(elapsed))}, 0);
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
          steps([&] {
            for (auto& [waiting, question] : questions)
              waiting->rule = RetrievalWriterHost::PresetRule{question, host_.askRules(question.from, question.subject)};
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
            steps.later([this, progress = entry->progress] { host_.transferProgress(progress); });
            continue;
          }
          const net::Pop3Message& m = *entry->message;
          const Item& item = *byNumber.at(m.number);
          announce(item);
          if (!m.ok) {
            statusAndLog(text(texts::kCannotDecode) + m.error);
            continue;
          }
          writerHost.presetRule(std::move(next.rule));
          switch (storeMessage(steps, writerHost, index, item.uid, item.size, m.lines, selected)) {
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
    steps.flush();  // the last effects of the download, before the deletions and the commit
    // Before QUIT, so that nothing is deleted before the kept messages are known as kept (in the
    // dialog's mode by their ids from now on).
    memory.save(propose && uids && !uids->empty());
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
      statusAndLog(text(texts::kCannotCommit) + e.what());
      return false;
    }
    // Only an acknowledged QUIT is known to have deleted: otherwise the journal stays and the
    // next session finds the messages already stored.
    if (client.quit()) journal.clear();
    status(timeText(inputs_.now()) + text(texts::kCommunicationEnded));
  } catch (const std::exception& e) {
    steps.throwIfStopped();
    client.disconnect();
    memory.saveQuietly();
    if (cut) {
      refuse(*cut, e.what());
      return true;
    }
    statusAndLog(text(texts::kCannotConnect) + e.what());
  }
  return false;
}

THRETRIEVE::StoreOutcome THRETRIEVE::storeMessage(WorkerSteps& steps, RetrievalWriterHost& writerHost,
                                                  std::size_t index, const std::string& uid, std::uint64_t size,
                                                  const net::MessageLines& lines, bool selected) {
  const config::Account& account = inputs_.accounts[index];
  const std::string identifier = std::to_string(inputs_.randomBelow(1000000));
  writerHost.setMessageUid(uid);
  try {
    MessageWriter writer(writerHost, {account.server, account.user}, identifier, static_cast<long>(size));
    for (const std::string_view line : lines) writer.addLine(line);
    writer.finish();
    return StoreOutcome::Stored;
  } catch (const std::exception& e) {
    steps.throwIfStopped();
    const std::string error = e.what();
    if (selected) steps([&] { host_.inform(text(texts::kCaptionError), text(texts::kCannotDecodeBox)); });
    const std::string path = saveRawMessage(lines);
    if (selected)
      steps([&] {
        host_.inform(text(texts::kCaptionError), text(texts::kRawFileBoxStart) + path + text(texts::kRawFileBoxEnd));
      });
    const std::string line = text(texts::kCannotDecode) + error + text(texts::kFileInfoAt) + path;
    steps([&] {
      host_.accountStatus(index, line);
      host_.log(line);
    });
    // Not deleted on the server; the run goes on with the next message.
    return path.empty() ? StoreOutcome::Failed : StoreOutcome::SavedRaw;
  }
}

std::string THRETRIEVE::saveRawMessage(const net::MessageLines& lines) {
  const std::string content = lines.joined();
  for (int attempt = 0; attempt < 16; ++attempt) {
    const std::string path =
        inputs_.dataDir + text(texts::kRawFilePrefix) + std::to_string(inputs_.randomBelow(7142421)) + ".txt";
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
