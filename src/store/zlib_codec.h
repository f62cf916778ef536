#pragma once
// The zlib format (RFC 1950) of the containers. Containers are packed with zlib and unpacked
// with libdeflate: zlib stores incompressible data (pictures, archives, documents: most
// attachments) in stored blocks that libdeflate copies out several times faster than a stream
// libdeflate made itself, and libdeflate's whole-buffer decoder suits the container, whose
// unpacked length is known before inflating.
#include <cstddef>
#include <string>
#include <string_view>

namespace plumeroc::store {

inline constexpr int kContainerCompressionLevel = 6;

std::string zlibCompress(std::string_view data, int level = kContainerCompressionLevel);

// Inflates a zlib stream into exactly `size` bytes; false when the stream is broken, shorter or
// longer. Bytes after the end of the stream are ignored.
bool zlibDecompressExact(std::string_view stream, char* out, std::size_t size);

// The most bytes a zlib stream of `streamSize` bytes can inflate to (deflate cannot do better
// than about 1032 to 1): a declared length above it is a lie, and is refused before allocating.
std::size_t maxInflatedSize(std::size_t streamSize);

}  // namespace plumeroc::store
