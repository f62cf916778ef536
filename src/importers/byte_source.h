#pragma once
// Random access to the bytes of an outside file, every read checked against the file's end: the
// store and address-book readers never read outside a file and never load one whole (an old
// message store runs to gigabytes). Numbers in those files are little-endian.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plumeroc::importers {

// The problems a reader found in one file, the first hundred of them: a hostile file can hold
// millions, and the list must stay small beside the file.
void addProblem(std::vector<std::string>& problems, std::string problem);

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual std::uint64_t size() const = 0;
  // The bytes [offset, offset + length) into out; false (out emptied) when the range does not lie
  // wholly inside the source or cannot be read.
  virtual bool read(std::uint64_t offset, std::size_t length, std::string& out) const = 0;

  // A 32-bit number at offset; nothing past the end.
  std::optional<std::uint32_t> u32(std::uint64_t offset) const;
  // Whether [offset, offset + length) lies inside the source.
  bool holds(std::uint64_t offset, std::uint64_t length) const { return offset <= size() && length <= size() - offset; }
};

// Bytes in memory (tests and fuzzing).
class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
  std::uint64_t size() const override { return bytes_.size(); }
  bool read(std::uint64_t offset, std::size_t length, std::string& out) const override;

 private:
  std::string_view bytes_;
};

// A file read with pread.
class FileSource final : public ByteSource {
 public:
  // Nothing when the file is missing, unreadable or not a regular file.
  static std::unique_ptr<FileSource> open(std::string_view path);
  ~FileSource() override;
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;

  std::uint64_t size() const override { return size_; }
  bool read(std::uint64_t offset, std::size_t length, std::string& out) const override;

 private:
  FileSource(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
  int fd_;
  std::uint64_t size_;
};

// Little-endian numbers inside bytes already read; the caller has checked the length.
inline std::uint32_t le32(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
}
inline std::uint16_t le16(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1])
                                                                                << 8);
}

}  // namespace plumeroc::importers
