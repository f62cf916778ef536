// How fast the everyday conversions are: cp1252 to UTF-8 and back (every string crossing to the
// windows), and reading conf.ini with all its keys (every start).
#include <benchmark/benchmark.h>

#include <string>

#include "config/settings.h"
#include "text/cp1252.h"

namespace {

// Repeats the piece until the string holds at least size bytes, without cutting it. The result can
// therefore run past size.
std::string sampleText(std::size_t size) {
  std::string s;
  const std::string piece = "R\xE9ponse \xE0 votre message du 09/12/2026 \x80 \x93gr\xE2""ce\x94 ";
  while (s.size() < size) s += piece;
  return s;
}

void BM_Cp1252ToUtf8(benchmark::State& state) {
  const std::string s = sampleText(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(plumeroc::text::cp1252ToUtf8(s));
  // Counts range(0) bytes per iteration, which can be fewer than the string's real length.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Cp1252ToUtf8)->Arg(64)->Arg(64 << 10);

void BM_Utf8ToCp1252(benchmark::State& state) {
  // The input is the UTF-8 form, longer than range(0) bytes, because each non-ASCII character
  // grows.
  const std::string s = plumeroc::text::cp1252ToUtf8(sampleText(static_cast<std::size_t>(state.range(0))));
  for (auto _ : state) benchmark::DoNotOptimize(plumeroc::text::utf8ToCp1252(s));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Utf8ToCp1252)->Arg(64)->Arg(64 << 10);

void BM_ReadConfIni(benchmark::State& state) {
  using namespace plumeroc;
  platform::IniFile written;
  config::writeSettings(written, config::ScrambleKeys::defaults(), config::Settings{});
  // Serialized once outside the loop, so the timing covers only parsing and reading.
  const std::string content = written.serialize();
  for (auto _ : state) {
    // A fresh Settings each round makes every read start from the same defaults.
    config::Settings settings;
    config::readSettings(platform::IniFile::parse(content), config::ScrambleKeys::defaults(), settings);
    benchmark::DoNotOptimize(settings);
  }
}
BENCHMARK(BM_ReadConfIni);

}  // namespace
