// Any bytes as a raw message through the message writer, into a private temporary data folder:
// it must store something or refuse with an error, never crash, hang or leave its working folder;
// reading the filter rules' question ahead must not throw at all.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "engine/headless_writer_host.h"
#include "engine/message_writer.h"
#include "platform/file_io.h"
#include "text/lines.h"

namespace {

using namespace plumeroc;

// Never destroyed, so that the exit handler that removes it can still read it.
const std::string& dataDir() {
  static const std::string* const dir = [] {
    std::string pattern = "/tmp/plumeroc-fuzz-writer-XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    auto* path = new std::string(pattern + "/");
    std::atexit([] { plumeroc::platform::removeTree(dataDir()); });
    return path;
  }();
  return *dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static engine::HeadlessWriterHost host = [] {
    config::Settings settings;
    settings.decodeWebForms = true;
    return engine::HeadlessWriterHost(settings, {}, dataDir(), {}, 1);
  }();
  const std::string_view raw(reinterpret_cast<const char*>(data), size);
  const auto lines = text::splitLines(raw);
  // The rules' question read ahead runs the same parser and must not throw or leave anything.
  (void)engine::MessageWriter::ruleQuestion(host, net::MessageLines(lines));
  try {
    engine::MessageWriter writer(host, {"pop.x.fr", "u"}, "1", static_cast<long>(size));
    for (const auto& line : lines) writer.addLine(line);
    const auto written = writer.finish();
    if (platform::directoryExists(written.basePath + "FI8E")) __builtin_trap();
    platform::removeFile(written.stored.path);
  } catch (const std::runtime_error&) {
  }
  return 0;
}
