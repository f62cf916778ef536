// The start-up of a data directory holding N stored messages (default 100,000) over 8 accounts and
// 2 user folders: the time from the start of loading to all lists filled, and the peak memory of
// the process, with database.OVT present, then missing (every container read directly), then
// present again as the close of that start wrote it. Run by hand:
//   bench_startup [MESSAGES] [DIRECTORY [USER FOLDER]]
// The data directory (DIRECTORY/USER FOLDER, "bench" by default) is made once (containers and
// lines by the store's own encoders) and kept when DIRECTORY is given; bench/cli_startup_bench.sh
// names it after the logon, so that plumeroc-cli finds it. Each start runs in a fresh process, so that its peak is its own.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/application.h"
#include "bench_store.h"
#include "platform/main_thread.h"

namespace {

using namespace plumeroc;
using bench_store::QuietUi;

long maxRssKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// One start, in this process: prints the figures on one line.
int measure(const std::string& programDir, const std::string& userFolder, bool closeAfter) {
  platform::HeadlessMainThread mainThread;
  QuietUi ui;
  app::Application application(platform::ProgramPaths{programDir, userFolder, userFolder, programDir + userFolder + "/"},
                               config::ScrambleKeys::defaults(), mainThread, ui);
  application.create();
  const auto begin = std::chrono::steady_clock::now();
  application.show();
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
  std::size_t rows = 0;
  for (const auto* list : application.presentation().tabs().storedMessageLists()) rows += list->size();
  std::printf("%zu rows, %zu database lines: %.0f ms (%.0f containers/s), peak %.1f MB\n", rows,
              application.storedMail().catalog().size(), ms, static_cast<double>(rows) / (ms / 1000.0),
              static_cast<double>(maxRssKb()) / 1024.0);
  if (closeAfter) application.close();
  return 0;
}

int runChild(const char* self, const std::string& programDir, const std::string& userFolder, bool closeAfter) {
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid == 0) {
    execl(self, self, "--measure", programDir.c_str(), userFolder.c_str(), closeAfter ? "close" : "keep",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "--measure")
    return measure(argv[2], argv[3], std::string(argv[4]) == "close");
  const std::size_t messages = argc > 1 ? std::stoul(argv[1]) : 100000;
  const bool keep = argc > 2;
  const std::string userFolder = argc > 3 ? argv[3] : "bench";
  const std::string programDir =
      keep ? std::string(argv[2]) + "/"
           : (std::filesystem::temp_directory_path() / ("plumeroc-startup-" + std::to_string(::getpid()))).string() +
                 "/";
  const std::string dataDir = programDir + userFolder + "/";
  const std::string database = dataDir + std::string(store::kDatabaseFileName);
  if (!std::filesystem::exists(database)) {
    const auto begin = std::chrono::steady_clock::now();
    bench_store::makeDataDirectory(dataDir, userFolder, messages);
    std::printf("made %zu messages in %.1f s\n", messages,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
  }
  const std::string saved = database + ".bench";
  std::filesystem::copy_file(database, saved, std::filesystem::copy_options::overwrite_existing);
  const char* self = "/proc/self/exe";
  std::printf("start with database.OVT:      ");
  runChild(self, programDir, userFolder, false);
  std::filesystem::remove(database);
  std::printf("start without database.OVT:   ");
  runChild(self, programDir, userFolder, true);
  std::printf("next start (database written): ");
  runChild(self, programDir, userFolder, false);
  std::filesystem::rename(saved, database);
  if (!keep) std::filesystem::remove_all(programDir);
  return 0;
}
