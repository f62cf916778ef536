// The store's hot paths: loading database.OVT at start-up, looking a path up in it (in another
// letter case), and reading container summaries directly (filling the lists when the database
// is missing).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "bench/store_bench_data.h"
#include "store/container_summary.h"
#include "store/message_database.h"
#include "text/case.h"

namespace {

using namespace plumeroc;
namespace fs = std::filesystem;

fs::path scratch(const std::string& name) {
  // The process id and name keep concurrent runs and benchmarks apart; the directory is created if
  // missing.
  const fs::path dir = fs::temp_directory_path() / ("plumeroc-bench-" + std::to_string(::getpid()) + "-" + name);
  fs::create_directories(dir);
  return dir;
}

void write(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The whole file is built in memory, each record encoded by the store's own encoder and ended by
// CRLF.
std::string databaseFile(std::size_t lines) {
  std::string content;
  for (std::size_t i = 0; i < lines; ++i) content += store::encodeDatabaseLine(bench::sampleRecord(i)) + "\r\n";
  return content;
}

void BM_DatabaseLoad(benchmark::State& state) {
  const auto lines = static_cast<std::size_t>(state.range(0));
  const fs::path dir = scratch("db");
  const std::string path = (dir / "database.OVT").string();
  // Written once before timing; each iteration then loads it into a new database, so construction
  // is part of the cost.
  write(path, databaseFile(lines));
  for (auto _ : state) {
    store::MessageDatabase db;
    db.loadFile(path);
    benchmark::DoNotOptimize(db.size());
  }
  state.counters["lines"] = static_cast<double>(lines);
  // Decimal megabytes of the file as written.
  state.counters["file_MB"] = static_cast<double>(fs::file_size(path)) / 1e6;
  fs::remove_all(dir);
}
BENCHMARK(BM_DatabaseLoad)->Arg(100000)->Unit(benchmark::kMillisecond);

// Lookup cost does not grow with the database: 10,000 against 100,000 lines.
void BM_LookupInAnotherCase(benchmark::State& state) {
  const auto lines = static_cast<std::size_t>(state.range(0));
  store::MessageDatabase db;
  db.load(databaseFile(lines));
  std::vector<std::string> keys;
  // 1,000 keys from records i * 7 % lines, upper-cased in CP1252 so that a hit needs a lookup that
  // ignores case; with 10,000 lines the indices reach 6,993 and stay in range.
  for (std::size_t i = 0; i < 1000; ++i) keys.push_back(text::toUpperCp1252(bench::sampleRecord(i * 7 % lines).path));
  std::size_t i = 0, found = 0;
  for (auto _ : state) found += db.contains(keys[i++ % keys.size()]);
  // contains is summed as 0 or 1, so any miss leaves the count below the iterations and marks the
  // run as failed.
  if (found != state.iterations()) state.SkipWithError("a path was not found");
}
BENCHMARK(BM_LookupInAnotherCase)->Arg(10000)->Arg(100000);

void BM_RecordLookupInAnotherCase(benchmark::State& state) {
  store::MessageDatabase db;
  db.load(databaseFile(100000));
  std::vector<std::string> keys;
  // i * 97 reaches at most 96,903, below the 100,000 records loaded, so every key names a loaded
  // record.
  for (std::size_t i = 0; i < 1000; ++i) keys.push_back(text::toUpperCp1252(bench::sampleRecord(i * 97).path));
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(db.record(keys[i++ % keys.size()]));
}
BENCHMARK(BM_RecordLookupInAnotherCase);

// range(0) containers of range(1) bytes of text and range(2) bytes of attachment, read from a
// warm page cache; items_per_second is containers per second.
void BM_DirectSummaryRead(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  const fs::path dir = scratch("summary");
  std::vector<std::string> paths;
  // The containers are written before timing, each encoded from a sample message seeded by its
  // index.
  for (std::size_t i = 0; i < count; ++i) {
    const auto path = dir / ("m" + std::to_string(i) + ".pvlx");
    write(path, store::encodeContainer(bench::sampleMessage(static_cast<std::size_t>(state.range(1)),
                                                            static_cast<std::size_t>(state.range(2)),
                                                            static_cast<unsigned>(i))));
    paths.push_back(path.string());
  }
  for (auto _ : state) {
    std::size_t read = 0;
    for (const auto& p : paths) read += store::readContainerSummary(p).has_value();
    // Any container whose summary does not read marks the run as failed.
    if (read != count) state.SkipWithError("a container did not read");
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
  fs::remove_all(dir);
}
// Two shapes: 10,000 small text containers, and 1,000 containers of 20 KB text with a 200 KB
// attachment.
BENCHMARK(BM_DirectSummaryRead)
    ->Args({10000, 4 * 1024, 0})
    ->Args({1000, 20 * 1024, 200 * 1024})
    ->Unit(benchmark::kMillisecond);

// Packing and unpacking one container in memory: range(0) bytes of text, range(1) bytes of
// incompressible attachment. bytes_per_second counts the unpacked image.
void BM_PackContainer(benchmark::State& state) {
  const auto image =
      bench::sampleMessage(static_cast<std::size_t>(state.range(0)), static_cast<std::size_t>(state.range(1)), 1);
  // The unpacked size is the sum of the image's four pieces, which both pack and unpack report as
  // bytes processed.
  const std::size_t size = image.info.size() + image.pack.size() + image.text.size() + image.header.size();
  std::size_t packed = 0;
  for (auto _ : state) packed = store::encodeContainer(image).size();
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
  // ratio is the last encoded size over the unpacked size, below 1 when the text compresses.
  state.counters["ratio"] = static_cast<double>(packed) / static_cast<double>(size);
}
BENCHMARK(BM_PackContainer)->Args({4 * 1024, 0})->Args({20 * 1024, 200 * 1024})->Args({500 * 1024, 0});

void BM_UnpackContainer(benchmark::State& state) {
  const auto image =
      bench::sampleMessage(static_cast<std::size_t>(state.range(0)), static_cast<std::size_t>(state.range(1)), 1);
  const std::size_t size = image.info.size() + image.pack.size() + image.text.size() + image.header.size();
  const std::string bytes = store::encodeContainer(image);
  for (auto _ : state)
    if (!store::UnpackedImage::unpack(bytes)) state.SkipWithError("the container did not read");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_UnpackContainer)->Args({4 * 1024, 0})->Args({20 * 1024, 200 * 1024})->Args({500 * 1024, 0});

}  // namespace
