/*
 * Reads and writes the export archive and checks the names it carries. ArchiveReader finds each
 * head with next() and streams that record's content with readContent, so next() must come first
 * for every record. ArchiveWriter writes each head and then the content through an atomic output
 * file. classifyArchiveName decides, from the stored name alone, whether a record is a
 * configuration file or a container of a store folder, and gives the path it goes to.
 */
#include "store/export_archive.h"

#include <stdexcept>

#include "store/store_layout.h"
#include "store/store_texts.h"
#include "text/case.h"

namespace plumeroc::store {
namespace {

// Reader and writer each move content through one buffer of this size.
constexpr std::size_t kPiece = 64 * 1024;
// Deeper archive trees than this are not the program's.
constexpr std::size_t kMaxArchiveDepth = 16;

std::string rightAligned(std::string_view value, std::size_t width) {
  if (value.size() > width) throw std::length_error("archive field too long");
  // For example a size of 1234 in the ten-character field becomes six blanks followed by "1234".
  return std::string(width - value.size(), ' ') + std::string(value);
}

bool isDeviceName(std::string_view component) {
  // Only the part before the first dot is compared, upper-cased, so "nul.txt" and "Com1.pvlx"
  // count as device names too.
  const std::string upper = text::toUpperCp1252(component.substr(0, component.find('.')));
  for (const std::string_view device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"})
    if (upper == device) return true;
  // COM and LPT count only when followed by exactly one digit, from "COM0" to "COM9".
  return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) && upper[3] >= '0' &&
         upper[3] <= '9';
}

bool isSafeComponent(std::string_view component) {
  if (component.empty() || component == "." || component == ".." || isDeviceName(component)) return false;
  for (const char c : component) {
    const auto byte = static_cast<unsigned char>(c);
    // Control characters, DEL and the characters Windows forbids in file names are refused; '\\'
    // and '/' never get here because splitStoredName cut the name at them.
    if (byte < 0x20 || byte == 0x7F || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' ||
        c == '|')
      return false;
  }
  return true;
}

std::vector<std::string_view> splitStoredName(std::string_view name) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  // Both separators split, and a leading or doubled separator gives an empty part, which
  // isSafeComponent refuses; "\\a" gives "" and "a".
  for (std::size_t i = 0; i <= name.size(); ++i)
    if (i == name.size() || name[i] == '\\' || name[i] == '/') {
      parts.push_back(name.substr(start, i - start));
      start = i + 1;
    }
  return parts;
}

[[noreturn]] void damaged(std::string_view why) {
  throw ArchiveError(std::string(kArchiveDamaged) + '\n' + std::string(why));
}

}  // namespace

std::string archiveRecordHead(std::uint64_t size, std::string_view name) {
  return rightAligned(std::to_string(size), kArchiveSizeWidth) + rightAligned(name, kArchiveNameWidth);
}

std::optional<ArchiveRecord> parseArchiveRecordHead(std::string_view head, std::uint64_t remaining) {
  if (head.size() != kArchiveHeadSize) return std::nullopt;
  const std::string_view sizeField = head.substr(0, kArchiveSizeWidth);
  std::size_t i = 0;
  while (i < sizeField.size() && sizeField[i] == ' ') ++i;
  // A size field made only of blanks is refused.
  if (i == sizeField.size()) return std::nullopt;
  std::uint64_t size = 0;
  for (; i < sizeField.size(); ++i) {
    if (sizeField[i] < '0' || sizeField[i] > '9') return std::nullopt;
    size = size * 10 + static_cast<unsigned>(sizeField[i] - '0');  // ten digits cannot overflow
  }
  // The size is checked against the bytes after the head, so a record can never claim more than
  // the file holds.
  if (size > remaining) return std::nullopt;
  return ArchiveRecord{size, std::string(text::trim(head.substr(kArchiveSizeWidth)))};
}

