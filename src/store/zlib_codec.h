#pragma once
// The zlib format (RFC 1950) of the containers. Containers are unpacked with libdeflate, whose
// whole-buffer decoder suits the container (its unpacked length is known before inflating).
// They are packed for speed, since every retrieved message is packed once on arrival: libdeflate
// at a low level for text, and stored (uncompressed) deflate blocks for stretches that do not
// compress (pictures, archives, documents: most attachments), which cost nothing to pack and
// unpack several times faster than the same bytes Huffman-coded.
#include <cstddef>
#include <string>
#include <string_view>

namespace plumeroc::store {

// The level of the text stretches of a container.
inline constexpr int kContainerCompressionLevel = 1;

// The zlib stream of a container's image: compressible stretches at kContainerCompressionLevel,
// incompressible ones in stored blocks. Any zlib reader inflates it.
std::string compressContainerStream(std::string_view data);

// Inflates a zlib stream into exactly `size` bytes; false when the stream is broken, shorter or
// longer. Bytes after the end of the stream are ignored.
bool zlibDecompressExact(std::string_view stream, char* out, std::size_t size);

// The most bytes a zlib stream of `streamSize` bytes can inflate to (deflate cannot do better
// than about 1032 to 1): a declared length above it is a lie, and is refused before allocating.
std::size_t maxInflatedSize(std::size_t streamSize);

}  // namespace plumeroc::store
