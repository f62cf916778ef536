// The transfer threads against a real Dovecot without TLS (started by bench/transfer_bench.sh):
//  - the check of 1,000 waiting messages (TOP and LIST, pipelined), on loopback and behind a
//    25 ms each-way delay;
//  - the retrieval of 1,000 x 4 KB (all dated in one second, and one second apart) and
//    200 x 500 KB, stored as containers with their database lines and made durable by the group
//    commit before QUIT (syncfs, or a flush per file), beside the raw pipelined RETR of the same
//    messages into memory, alone and as the same session without storing;
//  - the server's part of it: Dovecot deleting the messages at QUIT;
//  - what the flush costs, for 1,000 small containers: one fsync per file (as a durable write
//    each), the group commit's two ways, and no flush at all.
//   PLUMEROC_BENCH_PLAIN_ENV: servers.env of the instance, whose mail is best kept on another
//   file system than the retrieval's data folder (/tmp): a mail server's disk is not ours, and a
//   flush of ours must not write its mailboxes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>

#include "bench/bench_mailbox.h"
#include "bench/delay_proxy.h"
#include "engine/retrieval.h"
#include "engine/server_check.h"
#include "net/pop3_client.h"
#include "platform/file_io.h"
#include "platform/group_commit.h"
#include "store/message_database.h"
#include "store/stored_message.h"

namespace {

using namespace plumeroc;

using bench::instance;
using bench::kSets;
using bench::seed;
using bench::Set;

engine::TransferInputs inputsFor(const std::string& user, const std::string& dataDir, std::uint16_t port) {
  engine::TransferInputs inputs;
  config::Account a;
  a.server = "127.0.0.1";
  a.port = std::to_string(port);
  a.user = user;
  a.password = "pw-" + user;
  inputs.accounts = {a};
  inputs.dataDir = dataDir;
  inputs.settings.smtpEmail = "vous@plumeroc.test";
  return inputs;
}

// The rest of the program reduced to what costs: the database lines of the stored messages.
class BenchHost final : public engine::TransferEvents, public bench::NoQuestions {
 public:
  store::MessageDatabase database;

  void report(const engine::TransferEvent& event) override {
    if (std::holds_alternative<engine::event::ListingEntryFound>(event)) ++listed;
    if (const auto* stored = std::get_if<engine::event::MessageStored>(&event))
      database.add(store::databaseRecordOf(stored->message.stored));
  }

