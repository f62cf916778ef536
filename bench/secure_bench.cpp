// The format's cipher alone, in memory (Twofish-CBC through libgcrypt, the pieces the files go
// through): the ceiling of bench/secure_bench.sh's file-to-file figures.
#include <benchmark/benchmark.h>

#include <string>

#include "secure/format_cipher.h"

namespace {

using plumeroc::secure::ContentCipher;

void cipherThroughput(benchmark::State& state, ContentCipher::Direction direction) {
  const auto header = plumeroc::secure::newFileHeader();
  std::string buffer(std::size_t{64} << 10, 'x');
  constexpr std::size_t kPieces = 128;  // 8 MB a file
  for (auto _ : state) {
    ContentCipher cipher(direction, "Une phrase longue est plus s\xFBre", header);
    for (std::size_t i = 0; i + 1 < kPieces; ++i) cipher.update(buffer);
    cipher.finish(buffer);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPieces * buffer.size()));
}

void BM_Encipher(benchmark::State& state) { cipherThroughput(state, ContentCipher::Direction::Encipher); }
void BM_Decipher(benchmark::State& state) { cipherThroughput(state, ContentCipher::Direction::Decipher); }
BENCHMARK(BM_Encipher)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decipher)->Unit(benchmark::kMillisecond);

}  // namespace
