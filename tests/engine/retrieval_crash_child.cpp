// A retrieval of one account, run as a child process that the crash-injection test kills at
// random points. Every step the retrieval makes on the main thread writes one byte to standard
// output and waits for one byte on standard input (none once that is closed), so that the test
// sets the pace and chooses where to strike.
//   retrieval_crash_child DATA_DIR PORT USER PASSWORD CA_FILE
#include <unistd.h>

#include <cstdio>
#include <string>

#include "engine/retrieval.h"
#include "platform/main_thread.h"

namespace {

using namespace plumeroc;

class TickingHost final : public engine::RetrievalHost {
 public:
  void log(const std::string&) override { tick(); }
  void logOnly(const std::string&) override { tick(); }
  void status(const std::string&) override { tick(); }
  void progress(int, int) override { tick(); }
  void trayIcon(engine::TrayIcon) override { tick(); }
  void setRunning(engine::Operation, bool) override { tick(); }
  void inform(const std::string&, const std::string&) override { tick(); }
  void accountStatus(std::size_t, const std::string&) override { tick(); }
  void accountSenders(std::size_t, const std::string&) override { tick(); }
  void askPassword(std::size_t, const std::string&, const std::string&) override { tick(); }
  void removeListingRowOfSize(std::uint64_t) override { tick(); }
  void transferProgress(const engine::TransferProgress&) override { tick(); }
  void clearTransfer() override { tick(); }
  bool isKept(const std::string&) override { return tick(), false; }
  void keep(const std::string&) override { tick(); }
  engine::DownloadAnswer askDownload(const engine::DownloadQuestion&) override { return tick(), engine::DownloadAnswer{}; }
  engine::RuleResult askRules(const std::string&, const std::string&) override { return tick(), engine::RuleResult{}; }
  bool isSpamAtRetrieval(const std::string&, const std::string&, const std::string&) override { return tick(), false; }
  void registerMessage(const engine::Registration&) override { tick(); }
  void addAntispamRow(const engine::AntispamRow&) override { tick(); }
  void outboxChanged() override { tick(); }
  void recordFiledInArchive(const std::string&, const std::string&) override { tick(); }
  void showFilterReport() override { tick(); }

 private:
  void tick() {
    [[maybe_unused]] const auto n = ::write(1, ".", 1);
    char go;
    if (paced_ && ::read(0, &go, 1) != 1) paced_ = false;
  }
  bool paced_ = true;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: %s DATA_DIR PORT USER PASSWORD CA_FILE\n", argv[0]);
    return 2;
  }
  engine::TransferInputs inputs;
  inputs.dataDir = argv[1];
  config::Account account;
  account.server = "localhost";
  account.port = argv[2];
  account.user = argv[3];
  account.password = argv[4];
  inputs.accounts = {account};
  inputs.connection.caFile = argv[5];
  inputs.connection.readTimeoutMs = 10000;

  TickingHost host;
  platform::HeadlessMainThread main;
  engine::THRETRIEVE retrieval(main, host, inputs, {});
  while (!retrieval.finished()) main.runFor(std::chrono::milliseconds(100));
  return 0;
}
