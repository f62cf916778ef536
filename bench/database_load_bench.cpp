// Time and peak memory of loading a database.OVT of N lines (default 100,000), as the program
// does at start-up. Run by hand:  bench_database_load [LINES]
// (or under /usr/bin/time -v to see the process's maximum resident size).
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/store_bench_data.h"
#include "store/message_database.h"

namespace {

long maxRssKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace plumeroc;
  const std::size_t lines = argc > 1 ? std::stoul(argv[1]) : 100000;
  const auto dir = std::filesystem::temp_directory_path() / ("plumeroc-load-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "database.OVT").string();
  {
    // Written line by line so that making the file does not raise the peak measured below.
    std::ofstream out(path, std::ios::binary);
    for (std::size_t i = 0; i < lines; ++i) out << store::encodeDatabaseLine(bench::sampleRecord(i)) << "\r\n";
  }
  const auto bytes = std::filesystem::file_size(path);
  const long before = maxRssKb();
  const auto start = std::chrono::steady_clock::now();
  {
    store::MessageDatabase db;
    db.loadFile(path);
    const auto loaded = std::chrono::steady_clock::now();
    const long after = maxRssKb();
    std::printf("lines %zu, file %.1f MB\nload and index: %.1f ms\npeak resident: %.1f MB (%.1f MB before loading)\n",
                db.size(), static_cast<double>(bytes) / 1e6,
                std::chrono::duration<double, std::milli>(loaded - start).count(), static_cast<double>(after) / 1024.0,
                static_cast<double>(before) / 1024.0);
  }
  std::filesystem::remove_all(dir);
  return 0;
}
