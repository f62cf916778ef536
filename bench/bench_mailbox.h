/*
 * Reads the benchmark server's POP3 and IMAP ports and its mail directory from the key=value file
 * named by PLUMEROC_BENCH_PLAIN_ENV, then writes synthetic messages straight into a user's Maildir
 * so the transfer benchmarks have a mailbox to fetch. instance() parses the file once into a
 * function-local static and reuses the result, so every caller sees the same values. seed() builds
 * each file with message() and gives every directory and file the same owner through own().
 * NoQuestions answers each transfer question with an empty, default or false value. freshDataDir()
 * gives each run its own temporary directory.
 */
#pragma once
// The test Dovecot of a benchmark run (PLUMEROC_BENCH_PLAIN_ENV: its servers.env, written by
// tests/servers/servers.sh started without TLS) and the messages the benchmarks seed into it.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>

#include "engine/transfer_questions.h"

namespace plumeroc::bench {

// Both ports stay 0 only until instance() fills them. mailDir is the root under which seed() makes
// one directory per user.
struct Instance {
  std::uint16_t pop3 = 0, imap = 0;
  std::string mailDir;
};

inline const Instance& instance() {
  // The language initialises this once. If the lambda throws, the next call of instance() runs it
  // again.
  static const Instance i = [] {
    const char* path = std::getenv("PLUMEROC_BENCH_PLAIN_ENV");
    if (!path) throw std::runtime_error("PLUMEROC_BENCH_PLAIN_ENV is not set (bench/transfer_bench.sh, bench/imap_bench.sh)");
    // A file that cannot be opened yields no lines, so that failure surfaces as std::out_of_range
    // from v.at() below rather than here.
    std::ifstream in(path);
    std::map<std::string, std::string> v;
    for (std::string line; std::getline(in, line);)
      if (const auto eq = line.find('='); eq != std::string::npos) v[line.substr(0, eq)] = line.substr(eq + 1);
    Instance r;
    // std::stoi reads the leading digits and throws when there are none.
    r.pop3 = static_cast<std::uint16_t>(std::stoi(v.at("POP3_PORT")));
    r.imap = static_cast<std::uint16_t>(std::stoi(v.at("IMAP_PORT")));
    r.mailDir = v.at("MAIL_DIR");
    return r;
  }();
  return i;
}

// One seeding scenario: count messages of exactly size bytes each, with label shown as the
// benchmark's name.
struct Set {
  int count;
  std::size_t size;
  const char* label;
  bool secondEach = false;  // dated one second apart, as real mail is; else all in one second
};
// The IMAP benchmark picks a set with kSets[state.range(0)], so the order of these entries is part
// of its argument values.
inline constexpr Set kSets[] = {{1000, 4 * 1024, "1000x4KB"},
                                {200, 500 * 1024, "200x500KB"},
                                {1000, 4 * 1024, "1000x4KB one second apart", true}};

// The result is exactly size bytes: headers first, then whole lorem lines while they fit, then 'x'
// padding and a final newline. size must exceed the header length plus one, because the padding
// count is size - m.size() - 1.
inline std::string message(int n, std::size_t size, bool secondEach) {
  const int s = secondEach ? n : 0;
  char date[64];
  // With secondEach, message n is dated n seconds after 10:00:00. For example, n = 3725 gives
  // 11:02:05, since 3725 / 3600 = 1, 3725 / 60 % 60 = 2 and 3725 % 60 = 5.
  std::snprintf(date, sizeof date, "Mon, 12 May 2025 %02d:%02d:%02d +0200", 10 + s / 3600, s / 60 % 60, s % 60);
  std::string m = "From: expediteur@example.org\nTo: vous@plumeroc.test\nSubject: Message " + std::to_string(n) +
                  "\nDate: " + date + "\n\n";
  const std::string line = "Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor.\n";
  while (m.size() + line.size() <= size) m += line;
  // One byte is kept for the closing newline. For example, with size 4096 and m at 4030 bytes, 65
  // 'x' are added and the newline brings the total to 4096.
  m.append(size - m.size() - 1, 'x');
  return m + "\n";
}

inline void own(const std::string& path) {
  // Fails unless the process may change file ownership, hence the hint to run as root. The same
  // ids go on every directory and file that seed() makes.
  if (chown(path.c_str(), 8, 8) != 0) throw std::runtime_error("chown (run as root)");
}

// Fills the user's Maildir/new with the set (the mailbox must be empty).
inline void seed(const std::string& user, const Set& set) {
  const std::string home = instance().mailDir + "/" + user;
  // The empty entry creates the user's home itself. create_directories does not fail when a
  // directory already exists.
  for (const char* sub : {"", "/Maildir", "/Maildir/new", "/Maildir/cur", "/Maildir/tmp"}) {
    std::filesystem::create_directories(home + sub);
    own(home + sub);
  }
  for (int n = 0; n < set.count; ++n) {
    char name[96];
    // Names vary only with n, so seeding the same user twice writes over the same files rather
    // than adding new ones.
    std::snprintf(name, sizeof name, "1700000000.M%06dP1.bench,S=%zu", n, set.size);
    const std::string path = home + "/Maildir/new/" + name;
    // The temporary stream is destroyed at the end of this statement, so the file is closed and
    // complete before own() runs.
    std::ofstream(path, std::ios::binary) << message(n, set.size, set.secondEach);
    own(path);
  }
}

// A transfer job's questions answered as nobody is there to answer them.
class NoQuestions : public engine::TransferQuestions {
 public:
  // Each answer is the empty, default-constructed or false value, and each notification is
  // ignored.
  std::optional<std::string> newPassword(const engine::AccountRef&) override { return std::nullopt; }
  filtering::SpamVerdict spamAtCheck(const filtering::CheckedHeader&) override { return {}; }
  void reviewJunk() override {}
  bool keptOnServer(const std::string&) override { return false; }
  engine::DownloadAnswer askDownload(const engine::DownloadQuestion&) override { return {}; }
  engine::RuleResult fileByRules(const std::string&, const std::string&) override { return {}; }
  bool spamAtRetrieval(const std::string&, const std::string&, std::uint64_t) override { return false; }
  void acknowledgeNotStored(const engine::event::MessageNotStored&) override {}
};

// A data directory of its own for a run.
inline std::string freshDataDir() {
  // mkdtemp rewrites the XXXXXX inside this array, which is why the pattern is a writable array.
  // The trailing slash lets callers append file names directly.
  char pattern[] = "/tmp/plumeroc-bench-XXXXXX";
  if (!::mkdtemp(pattern)) throw std::runtime_error("mkdtemp");
  return std::string(pattern) + "/";
}

}  // namespace plumeroc::bench
