#pragma once
// The export archive (".evlx") that carries a user's messages and configuration to another
// installation. It is a plain run of records, without header, trailer or count:
//   10 bytes    the content's size, decimal ASCII, right-aligned (blanks on the left);
//   3000 bytes  the stored name, right-aligned the same way;
//   size bytes  the content, the file's bytes unchanged.
// A message's stored name is its container's path below the program directory, with '\'
// between the levels ("user\ARCHIVE\folder\base.pvlx"); a configuration file's is its bare name.
// The reader goes through the file in pieces: memory stays bounded whatever the archive's size.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_io.h"

namespace plumeroc::store {

inline constexpr std::string_view kArchiveExtension = ".evlx";
inline constexpr std::size_t kArchiveSizeWidth = 10;
inline constexpr std::size_t kArchiveNameWidth = 3000;
inline constexpr std::size_t kArchiveHeadSize = kArchiveSizeWidth + kArchiveNameWidth;

// The configuration files of the data directory an archive carries, in the order it carries them.
inline constexpr std::array<std::string_view, 15> kArchivedConfigurationFiles = {
    "conf.ini",     "dossier.ini",   "antispam.dat",  "carnadr.dat", "calendar.dat",
    "ConfDsig.cof", "confpop3.ini",  "ConfSmtp.cof",  "lecture.txt", "reception.txt",
    "signature.dat", "reponse.dat", "Whitelist.ovt", "Confnett.cof", "rule.ovt"};

// A damaged or refused archive, in the program's words (cp1252).
struct ArchiveError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The 3010 bytes before a record's content. std::length_error when the name is longer than
// 3000 bytes or the size has more than 10 digits (a cut field would make another archive).
std::string archiveRecordHead(std::uint64_t size, std::string_view name);

struct ArchiveRecord {
  std::uint64_t size = 0;
  std::string name;  // trimmed of blanks on both sides
};
// The record whose head this is, `remaining` bytes following the head in the file. Nothing when
// the size field is not blanks followed by digits or says more than the file holds.
std::optional<ArchiveRecord> parseArchiveRecordHead(std::string_view head, std::uint64_t remaining);

// What a stored name stands for, checked so that nothing lands outside the store folders of a
// program directory or on another name than a configuration file's.
struct ArchiveName {
  enum class Kind { Message, Configuration } kind = Kind::Message;
  // Message: the path below the program directory, '/' between levels ("user/FAVORIS/b.pvlx");
  // configuration: the file name as the program spells it ("conf.ini").
  std::string path;
};
// Nothing for a name that is absolute, climbs (".."), names a drive or a device, holds a control
// character, or is neither a configuration file nor a container of a store folder
// (USER\ARCHIVE\...\B.pvlx, USER\FAVORIS\B.pvlx or USER\FOLDER\B.pvlx for an account or user
// folder).
std::optional<ArchiveName> classifyArchiveName(std::string_view name);

// Reads the records one after the other.
class ArchiveReader {
 public:
  // Throws std::system_error when the file cannot be opened.
  explicit ArchiveReader(std::string_view path);
  std::uint64_t size() const { return size_; }
  std::uint64_t position() const { return position_; }
  // The next record's head, its content unread; nothing at the end of the file. Throws
  // ArchiveError for a head that is cut or does not parse, or a size larger than the file holds.
  std::optional<ArchiveRecord> next();
  // The current record's content, in pieces of at most 64 KB.
  void readContent(const std::function<void(std::string_view)>& piece);

 private:
  platform::InputFile file_;
  std::uint64_t size_;
  std::uint64_t position_ = 0;      // where the next head starts
  std::uint64_t contentStart_ = 0;  // of the current record
  std::uint64_t contentSize_ = 0;
  std::vector<char> buffer_;
};

// Writes an archive under a temporary name that becomes the destination only with commit():
// a failure on the way leaves no partial archive, and an older file of that name untouched.
class ArchiveWriter {
 public:
  explicit ArchiveWriter(std::string_view destination);
  // A record from a file read in pieces. Throws ArchiveError when the file is missing or changes
  // size while it is read, std::system_error when the archive cannot be written.
  void addFile(std::string_view storedName, std::string_view path);
  void addBytes(std::string_view storedName, std::string_view content);
  void commit() { out_.commit(); }

 private:
  platform::AtomicOutputFile out_;
  std::vector<char> buffer_;
};

}  // namespace plumeroc::store