  std::size_t listed = 0;
};

net::MailServer serverFor(const std::string& user) {
  net::MailServer server;
  server.host = "127.0.0.1";
  server.port = instance().pop3;
  server.user = user;
  server.password = "pw-" + user;
  return server;
}

std::vector<std::uint32_t> allNumbers(const Set& set) {
  std::vector<std::uint32_t> numbers;
  for (int n = 1; n <= set.count; ++n) numbers.push_back(static_cast<std::uint32_t>(n));
  return numbers;
}

template <class Worker>
void serveUntilFinished(platform::HeadlessMainThread& main, const Worker& worker) {
  while (!worker.finished()) main.runFor(std::chrono::milliseconds(50));
  main.runPending();
}


// range(0): 0 loopback, 1 behind the 25 ms each-way delay
void BM_Check1000(benchmark::State& state) {
  static const bool seeded = (seed("benchcheck", kSets[0]), true);
  (void)seeded;
  const bool delayed = state.range(0) != 0;
  std::unique_ptr<bench::DelayProxy> proxy;
  if (delayed) proxy = std::make_unique<bench::DelayProxy>(instance().pop3, 25);
  const std::string dataDir = bench::freshDataDir();
  for (auto _ : state) {
    BenchHost host;
    platform::HeadlessMainThread main;
    engine::ServerCheckJob check(main, host, host,
                                 inputsFor("benchcheck", dataDir, delayed ? proxy->port() : instance().pop3), true);
    serveUntilFinished(main, check);
    if (host.listed != 1000) state.SkipWithError("not every message listed");
  }
  platform::removeTree(dataDir);
  state.counters["msg/s"] = benchmark::Counter(1000.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.SetLabel(delayed ? "check 1000, +25ms each way" : "check 1000, loopback");
}
BENCHMARK(BM_Check1000)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// range(0): set; range(1): 0 group commit with syncfs, 1 group commit with a flush per file
void BM_Retrieve(benchmark::State& state) {
  const Set& set = kSets[state.range(0)];
  const auto flush = state.range(1) == 0 ? platform::GroupCommit::Flush::FileSystem : platform::GroupCommit::Flush::PerFile;
  std::uint64_t bytes = 0;
  static int generation = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // A fresh mailbox each time: Dovecot's expunge slows down in a mailbox that has expunged
    // thousands of messages before, which is the server's business, not the retrieval's.
    const std::string user = "benchretr" + std::to_string(getpid()) + "x" + std::to_string(++generation);
    seed(user, set);
    const std::string dataDir = bench::freshDataDir();
    state.ResumeTiming();

    BenchHost host;
    {
      platform::HeadlessMainThread main;
      auto inputs = inputsFor(user, dataDir, instance().pop3);
      inputs.flush = flush;
      engine::RetrievalJob retrieval(main, host, host, std::move(inputs), {});
      serveUntilFinished(main, retrieval);
    }
    host.database.saveFile(dataDir + "database.OVT");  // durable: written, fsynced, renamed

    state.PauseTiming();
    if (host.database.size() != static_cast<std::size_t>(set.count)) {
      std::fprintf(stderr, "stored %zu of %d\n", host.database.size(), set.count);
      std::abort();
    }
    platform::removeTree(dataDir);
    state.ResumeTiming();
    bytes += set.size * static_cast<std::size_t>(set.count);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
  state.counters["msg/s"] =
      benchmark::Counter(static_cast<double>(set.count) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.SetLabel(std::string(set.label) + (state.range(1) == 0 ? ", stored, syncfs" : ", stored, fsync per file"));
}
BENCHMARK(BM_Retrieve)->ArgsProduct({{0, 1, 2}, {0, 1}})->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The same messages by pipelined RETR into memory, nothing stored or deleted.
void BM_RawPipelinedRetr(benchmark::State& state) {
  const Set& set = kSets[state.range(0)];
  const std::string user = std::string("benchraw") + (state.range(0) == 0 ? "small" : "large");
  static std::map<std::string, bool> seeded;
  if (!seeded[user]) {
    seed(user, set);
    seeded[user] = true;
  }
  std::uint64_t bytes = 0;
  for (auto _ : state) {
    net::Pop3Client client;
    client.connect(serverFor(user));
    client.retrieveMany(allNumbers(set), [&](net::Pop3Message& m) {
      for (const std::string_view line : m.lines) bytes += line.size() + 2;
    });
    client.quit();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
  state.counters["msg/s"] =
      benchmark::Counter(static_cast<double>(set.count) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.SetLabel(std::string(set.label) + ", raw pipelined RETR");
}
BENCHMARK(BM_RawPipelinedRetr)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The retrieval's session without storing, on equal terms with BM_Retrieve: a freshly seeded
// mailbox, login, STAT, LIST, UIDL, pipelined RETR of every message into memory, DELE of all and
// QUIT, as the retrieval speaks them. What BM_Retrieve takes beyond this is what storing and
// flushing cost; BM_RawPipelinedRetr above reads a mailbox the server has indexed already and
// deletes nothing, so it leaves out the server's own work of a first session (about 25 ms for
// 1,000 messages: its first STAT, and the expunge at QUIT).
void BM_RawSession(benchmark::State& state) {
  const Set& set = kSets[state.range(0)];
  static int generation = 0;
  std::uint64_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::string user = "benchsession" + std::to_string(getpid()) + "x" + std::to_string(++generation);
    seed(user, set);
    state.ResumeTiming();
    net::Pop3Client client;
    client.connect(serverFor(user));
    if (client.stat().count != static_cast<std::uint32_t>(set.count)) state.SkipWithError("wrong count");
    client.list();
    client.uidl();
    client.retrieveMany(allNumbers(set), [&](net::Pop3Message& m) {
      for (const std::string_view line : m.lines) bytes += line.size() + 2;
    });
    client.removeMany(allNumbers(set));
    client.quit();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
  state.counters["msg/s"] =
      benchmark::Counter(static_cast<double>(set.count) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.SetLabel(std::string(set.label) + ", raw session (fresh mailbox, DELE all, QUIT)");
}
BENCHMARK(BM_RawSession)->DenseRange(0, 2)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The server's own part of a retrieval: Dovecot deleting the messages at QUIT (timed alone).
void BM_ServerQuit(benchmark::State& state) {
  const Set& set = kSets[state.range(0)];
  static int generation = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::string user = "benchquit" + std::to_string(getpid()) + "x" + std::to_string(++generation);
    seed(user, set);
    net::Pop3Client client;
    client.connect(serverFor(user));
    client.retrieveMany(allNumbers(set), [](net::Pop3Message&) {});
    client.removeMany(allNumbers(set));
    state.ResumeTiming();
    client.quit();
  }
  state.SetLabel(std::string(set.label) + ", the server's QUIT after DELE of all");
}
BENCHMARK(BM_ServerQuit)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// range(0): 0 a durable write per file, 1 group commit flushing each file, 2 group commit with
// syncfs, 3 no flush
void BM_FlushCost(benchmark::State& state) {
  const std::string content(2300, 'c');  // a 4 KB message's container
  const int mode = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    const std::string dir = bench::freshDataDir();
    state.ResumeTiming();
    platform::GroupCommit batch;
    for (int n = 0; n < 1000; ++n) {
      const std::string path = dir + std::to_string(n) + ".pvlx";
      if (mode == 0)
        platform::writeFileAtomically(path, content);
      else
        batch.writeNew(path, content);
    }
    if (mode == 1) batch.commit(platform::GroupCommit::Flush::PerFile);
    if (mode == 2) batch.commit(platform::GroupCommit::Flush::FileSystem);
    state.PauseTiming();
    platform::removeTree(dir);
    ::sync();  // the next round starts with nothing left to write back
    state.ResumeTiming();
  }
  static const char* labels[] = {"1000 files, fsync each (durable write)", "1000 files, group commit, fsync per file",
                                 "1000 files, group commit, syncfs", "1000 files, no flush"};
  state.SetLabel(labels[mode]);
}
BENCHMARK(BM_FlushCost)->DenseRange(0, 3)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
