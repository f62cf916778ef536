#pragma once
// The container B + ".pvlx" that holds a stored message at rest. Its format:
//   10 bytes   the length L of the unpacked image, decimal ASCII, padded with blanks;
//   then       a zlib stream (RFC 1950) that inflates to exactly L bytes.
// The image: four sizes of 10 bytes each (decimal, padded with blanks) for the info, pack, text
// and header files, then the contents of those four files in that order. Sizes are read with
// blanks removed. Whatever follows the four contents in the image, or the zlib stream in the
// file, is ignored.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace plumeroc::store {

// Above this unpacked size a container is refused (read or written).
inline constexpr std::size_t kMaxImageSize = std::size_t{1} << 30;
// A container of incompressible data is a little larger than its image.
inline constexpr std::size_t kMaxContainerFileSize = kMaxImageSize + kMaxImageSize / 64 + 1024;

struct ContainerImage {
  std::string info;
  std::string pack;
  std::string text;
  std::string header;
};

// The bytes of a container; throws std::length_error above kMaxImageSize.
std::string encodeContainer(const ContainerImage& image);
// Nothing when the bytes are not a whole container (any size that does not add up, a broken
// or cut stream, an image larger than the stream can hold).
std::optional<ContainerImage> decodeContainer(std::string_view bytes);

// The image, kept in one buffer, with views of its four parts.
class UnpackedImage {
 public:
  static std::optional<UnpackedImage> unpack(std::string_view containerBytes);
  std::string_view info() const { return part(0); }
  std::string_view pack() const { return part(1); }
  std::string_view text() const { return part(2); }
  std::string_view header() const { return part(3); }

 private:
  std::string_view part(std::size_t i) const { return std::string_view(buffer_.get() + offsets_[i], sizes_[i]); }
  std::unique_ptr<char[]> buffer_;
  std::size_t offsets_[4] = {};
  std::size_t sizes_[4] = {};
};

// Packs B + ".info", ".pack", ".tmel" and ".mail" (any letter case) into B + ".pvlx", replacing an
// older container. The container is written under a temporary name, synced and renamed: after
// a crash the old container or the new one is there, never a torn one. False (and the old
// container untouched) when a component file is missing or unreadable or the write fails.
bool packComponentFiles(std::string_view basePath);

// Recreates the four component files beside the container, which stays. False when the
// container is missing, empty or unreadable (then no component file is written).
bool unpackComponentFiles(std::string_view basePath);

// Removes the component files of B in the letter cases the program writes (lower and upper);
// the container, B + ".html" and the folder B + "TE8P" stay.
void removeComponentFiles(std::string_view basePath);

}  // namespace plumeroc::store
