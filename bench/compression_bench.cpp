// Which zlib-format codec the containers use: zlib against libdeflate, packing and unpacking the
// image of a typical stored message (20 KB of HTML text and a 200 KB attachment that is already
// compressed, like most pictures and documents) and of a small one (4 KB of text), at the levels
// worth considering. Figures are MB/s of unpacked image.
#include <benchmark/benchmark.h>
#include <libdeflate.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>

namespace {

// The fixed seed makes the text the same on every run, so ratios can be compared between runs. The
// result is cut to exactly size bytes, which may split the last word.
std::string htmlText(std::size_t size) {
  static const char* const words[] = {"Bonjour", "message", "r\xE9ponse", "votre", "commande", "du",
                                      "09/12/2026", "<br>", "cordialement", "la", "facture", "est",
                                      "jointe", "\xE0", "ce", "courrier", "<p>", "</p>", "merci"};
  std::mt19937 rng(42);
  std::string s = "<html><body>";
  while (s.size() < size) {
    s += words[rng() % std::size(words)];
    s += ' ';
  }
  s.resize(size);
  return s;
}

// Uniform random bytes barely compress, so they stand in for an attachment that is already
// compressed.
std::string randomBytes(std::size_t size) {
  std::mt19937 rng(7);
  std::string s(size, '\0');
  for (char& c : s) c = static_cast<char>(rng() & 0xFF);
  return s;
}

// Sizes block, info, pack, text and header, as the container image lays them out.
std::string image(std::size_t textSize, std::size_t attachmentSize) {
  const std::string info = "123456\r\n0\r\n00\r\n";
  // The pack begins with a four-character field, "   0" or "   1". When there is an attachment,
  // 120 blank characters and then the attachment bytes follow it.
  std::string pack = attachmentSize == 0 ? std::string("   0") : "   1" + std::string(100, ' ') + std::string(20, ' ');
  if (attachmentSize > 0) pack += randomBytes(attachmentSize);
  const std::string text = htmlText(textSize);
  const std::string header = "From: Alice <alice@example.org>\r\nSubject: Facture\r\nTo: bob@example.org\r\n"
                             "Date: Wed, 9 Dec 2026 14:05:09 +0100\r\n\r\n";
  std::string out;
  // Each of the four sizes is right-aligned in 10 characters. For example, the 15-byte info gives
  // eight spaces then "15".
  for (auto n : {info.size(), pack.size(), text.size(), header.size()}) {
    std::string digits = std::to_string(n);
    out += std::string(10 - digits.size(), ' ') + digits;
  }
  return out + info + pack + text + header;
}

// Static locals build each image once, on first use, so generating it stays out of the timed
// loops. Kind 0 selects the typical image and any other kind the small one.
const std::string& sample(int kind) {
  static const std::string typical = image(20 * 1024, 200 * 1024);
  static const std::string small = image(4 * 1024, 0);
  return kind == 0 ? typical : small;
}

// Bytes processed count the unpacked image, so MB/s figures put packing and unpacking on the same
// scale. The ratio is packed size over unpacked size, cut to five characters: 0.912345 shows as
// "0.912".
void setLabel(benchmark::State& state, const std::string& packed) {
  const auto& img = sample(static_cast<int>(state.range(0)));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * img.size()));
  state.SetLabel(std::string(state.range(0) == 0 ? "typical" : "small") + " level " +
                 std::to_string(state.range(1)) + " ratio " +
                 std::to_string(static_cast<double>(packed.size()) / static_cast<double>(img.size())).substr(0, 5));
}

std::string zlibPack(const std::string& img, int level) {
  // compressBound gives the worst-case output size, so compress2 always has room. It then rewrites
  // size with the bytes actually produced, and the string is trimmed to that.
  uLongf size = compressBound(static_cast<uLong>(img.size()));
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(img.data()),
                static_cast<uLong>(img.size()), level) != Z_OK)
    throw std::runtime_error("compress2");
  out.resize(size);
  return out;
}

std::string deflatePack(libdeflate_compressor* c, const std::string& img) {
  // The buffer is sized by libdeflate's own bound, so the compressed length returned fits and
  // becomes the string's length.
  std::string out(libdeflate_zlib_compress_bound(c, img.size()), '\0');
  out.resize(libdeflate_zlib_compress(c, img.data(), img.size(), out.data(), out.size()));
  return out;
}

// range(0) picks the sample and range(1) the zlib level. Assigning to packed keeps the last result
// for the ratio in the label.
void BM_ZlibPack(benchmark::State& state) {
  const auto& img = sample(static_cast<int>(state.range(0)));
  std::string packed;
  for (auto _ : state) benchmark::DoNotOptimize(packed = zlibPack(img, static_cast<int>(state.range(1))));
  setLabel(state, packed);
}