std::optional<ArchiveName> classifyArchiveName(std::string_view name) {
  const auto parts = splitStoredName(name);
  for (const auto part : parts)
    if (!isSafeComponent(part)) return std::nullopt;  // also an empty first part: an absolute name
  for (const auto file : kArchivedConfigurationFiles)
    if (text::equalsIgnoreCase(parts.back(), file)) {
      // A configuration file goes into the data directory and nowhere else.
      if (parts.size() != 1) return std::nullopt;
      // A configuration name preceded by any folder is refused.
      return ArchiveName{ArchiveName::Kind::Configuration, std::string(file)};
    }
  // A message needs at least a user, a folder and a base name (parts[0] being the user), and the
  // last part must be a container name.
  if (parts.size() < 3 || !isContainerName(parts.back())) return std::nullopt;
  const std::string_view folder = parts[1];
  if (text::equalsIgnoreCase(folder, kArchiveFolder)) {
    // Under ARCHIVE up to 16 further levels are allowed, as in "u\\ARCHIVE\\a\\b.pvlx" with four
    // parts. Any other folder needs exactly three parts, and the outbox and spam folders are
    // refused.
    if (parts.size() > 3 + kMaxArchiveDepth) return std::nullopt;
  } else if (parts.size() != 3 || text::equalsIgnoreCase(folder, kOutboxFolder) ||
             text::equalsIgnoreCase(folder, kSpamFolder)) {
    return std::nullopt;
  }
  std::string path;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) path += '/';
    // The archive folder is written in the program's own spelling, while every other part keeps
    // its stored case.
    path += i == 1 && text::equalsIgnoreCase(folder, kArchiveFolder) ? kArchiveFolder : parts[i];
  }
  return ArchiveName{ArchiveName::Kind::Message, std::move(path)};
}

ArchiveReader::ArchiveReader(std::string_view path) : file_(path), size_(file_.size()), buffer_(kPiece) {}

std::optional<ArchiveRecord> ArchiveReader::next() {
  if (position_ == size_) return std::nullopt;
  // Fewer bytes left than a whole head means a cut record, not a clean end.
  if (size_ - position_ < kArchiveHeadSize) damaged(kArchiveCutRecord);
  file_.seek(position_);
  std::string head(kArchiveHeadSize, '\0');
  if (file_.read(head) != head.size()) damaged(kArchiveCutRecord);
  auto record = parseArchiveRecordHead(head, size_ - position_ - kArchiveHeadSize);
  // The error names the record by its trimmed stored name.
  if (!record) damaged(std::string(kArchiveBadSize) + std::string(text::trim(head.substr(kArchiveSizeWidth))));
  contentStart_ = position_ + kArchiveHeadSize;
  contentSize_ = record->size;
  // The next head is found by skipping the content, so a record's content need not be read.
  position_ = contentStart_ + contentSize_;
  return record;
}

void ArchiveReader::readContent(const std::function<void(std::string_view)>& piece) {
  file_.seek(contentStart_);
  for (std::uint64_t left = contentSize_; left > 0;) {
    const std::size_t want = left < kPiece ? static_cast<std::size_t>(left) : kPiece;
    const std::size_t got = file_.read(std::span<char>(buffer_.data(), want));
    // A short read means the file shrank after its size was taken.
    if (got != want) damaged(kArchiveCutRecord);  // the file shrank under us
    piece(std::string_view(buffer_.data(), got));
    left -= got;
  }
}

ArchiveWriter::ArchiveWriter(std::string_view destination) : out_(destination, 0600), buffer_(kPiece) {}

void ArchiveWriter::addFile(std::string_view storedName, std::string_view path) {
  std::optional<platform::InputFile> in;
  try {
    in.emplace(path);
  } catch (const std::system_error&) {
    throw ArchiveError(std::string(kArchiveUnreadableFile) + std::string(path));
  }
  // The head records the size taken at this point, and the loop below keeps the record exactly
  // that long.
  const std::uint64_t size = in->size();
  out_.write(archiveRecordHead(size, storedName));
  std::uint64_t copied = 0;
  for (std::size_t got; (got = in->read(buffer_)) > 0; copied += got) {
    // Bytes beyond the recorded size are never written. A file that shrank leaves copied short of
    // size, and the check below throws.
    if (copied + got > size) break;
    out_.write(std::string_view(buffer_.data(), got));
  }
  if (copied != size) throw ArchiveError(std::string(kArchiveUnreadableFile) + std::string(path));
}

void ArchiveWriter::addBytes(std::string_view storedName, std::string_view content) {
  out_.write(archiveRecordHead(content.size(), storedName));
  out_.write(content);
}

}  // namespace plumeroc::store
