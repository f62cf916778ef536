// Any bytes as a raw message through the message writer, into a private temporary data folder:
// it must store something or refuse with an error, never crash, hang or leave its working folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "engine/message_writer.h"
#include "platform/file_io.h"
#include "text/lines.h"

namespace {

using namespace plumeroc;

class Host final : public engine::MessageWriterHost {
 public:
  explicit Host(std::string dir) : dir_(std::move(dir)) { settings_.spamActiv = true; settings_.att = true; }
  const config::Settings& settings() const override { return settings_; }
  const std::string& dataDirectory() const override { return dir_; }
  std::time_t now() override { return 1796821509; }
  int randomBelow(int below) override { return below > 1 ? (counter_++ % below) : 0; }
  engine::RuleResult askRules(const std::string&, const std::string&) override { return {}; }
  bool isSpam(const engine::WrittenMessage& m, long) override { return m.subject.size() % 2 == 1; }
  void addPathIndex(const std::string&, const std::string&) override {}
  void registerMessage(const engine::WrittenMessage&) override {}
  void reportSpam(const engine::WrittenMessage&) override {}
  void queueReceiptNotification(const engine::WrittenMessage&) override {}
  const config::AccountList& accounts() const override { return accounts_; }

 private:
  std::string dir_;
  config::Settings settings_;
  config::AccountList accounts_;
  int counter_ = 0;
};

const std::string& dataDir() {
  // Never destroyed: the exit handler that removes the folder runs after static destructors.
  static const std::string* const dir = [] {
    std::string pattern = "/tmp/plumeroc-fuzz-writer-XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    std::atexit([] { plumeroc::platform::removeTree(dataDir()); });
    return new std::string(pattern + "/");
  }();
  return *dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Host host(dataDir());
  const std::string_view raw(reinterpret_cast<const char*>(data), size);
  try {
    engine::MessageWriter writer(host, {"pop.x.fr", "u"}, "1", static_cast<long>(size));
    for (const auto& line : text::splitLines(raw)) writer.addLine(line);
    const auto written = writer.finish();
    if (platform::directoryExists(written.basePath + "FI8E")) __builtin_trap();
    platform::removeFile(written.containerPath);
  } catch (const std::runtime_error&) {
  }
  return 0;
}
