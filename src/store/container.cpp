/*
 * Encodes and decodes the container format described in the header, and converts between a
 * container and the four component files on disk. encodeContainer lays out the four sizes, then
 * the four contents, and compresses them behind a 10-byte length. UnpackedImage::unpack checks
 * that length, inflates the stream into one buffer and records each part's offset and size.
 * decodeContainer copies those parts out, and unpackComponentFiles writes them to files. Both
 * packComponentFiles and unpackComponentFiles write through atomic file writes.
 */
#include "store/container.h"

#include <stdexcept>
#include <system_error>

#include "platform/file_io.h"
#include "store/component_files.h"
#include "store/zlib_codec.h"
#include "text/case.h"

namespace plumeroc::store {
namespace {

constexpr std::size_t kNumberWidth = 10;

// The number fits ten characters because every number written is at most kMaxImageSize (2^30, ten
// digits), which encodeContainer checks before writing any.
void appendNumber(std::string& out, std::size_t n) {
  const std::string digits = std::to_string(n);
  out.append(kNumberWidth - digits.size(), ' ');
  out += digits;
}

// A 10-byte number with its blanks removed; nothing when anything else is in it.
std::optional<std::size_t> readNumber(std::string_view field) {
  std::size_t n = 0;
  bool any = false;
  // Blanks anywhere are skipped, so " 1 2" reads as 12; a field of blanks only gives nothing.
  for (const char c : field) {
    if (c == ' ') continue;
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + static_cast<std::size_t>(c - '0');
    any = true;
  }
  if (!any) return std::nullopt;
  return n;
}

}  // namespace

std::string encodeContainer(const ContainerImage& image) {
  // The total includes the four size fields, so it is the exact image length, checked before any
  // allocation.
  const std::size_t total = 4 * kNumberWidth + image.info.size() + image.pack.size() + image.text.size() +
                            image.header.size();
  if (total > kMaxImageSize) throw std::length_error("message too large for a container");
  std::string raw;
  raw.reserve(total);
  // Sizes first, then contents, both in kComponentExtensions order, which unpack relies on.
  for (const auto* part : {&image.info, &image.pack, &image.text, &image.header}) appendNumber(raw, part->size());
  for (const auto* part : {&image.info, &image.pack, &image.text, &image.header}) raw += *part;
  std::string out;
  appendNumber(out, raw.size());
  out += compressContainerStream(raw);
  return out;
}

std::optional<UnpackedImage> UnpackedImage::unpack(std::string_view bytes) {
  if (bytes.size() < kNumberWidth) return std::nullopt;
  const auto length = readNumber(bytes.substr(0, kNumberWidth));
  const std::string_view stream = bytes.substr(kNumberWidth);
  // The declared length is checked against what the stream can hold before anything is allocated.
  if (!length || *length < 4 * kNumberWidth || *length > kMaxImageSize || *length > maxInflatedSize(stream.size()))
    return std::nullopt;
  UnpackedImage image;
  // Offsets and sizes are kept instead of views, so part() recomputes each view from the buffer
  // and a moved UnpackedImage still gives valid parts; the views live as long as the image.
  image.buffer_ = std::unique_ptr<char[]>(new char[*length]);
  if (!zlibDecompressExact(stream, image.buffer_.get(), *length)) return std::nullopt;
  const std::string_view raw(image.buffer_.get(), *length);
  std::size_t offset = 4 * kNumberWidth;
  for (std::size_t i = 0; i < 4; ++i) {
    const auto size = readNumber(raw.substr(i * kNumberWidth, kNumberWidth));
    // The remaining-bytes comparison cannot underflow: offset starts at 40, which the length is at
    // least, and only grows by sizes that fit. E.g. length 50 with sizes 2, 3, 0, 5 gives offsets
    // 40, 42, 45, 45.
    if (!size || *size > raw.size() - offset) return std::nullopt;
    image.offsets_[i] = offset;
    image.sizes_[i] = *size;
    offset += *size;
  }
  return image;
}

std::optional<ContainerImage> decodeContainer(std::string_view bytes) {
  const auto image = UnpackedImage::unpack(bytes);
  if (!image) return std::nullopt;
  return ContainerImage{std::string(image->info()), std::string(image->pack()), std::string(image->text()),
                        std::string(image->header())};
}

bool packComponentFiles(std::string_view basePath) {
  ContainerImage image;
  std::string* parts[] = {&image.info, &image.pack, &image.text, &image.header};
  for (std::size_t i = 0; i < kComponentExtensions.size(); ++i) {
    const auto path = findComponentFile(basePath, kComponentExtensions[i]);
    if (!path) return false;
    auto content = platform::readFile(*path, kMaxImageSize);
    if (!content) return false;
    *parts[i] = std::move(*content);
  }
  // Write failures and an oversized image both report false; any other exception leaves the
  // function.
  try {
    platform::writeFileAtomically(containerPath(basePath), encodeContainer(image));
  } catch (const std::system_error&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  return true;
}

bool unpackComponentFiles(std::string_view basePath) {
  const auto bytes = platform::readFile(containerPath(basePath), kMaxContainerFileSize);
  if (!bytes) return false;
  const auto image = UnpackedImage::unpack(*bytes);
  if (!image) return false;
  // These views point into the image's buffer and stay valid until the function returns.
  const std::string_view parts[] = {image->info(), image->pack(), image->text(), image->header()};
  try {
    for (std::size_t i = 0; i < kComponentExtensions.size(); ++i)
      platform::writeFileAtomically(std::string(basePath) + std::string(kComponentExtensions[i]), parts[i]);
  } catch (const std::system_error&) {
    // Removes the lower- and upper-case names of all four files, so component files written before
    // the failure go, as would any earlier files of B with those names.
    removeComponentFiles(basePath);
    return false;
  }
  return true;
}

void removeComponentFiles(std::string_view basePath) {
  for (const auto extension : kComponentExtensions) {
    platform::removeFile(std::string(basePath) + std::string(extension));
    platform::removeFile(std::string(basePath) + text::toUpperCp1252(extension));
  }
}

}  // namespace plumeroc::store
