#include "store/zlib_codec.h"

#include <libdeflate.h>
#include <zlib.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

namespace plumeroc::store {
namespace {

// The data is judged in chunks of this size: an attachment smaller than a chunk is not worth
// singling out.
constexpr std::size_t kChunk = 64 * 1024;
// Judged from this many bytes of each chunk, taken in four places.
constexpr std::size_t kSample = 4096;
// Above this many bits of information per byte deflate gains next to nothing: compressed data
// measures 7.9 and more, text 4 to 6, base64 6.
constexpr double kIncompressibleBits = 7.6;

bool compressible(std::string_view chunk) {
  std::array<std::uint32_t, 256> counts{};
  std::size_t n = 0;
  const auto count = [&](std::string_view part) {
    for (const char c : part) ++counts[static_cast<unsigned char>(c)];
    n += part.size();
  };
  if (chunk.size() <= kSample) {
    count(chunk);
  } else {
    const std::size_t piece = kSample / 4, step = (chunk.size() - piece) / 3;
    for (std::size_t i = 0; i < 4; ++i) count(chunk.substr(i * step, piece));
  }
  if (n < 256) return true;  // too little to judge; deflate copes with a small stretch anyway
  double bits = 0;
  const double total = static_cast<double>(n);
  for (const auto c : counts)
    if (c != 0) {
      const double p = static_cast<double>(c) / total;
      bits -= p * std::log2(p);
    }
  return bits < kIncompressibleBits;
}

struct FreeCompressor {
  void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

std::string libdeflateCompress(std::string_view data) {
  thread_local std::unique_ptr<libdeflate_compressor, FreeCompressor> compressor(
      libdeflate_alloc_compressor(kContainerCompressionLevel));
  if (!compressor) throw std::bad_alloc();
  std::string out(libdeflate_zlib_compress_bound(compressor.get(), data.size()), '\0');
  const std::size_t size = libdeflate_zlib_compress(compressor.get(), data.data(), data.size(), out.data(), out.size());
  if (size == 0) throw std::runtime_error("libdeflate compress failed");
  out.resize(size);
  return out;
}

// zlib with its level switched between the stretches: level 0 writes stored blocks.
std::string mixedCompress(std::string_view data, const std::vector<bool>& chunkCompressible) {
  z_stream z{};
  if (deflateInit(&z, kContainerCompressionLevel) != Z_OK) throw std::runtime_error("zlib deflateInit failed");
  struct End {
    z_stream* z;
    ~End() { deflateEnd(z); }
  } end{&z};
  // Stored blocks add 5 bytes in 16 KB or more; each switch ends a block.
  std::string out(data.size() + data.size() / 1024 + 64 * chunkCompressible.size() + 1024, '\0');
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  // More output room when it is all used (or, forced, when zlib asks for it).
  const auto room = [&](bool force = false) {
    if (z.avail_out > 0 && !force) return;
    const std::size_t used = z.total_out;
    out.resize(out.size() * 2);
    z.next_out = reinterpret_cast<Bytef*>(out.data() + used);
    z.avail_out = static_cast<uInt>(out.size() - used);
  };
  int level = kContainerCompressionLevel;
  for (std::size_t i = 0; i < chunkCompressible.size(); ++i) {
    const int wanted = chunkCompressible[i] ? kContainerCompressionLevel : 0;
    if (wanted != level) {
      int rc;
      while ((rc = deflateParams(&z, wanted, Z_DEFAULT_STRATEGY)) == Z_BUF_ERROR) room(true);
      if (rc != Z_OK) throw std::runtime_error("zlib deflateParams failed");
      level = wanted;
    }
    const std::string_view chunk = data.substr(i * kChunk, kChunk);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(chunk.data()));
    z.avail_in = static_cast<uInt>(chunk.size());
    while (z.avail_in > 0) {
      room();
      if (deflate(&z, Z_NO_FLUSH) != Z_OK) throw std::runtime_error("zlib deflate failed");
    }
  }
  for (;;) {
    room();
    const int rc = deflate(&z, Z_FINISH);
    if (rc == Z_STREAM_END) break;
    if (rc != Z_OK && rc != Z_BUF_ERROR) throw std::runtime_error("zlib deflate failed");
  }
  out.resize(z.total_out);
  return out;
}

}  // namespace

std::string compressContainerStream(std::string_view data) {
  // A small message is text, or too small for a stretch of it to matter.
  if (data.size() < kChunk / 4) return libdeflateCompress(data);
  std::vector<bool> chunks;
  bool anyStored = false;
  for (std::size_t at = 0; at < data.size(); at += kChunk) {
    chunks.push_back(compressible(data.substr(at, kChunk)));
    anyStored = anyStored || !chunks.back();
  }
  return anyStored ? mixedCompress(data, chunks) : libdeflateCompress(data);
}

bool zlibDecompressExact(std::string_view stream, char* out, std::size_t size) {
  struct Free {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
  };
  thread_local std::unique_ptr<libdeflate_decompressor, Free> decompressor(libdeflate_alloc_decompressor());
  if (!decompressor) return false;
  std::size_t actualIn = 0, actualOut = 0;
  return libdeflate_zlib_decompress_ex(decompressor.get(), stream.data(), stream.size(), out, size, &actualIn,
                                       &actualOut) == LIBDEFLATE_SUCCESS &&
         actualOut == size;
}

std::size_t maxInflatedSize(std::size_t streamSize) {
  constexpr std::size_t kRatio = 1032;
  if (streamSize > std::numeric_limits<std::size_t>::max() / kRatio - 1) return std::numeric_limits<std::size_t>::max();
  return streamSize * kRatio + 1024;
}

}  // namespace plumeroc::store
