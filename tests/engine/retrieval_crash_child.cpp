// A retrieval of one account, run as a child process that the crash-injection test kills at
// random points. Every event the retrieval reports and every question it asks writes one byte to
// standard output when it reaches the main thread, and waits there for one byte on standard input
// (none once that is closed), so that the test sets the pace and chooses where to strike. Progress
// reports are not steps: how many come depends on timing (a slow, loaded machine sends more), and
// counting them would let a run stall before its first message however far the test lets it go.
//   retrieval_crash_child DATA_DIR PORT USER PASSWORD CA_FILE
#include <unistd.h>

#include <cstdio>
#include <string>
#include <variant>

#include "engine/retrieval.h"
#include "platform/main_thread.h"

namespace {

using namespace plumeroc;

class TickingTransfer final : public engine::TransferEvents, public engine::TransferQuestions {
 public:
  void report(const engine::TransferEvent& event) override {
    if (!std::holds_alternative<engine::event::TransferProgress>(event)) tick();
  }
  std::optional<std::string> newPassword(const engine::AccountRef&) override { return tick(), std::nullopt; }
  filtering::SpamVerdict spamAtCheck(const filtering::CheckedHeader&) override { return tick(), filtering::SpamVerdict{}; }
  void reviewJunk() override { tick(); }
  bool keptOnServer(const std::string&) override { return tick(), false; }
  engine::DownloadAnswer askDownload(const engine::DownloadQuestion&) override { return tick(), engine::DownloadAnswer{}; }
  engine::RuleResult fileByRules(const std::string&, const std::string&) override { return tick(), engine::RuleResult{}; }
  bool spamAtRetrieval(const std::string&, const std::string&, std::uint64_t) override { return tick(), false; }
  void acknowledgeNotStored(const engine::event::MessageNotStored&) override { tick(); }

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

  TickingTransfer peer;
  platform::HeadlessMainThread main;
  engine::RetrievalJob retrieval(main, peer, peer, inputs, {});
  while (!retrieval.finished()) main.runFor(std::chrono::milliseconds(100));
  return 0;
}
