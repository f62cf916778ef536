// The IMAP operations against a real Dovecot without TLS (started by bench/imap_bench.sh):
//  - the listing of a folder of 10,000 messages (one UID FETCH of sizes and headers, streamed),
//    on loopback and behind a 25 ms each-way delay;
//  - the download of 1,000 x 4 KB and 200 x 500 KB into the store, durable (group commit) before
//    each message is reported; the server keeps them.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "bench/bench_mailbox.h"
#include "bench/delay_proxy.h"
#include "engine/imap_job.h"
#include "platform/file_io.h"
#include "platform/main_thread.h"

namespace {

using namespace plumeroc;

// What the rest of the program does with the events, reduced to counting.
class CountingHost final : public engine::TransferEvents, public bench::NoQuestions {
 public:
  void report(const engine::TransferEvent& event) override {
    if (std::holds_alternative<engine::event::ImapMessageListed>(event)) ++listed;
    if (std::holds_alternative<engine::event::MessageStored>(event)) ++stored;
    if (std::holds_alternative<engine::event::ImapFailed>(event)) failed = true;
  }

  std::size_t listed = 0, stored = 0;
  bool failed = false;
};


// Runs one operation for the user on that port to its end.
CountingHost runOperation(const std::string& user, std::uint16_t port, const std::string& dataDir,
                          engine::ImapRequest request) {
  engine::TransferInputs inputs;
  config::Account a;
  a.server = "127.0.0.1";
  a.port = std::to_string(port);
  a.user = user;
  a.password = "pw-" + user;
  a.protocol = config::MailProtocol::Imap;
  inputs.accounts = {a};
  inputs.dataDir = dataDir;
  CountingHost host;
  platform::HeadlessMainThread main;
  engine::ImapJob job(main, host, host, std::move(inputs), std::move(request));
  while (!job.finished()) main.runFor(std::chrono::milliseconds(20));
  main.runPending();
  return host;
}

void BM_ImapList(benchmark::State& state) {
  const bool delayed = state.range(0) != 0;
  static const bool seeded = (bench::seed("benchimaplist", {10000, 2 * 1024, "10000x2KB"}), true);
  (void)seeded;
  std::unique_ptr<bench::DelayProxy> proxy;
  if (delayed) proxy = std::make_unique<bench::DelayProxy>(bench::instance().imap, 25);
  const std::string dataDir = bench::freshDataDir();
  engine::ImapRequest request;
  request.operation = engine::ImapOperation::ListMessages;
  request.folder = "INBOX";
  for (auto _ : state) {
    const auto host = runOperation("benchimaplist", delayed ? proxy->port() : bench::instance().imap, dataDir, request);
    if (host.failed || host.listed != 10000) state.SkipWithError("the listing failed");
  }
  state.counters["msg/s"] = benchmark::Counter(10000.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.SetLabel(delayed ? "list 10000, 25 ms each way" : "list 10000, loopback");
  std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_ImapList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_ImapDownload(benchmark::State& state) {
  const bench::Set& set = bench::kSets[state.range(0)];
  const std::string user = "benchimapget" + std::to_string(state.range(0));
  static std::map<std::string, bool> seeded;
  if (!seeded[user]) {
    bench::seed(user, set);
    seeded[user] = true;
  }
  engine::ImapRequest request;
  request.operation = engine::ImapOperation::Download;
  request.folder = "INBOX";
  for (std::uint32_t uid = 1; uid <= static_cast<std::uint32_t>(set.count); ++uid) request.uids.push_back(uid);
  // The folder's UIDVALIDITY, as a listing gives it.
  {
    net::ImapClient client;
    net::MailServer server{"127.0.0.1", bench::instance().imap, user, "pw-" + user, {}, false, std::nullopt};
    client.connect(server);
    request.uidValidity = client.select("INBOX").uidValidity;
    client.logout();
  }
  for (auto _ : state) {
    state.PauseTiming();
    const std::string dataDir = bench::freshDataDir();
    state.ResumeTiming();
    const auto host = runOperation(user, bench::instance().imap, dataDir, request);
    if (host.failed || host.stored != static_cast<std::size_t>(set.count)) state.SkipWithError("the download failed");
    state.PauseTiming();
    std::filesystem::remove_all(dataDir);
    state.ResumeTiming();
  }
  const auto done = static_cast<double>(state.iterations());
  state.counters["msg/s"] = benchmark::Counter(set.count * done, benchmark::Counter::kIsRate);
  state.SetBytesProcessed(static_cast<std::int64_t>(done * set.count * static_cast<double>(set.size)));
  state.SetLabel(std::string(set.label) + ", stored");
}
BENCHMARK(BM_ImapDownload)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
