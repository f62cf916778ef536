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
#include <fstream>
#include <string>
#include <vector>

#include "app/application.h"
#include "config/configuration.h"
#include "platform/date_text.h"
#include "platform/file_io.h"
#include "platform/main_thread.h"
#include "store/container.h"
#include "store/database_line.h"
#include "store/store_layout.h"
#include "text/name_filters.h"

namespace {

using namespace plumeroc;

constexpr int kAccounts = 8;
constexpr int kFolders = 2;

class QuietUi final : public app::UiCallbacks {
 public:
  app::Answer ask(std::string_view, std::string_view, app::MessageIcon, app::MessageButtons) override {
    return app::Answer::No;
  }
  void inform(std::string_view caption, std::string_view text, app::MessageIcon) override {
    std::fprintf(stderr, "%.*s : %.*s\n", static_cast<int>(caption.size()), caption.data(),
                 static_cast<int>(text.size()), text.data());
  }
};

// Plain writes (no fsync): making the directory is not what is measured. Names are cp1252 like
// every path of the program, and go to the file system in its own form.
void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(platform::nativePath(path), std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string bodyText(std::size_t i) {
  std::string s = "<html><body><p>Bonjour,</p><p>Voici le message num\xE9ro " + std::to_string(i) + ".</p>";
  while (s.size() < 1800)
    s += "<p>La r\xE9union de l'\xE9quipe est d\xE9plac\xE9""e \xE0 jeudi, merci de confirmer.</p>";
  return s + "</body></html>";
}

// Writes the configuration, the containers and database.OVT of the benchmark's data directory.
void makeDataDirectory(const std::string& dataDir, const std::string& userFolder, std::size_t messages) {
  std::filesystem::create_directories(dataDir);
  config::ConfigFiles files{dataDir, userFolder, config::ScrambleKeys::defaults()};
  config::Configuration c;
  c.settings.checkIntervalMinutes = 10;
  std::vector<std::string> folders;
  for (int a = 0; a < kAccounts; ++a) {
    config::Account account;
    account.server = "pop" + std::to_string(a) + ".exemple.fr";
    account.user = "jean";
    account.name = "Compte " + std::to_string(a);
    c.accounts.push_back(account);
    folders.push_back(text::accountFolderName(account.server, account.user));
  }
  for (int f = 0; f < kFolders; ++f) {
    c.folders.push_back({"Dossier " + std::to_string(f), "dossier" + std::to_string(f)});
    folders.push_back("dossier" + std::to_string(f));
  }
  config::saveConfiguration(files, c);
  for (const auto& f : folders) std::filesystem::create_directories(dataDir + f);

  std::ofstream database(dataDir + std::string(store::kDatabaseFileName), std::ios::binary);
  const std::time_t start = 1767225600;  // 01/01/2026
  for (std::size_t i = 0; i < messages; ++i) {
    const std::time_t when = start + static_cast<std::time_t>(i) * 97;
    const std::string date = platform::dateText(when);
    const std::string& folder = folders[i % folders.size()];
    const std::string base =
        store::messageBaseName(date, [i](unsigned bound) { return static_cast<unsigned>(i % bound); });
    const std::string path = dataDir + folder + "/" + base + ".pvlx";
    const std::string identifier = std::to_string(100000 + i);
    const std::string from = "Marie Lef\xE8vre <marie" + std::to_string(i % 300) + "@exemple.fr>";
    const std::string subject = "Re: Facture n\xB0 2026-" + std::to_string(i);
    store::ContainerImage image;
    image.info = identifier + "\r\n" + (i % 3 ? "1" : "0") + "\r\n00\r\n";
    image.pack = "   0";
    image.text = bodyText(i);
    image.header = "From: " + from + "\r\nSubject: " + subject +
                   "\r\nTo: jean@exemple.fr\r\nDate: " + std::to_string(i % 28 + 1) +
                   " Jan 2026 10:00:00 +0000\r\n\r\n";
    writeBytes(path, store::encodeContainer(image));
    store::DatabaseRecord r;
    r.readFlag = i % 3 ? "1" : "0";
    r.identifier = identifier;
    r.date = date;
    r.sender = from;
    r.recipients = "jean@exemple.fr";
    r.subject = subject;
    r.path = path;
    r.origin = folder;
    database << store::encodeDatabaseLine(r) << "\r\n";
  }
}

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
    makeDataDirectory(dataDir, userFolder, messages);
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
