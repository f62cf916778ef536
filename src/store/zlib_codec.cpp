#include "store/zlib_codec.h"

#include <libdeflate.h>
#include <zlib.h>

#include <limits>
#include <memory>
#include <stdexcept>

namespace plumeroc::store {

std::string zlibCompress(std::string_view data, int level) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::string out(size, '\0');
  const int rc = compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                           static_cast<uLong>(data.size()), level);
  if (rc != Z_OK) throw std::runtime_error("zlib compress2 failed");
  out.resize(size);
  return out;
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
