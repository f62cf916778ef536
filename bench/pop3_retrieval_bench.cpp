// POP3 retrieval from a real Dovecot (started by bench/pop3_bench.sh): 1,000 messages of 4 KB and
// 200 of 500 KB, RETR only into memory, with and without TLS, pipelined and one command at a
// time; then the 1,000 small messages behind a 25 ms each-way delay, where pipelining pays one
// round trip per batch instead of one per message.
//   PLUMEROC_BENCH_PLAIN_ENV: servers.env of an instance without TLS
//   PLUMEROC_BENCH_TLS_ENV:   servers.env of an instance with TLS
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/delay_proxy.h"
#include "net/pop3_client.h"

namespace {

using namespace plumeroc;

// Ports and paths of one server instance, as read from its servers.env file.
struct Instance {
  std::uint16_t pop3 = 0, pop3s = 0;
  std::string mailDir, certFile;
};

// Reads KEY=VALUE lines from the file named by the variable: lines without '=' are skipped and a
// repeated key keeps its last value; v.at throws std::out_of_range when a key is missing and stoi
// throws on a non-numeric port.
Instance readInstance(const char* variable) {
  const char* path = std::getenv(variable);
  if (!path) throw std::runtime_error(std::string(variable) + " is not set (run bench/pop3_bench.sh)");
  std::ifstream in(path);
  std::map<std::string, std::string> v;
  for (std::string line; std::getline(in, line);)
    if (const auto eq = line.find('='); eq != std::string::npos) v[line.substr(0, eq)] = line.substr(eq + 1);
  Instance i;
  i.pop3 = static_cast<std::uint16_t>(std::stoi(v.at("POP3_PORT")));
  i.pop3s = static_cast<std::uint16_t>(std::stoi(v.at("POP3S_PORT")));
  i.mailDir = v.at("MAIL_DIR");
  i.certFile = v.at("CERT_FILE");
  return i;
}

struct Set {
  const char* user;
  int count;
  std::size_t size;
};
// Index 0 is the small set and index 1 the large one; BM_Pop3Retrieve selects them by range(0).
constexpr Set kSets[] = {{"benchsmall", 1000, 4 * 1024}, {"benchlarge", 200, 500 * 1024}};

// Headers, then whole lorem lines while they fit, then 'x' padding so that with the final '\n' the
// message is size bytes.
std::string message(int n, std::size_t size) {
  std::string m = "From: expediteur@example.org\nTo: vous@plumeroc.test\nSubject: Message " + std::to_string(n) +
                  "\nDate: Mon, 12 May 2025 10:00:00 +0200\n\n";
  const std::string line = "Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor.\n";
  while (m.size() + line.size() <= size) m += line;
  m.append(size - m.size() - 1, 'x');
  return m + "\n";
}

// Maildir files as delivered mail, owned by the mail user; only once per instance.
void seed(const Instance& instance) {
  for (const auto& set : kSets) {
    const std::string dir = instance.mailDir + "/" + set.user + "/Maildir";
    if (std::filesystem::exists(dir + "/new")) continue;
    for (const char* sub : {"", "/new", "/cur", "/tmp"}) {
      std::filesystem::create_directories(dir + sub);
      // Each directory goes to uid and gid 8; chown fails unless run as root, which stops seeding
      // with an exception.
      if (chown((dir + sub).c_str(), 8, 8) != 0) throw std::runtime_error("chown (run as root)");
    }
    if (chown((instance.mailDir + "/" + set.user).c_str(), 8, 8) != 0) throw std::runtime_error("chown");
    for (int n = 0; n < set.count; ++n) {
      char name[96];
      // The counter is zero-padded to six digits and the size follows "S=" in each name.
      std::snprintf(name, sizeof name, "1700000000.M%06dP1.bench,S=%zu", n, set.size);
      const std::string path = dir + "/new/" + name;
      std::ofstream(path, std::ios::binary) << message(n, set.size);
      if (chown(path.c_str(), 8, 8) != 0) throw std::runtime_error("chown");
    }
  }
}

const Instance& plainInstance() {
  // Read and seeded once per process, on the first benchmark that needs this instance.
  static const Instance i = [] {
    auto instance = readInstance("PLUMEROC_BENCH_PLAIN_ENV");
    seed(instance);
    return instance;
  }();
  return i;
}

const Instance& tlsInstance() {
  static const Instance i = [] {
    auto instance = readInstance("PLUMEROC_BENCH_TLS_ENV");
    seed(instance);
    return instance;
  }();
  return i;
}

// Retrieves every message of the set once; returns the bytes of the lines received.
std::uint64_t retrieveAll(const net::MailServer& server, net::Pop3Options options, int count) {
  // One connection per call: connect, retrieve, quit, so each iteration includes login and logout.
  net::Pop3Client client(std::move(options));
  client.connect(server);
  std::vector<std::uint32_t> numbers;
  // POP3 numbers messages from 1, so the list is 1..count.
  for (int n = 1; n <= count; ++n) numbers.push_back(static_cast<std::uint32_t>(n));
  std::uint64_t bytes = 0;
  std::size_t messages = 0;
  client.retrieveMany(numbers, [&](net::Pop3Message& m) {
    ++messages;
    // Adds 2 per line for the CRLF each line lost, so the total approaches the bytes on the wire.
    for (const std::string_view line : m.lines) bytes += line.size() + 2;
  });
  client.quit();
  // Fewer callbacks than requested numbers make the run fail rather than report a short count.
  if (messages != numbers.size()) throw std::runtime_error("messages missing");
  return bytes;
}

net::MailServer serverFor(const Set& set, const Instance& instance, bool tls) {
  net::MailServer server;
  server.host = "localhost";
  server.port = tls ? instance.pop3s : instance.pop3;
  server.implicitTls = tls;
  server.user = set.user;
  // The password is "pw-" followed by the user name, which the seeded accounts must accept.
  server.password = std::string("pw-") + set.user;
  return server;
}

// range(0): 0 = 1,000 x 4 KB, 1 = 200 x 500 KB; range(1): TLS; range(2): pipelining
void BM_Pop3Retrieve(benchmark::State& state) {
  const Set& set = kSets[state.range(0)];
  const bool tls = state.range(1) != 0;
  const Instance& instance = tls ? tlsInstance() : plainInstance();
  net::Pop3Options options;
  options.connection.caFile = instance.certFile;
  options.pipelining = state.range(2) != 0;
  std::uint64_t bytes = 0;
  // bytes accumulates over every iteration, matching what SetBytesProcessed expects for the whole
  // run.
  for (auto _ : state) bytes += retrieveAll(serverFor(set, instance, tls), options, set.count);
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
  // kIsRate divides the message count by the elapsed time, which is wall time here because of
  // UseRealTime.
  state.counters["msg/s"] = benchmark::Counter(static_cast<double>(set.count) * static_cast<double>(state.iterations()),
                                               benchmark::Counter::kIsRate);
  state.SetLabel(std::string(set.count == 1000 ? "1000x4KB" : "200x500KB") + (tls ? ";tls" : ";plain") +
                 (options.pipelining ? ";pipelined" : ";one-by-one"));
}
// Eight combinations: both sets, plain and TLS, with pipelining listed first so pipelined runs
// precede one-by-one ones.
BENCHMARK(BM_Pop3Retrieve)
    ->ArgsProduct({{0, 1}, {0, 1}, {1, 0}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// range(0): pipelining
void BM_Pop3RetrieveDelayed(benchmark::State& state) {
  const Set& set = kSets[0];
  const Instance& instance = plainInstance();
  // The proxy listens on its own port and forwards to the plain instance with a 25 ms delay each
  // way.
  bench::DelayProxy proxy(instance.pop3, 25);
  net::Pop3Options options;
  options.pipelining = state.range(0) != 0;
  net::MailServer server = serverFor(set, instance, false);
  // The client goes to the proxy, not the server; the name "localhost" is replaced by 127.0.0.1.
  server.host = "127.0.0.1";
  server.port = proxy.port();
  std::uint64_t bytes = 0;
  for (auto _ : state) bytes += retrieveAll(server, options, set.count);
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
  state.counters["msg/s"] = benchmark::Counter(static_cast<double>(set.count) * static_cast<double>(state.iterations()),
                                               benchmark::Counter::kIsRate);
  state.SetLabel(std::string("1000x4KB +25ms each way;plain") + (options.pipelining ? ";pipelined" : ";one-by-one"));
}
// A single pass: one-by-one pays at least a 50 ms round trip per message, about 50 s for the
// 1,000.
BENCHMARK(BM_Pop3RetrieveDelayed)->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