void BM_LibdeflatePack(benchmark::State& state) {
  const auto& img = sample(static_cast<int>(state.range(0)));
  // One compressor is allocated before the loop and reused, so only compression is timed. The
  // levels registered for libdeflate include 12, which zlib does not accept.
  libdeflate_compressor* c = libdeflate_alloc_compressor(static_cast<int>(state.range(1)));
  std::string packed;
  for (auto _ : state) benchmark::DoNotOptimize(packed = deflatePack(c, img));
  libdeflate_free_compressor(c);
  setLabel(state, packed);
}

// The compressor allocation is part of the cost when each container is packed by itself.
void BM_LibdeflatePackFreshCompressor(benchmark::State& state) {
  const auto& img = sample(static_cast<int>(state.range(0)));
  std::string packed;
  // Allocation and freeing sit inside the loop, so their cost is timed with every pack, unlike in
  // BM_LibdeflatePack.
  for (auto _ : state) {
    libdeflate_compressor* c = libdeflate_alloc_compressor(static_cast<int>(state.range(1)));
    benchmark::DoNotOptimize(packed = deflatePack(c, img));
    libdeflate_free_compressor(c);
  }
  setLabel(state, packed);
}

// Unpacking: range(0) message kind, range(1) packer (0 zlib, 1 libdeflate), range(2) its level,
// range(3) unpacker (0 zlib, 1 libdeflate). Stored containers may come from either packer.
std::string packWith(int packer, const std::string& img, int level) {
  // Packer 0 means zlib. Any other value uses libdeflate with the same level number.
  if (packer == 0) return zlibPack(img, level);
  libdeflate_compressor* c = libdeflate_alloc_compressor(level);
  std::string packed = deflatePack(c, img);
  libdeflate_free_compressor(c);
  return packed;
}

void BM_Unpack(benchmark::State& state) {
  const auto& img = sample(static_cast<int>(state.range(0)));
  // The data is packed once before the loop, so only unpacking is timed. out has exactly the
  // image's length, and a run counts as successful only if the status is good and exactly that
  // many bytes come out.
  const std::string packed = packWith(static_cast<int>(state.range(1)), img, static_cast<int>(state.range(2)));
  std::string out(img.size(), '\0');
  libdeflate_decompressor* d = libdeflate_alloc_decompressor();
  for (auto _ : state) {
    bool ok = false;
    if (state.range(3) == 0) {
      // uncompress reads size as the room in out and rewrites it with the length produced.
      uLongf size = static_cast<uLongf>(out.size());
      ok = uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(packed.data()),
                      static_cast<uLong>(packed.size())) == Z_OK && size == img.size();
    } else {
      std::size_t actual = 0;
      ok = libdeflate_zlib_decompress(d, packed.data(), packed.size(), out.data(), out.size(), &actual) ==
               LIBDEFLATE_SUCCESS && actual == img.size();
    }
    if (!ok) state.SkipWithError("unpack");
    benchmark::DoNotOptimize(out.data());
  }
  libdeflate_free_decompressor(d);
  // setLabel is still called for its byte count, but the label it sets is replaced by the fuller
  // one below.
  const auto& name = state.range(1) == 0 ? "zlib" : "libdeflate";
  setLabel(state, packed);
  state.SetLabel(std::string("packed by ") + name + ", unpacked by " + (state.range(3) == 0 ? "zlib" : "libdeflate") +
                 ", " + (state.range(0) == 0 ? "typical" : "small") + " level " + std::to_string(state.range(2)));
}

// Registers every level for both kinds, kind first. For example, {1, 6} gives (0,1), (0,6), (1,1)
// and (1,6).
void levels(benchmark::internal::Benchmark* b, std::initializer_list<int> ls) {
  for (int kind : {0, 1})
    for (int level : ls) b->Args({kind, level});
}

BENCHMARK(BM_ZlibPack)->Apply([](auto* b) { levels(b, {1, 6, 9}); });
BENCHMARK(BM_LibdeflatePack)->Apply([](auto* b) { levels(b, {1, 6, 9, 12}); });
BENCHMARK(BM_LibdeflatePackFreshCompressor)->Apply([](auto* b) { levels(b, {6}); });
// Registers all 2 x 2 x 3 x 2 = 24 combinations, in the argument order that BM_Unpack reads.
BENCHMARK(BM_Unpack)->Apply([](auto* b) {
  for (int kind : {0, 1})
    for (int packer : {0, 1})
      for (int level : {1, 6, 9})
        for (int unpacker : {0, 1}) b->Args({kind, packer, level, unpacker});
});

}  // namespace
