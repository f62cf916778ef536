// The search over a store of N stored messages (default 100,000, the start-up benchmark's store
// with its messages in the archive, where the start-up does not list them) and the durable move
// of 1,000 messages between folders against cp + sync of the same files. Run by hand, from a
// Release build:
//   bench_search_move [MESSAGES [DIRECTORY]]
// Figures: each search mode through database.OVT; the words search (every container opened)
// twice; then, database.OVT gone, the first author search (every container opened, its lines
// added) and the same search again (through the lines it added).
//
// Figures on the shared 2-core build machine, idle, Release, 100,000 messages, the files in the
// page cache: author/title/date/identifier through the database 126-159 ms (most runs 130-150);
// words 570-620 ms the first time and again (about 1 s of CPU on two threads); without
// database.OVT the first author search 0.7 s (every container opened, its line added), again
// 0.12 s. With a cold page cache (just after a build) the first words search took 5.2 s: the disk
// reads dominate. Since each archive folder is read once and the containers are read by 8
// readers: the database modes 126-162 ms idle (the same as before there; 105-130 ms of CPU
// instead of 145 on the loaded machine), words 0.6-0.7 s idle; a cold first words search on the
// loaded machine (load average 22) 5.5 s instead of 8.0 s with one reader per core. Durable move of 1,000 messages of 60 KB in batches of 128: 0.22-0.23 s (4,300-
// 4,500 files/s) against 0.09 s for cp + sync of the same files. On the same machine loaded by
// other builds (load average 16-19) the removal of the sources dominated the move (each unlink
// waiting for the disk's discard): 3.6-5.0 s.
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/application.h"
#include "app/message_search.h"
#include "bench_store.h"
#include "platform/main_thread.h"
#include "store/container_mover.h"

namespace {

using namespace plumeroc;

double secondsSince(std::chrono::steady_clock::time_point begin) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

// The CPU time of the whole process (every thread), in seconds: on a machine busy with other work
// the wall time says more about the others than about the search.
double processCpuSeconds() {
  timespec t{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

void searchOnce(app::Application& application, platform::HeadlessMainThread& loop, app::SearchMode mode,
                const std::string& text, const char* label) {
  const auto begin = std::chrono::steady_clock::now();
  const double cpuBegin = processCpuSeconds();
  app::SearchProgress progress;
  const auto hits = app::runSearch(application, loop, mode, text, &progress);
  std::printf("  %-34s %7.0f ms wall %7.0f ms CPU  %zu hits, %zu analysed\n", label, secondsSince(begin) * 1000,
              (processCpuSeconds() - cpuBegin) * 1000, hits.size(), progress.analysed);
}

void searches(const std::string& programDir, const std::string& userFolder) {
  const std::string dataDir = programDir + userFolder + "/";
  platform::HeadlessMainThread loop;
  bench_store::QuietUi ui;
  {
    app::Application application(platform::ProgramPaths{programDir, userFolder, userFolder, dataDir},
                                 config::ScrambleKeys::defaults(), loop, ui);
    application.create();
    application.show();
    std::printf("with database.OVT (%zu lines):\n", application.storedMail().catalog().size());
    searchOnce(application, loop, app::SearchMode::Author, "marie17@", "author");
    searchOnce(application, loop, app::SearchMode::Title, "2026-4242", "title");
    searchOnce(application, loop, app::SearchMode::Date, "02/01/2026 10:", "date");
    searchOnce(application, loop, app::SearchMode::Identifier, "104242", "identifier");
    searchOnce(application, loop, app::SearchMode::Words, "num\xE9ro 4242.", "words (every container)");
    searchOnce(application, loop, app::SearchMode::Words, "num\xE9ro 4242.", "words again");
  }
  const std::string database = dataDir + std::string(store::kDatabaseFileName);
  std::filesystem::rename(database, database + ".kept");
  {
    app::Application application(platform::ProgramPaths{programDir, userFolder, userFolder, dataDir},
                                 config::ScrambleKeys::defaults(), loop, ui);
    application.create();
    application.show();
    std::printf("without database.OVT:\n");
    searchOnce(application, loop, app::SearchMode::Author, "marie17@", "author, lines added");
    searchOnce(application, loop, app::SearchMode::Author, "marie17@", "author again");
  }
  std::filesystem::rename(database + ".kept", database);
}

void moves(const std::string& programDir, std::size_t count) {
  const std::string root = programDir + "moves/";
  std::filesystem::remove_all(root);
  for (const char* f : {"from", "copy"}) std::filesystem::create_directories(root + f);
  const std::string sample(60 * 1024, 'x');  // the size of a message with a small attachment
  for (std::size_t i = 0; i < count; ++i) {
    bench_store::writeBytes(root + "from/m" + std::to_string(i) + ".pvlx", sample);
    bench_store::writeBytes(root + "copy/m" + std::to_string(i) + ".pvlx", sample);
  }
  ::sync();
  auto begin = std::chrono::steady_clock::now();
  {
    // In batches of 128, as the mover task moves them.
    store::ContainerMover mover(root);
    const auto containers = store::listContainers(root + "from/");
    for (std::size_t start = 0; start < containers.size(); start += 128)
      mover.moveBatch({containers.begin() + static_cast<std::ptrdiff_t>(start),
                       containers.begin() + static_cast<std::ptrdiff_t>(std::min(containers.size(), start + 128))},
                      root + "to/");
  }
  const double moved = secondsSince(begin);
  ::sync();
  begin = std::chrono::steady_clock::now();
  const std::string command = "mkdir -p '" + root + "cp' && cp '" + root + "copy/'*.pvlx '" + root + "cp/' && sync";
  if (std::system(command.c_str()) != 0) std::printf("cp failed\n");
  const double copied = secondsSince(begin);
  std::printf("durable move of %zu messages: %.2f s (%.0f files/s); cp + sync of the same files: %.2f s (%.0f files/s)\n",
              count, moved, static_cast<double>(count) / moved, copied, static_cast<double>(count) / copied);
  std::filesystem::remove_all(root);
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t messages = argc > 1 ? std::stoul(argv[1]) : 100000;
  const bool keep = argc > 2;
  const std::string userFolder = "bench";
  const std::string programDir =
      keep ? std::string(argv[2]) + "/"
           : (std::filesystem::temp_directory_path() / ("plumeroc-search-" + std::to_string(::getpid()))).string() + "/";
  const std::string dataDir = programDir + userFolder + "/";
  if (!std::filesystem::exists(dataDir + std::string(store::kDatabaseFileName))) {
    const auto begin = std::chrono::steady_clock::now();
    bench_store::makeDataDirectory(dataDir, userFolder, messages, "ARCHIVE/");
    std::printf("made %zu messages in %.1f s\n", messages, secondsSince(begin));
  }
  searches(programDir, userFolder);
  moves(programDir, 1000);
  if (!keep) std::filesystem::remove_all(programDir);
  return 0;
}
