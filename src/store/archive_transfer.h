#pragma once
// Export of stored messages and configuration files into an archive (".evlx"), and its import.
// Import is all or nothing: every record is checked before anything is written; a message never
// overwrites another one; configuration files are replaced last, each after a copy of the old
// one is kept beside it (name + ".ancien"). A killed import leaves whole files only (each is
// written under a temporary name and renamed) and can be run again: a message already there
// with the same bytes is not written twice.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace plumeroc::store {

inline constexpr std::string_view kReplacedConfigurationSuffix = ".ancien";

struct ExportRequest {
  std::string programDir;               // trailing '/'; the messages' stored names are relative to it
  std::string dataDir;                  // trailing '/'; where the configuration files are
  std::vector<std::string> containers;  // paths of ".pvlx" files below programDir, in archive order
  bool configuration = false;           // the configuration files after the messages
  std::string destination;
};
struct ExportProgress {
  std::function<void(const std::string& location)> adding;  // location: stored name less ".pvlx"
  // A configuration file could not be read: it and the ones after it are left out.
  std::function<void()> configurationMissing;
};
struct ExportReport {
  std::size_t messages = 0;
  std::size_t configurationFiles = 0;
  std::uint64_t bytes = 0;  // the archive's size
};
// Missing containers are passed over. Throws ArchiveError (the destination untouched, nothing
// left behind) when a container lies outside the program directory, a file cannot be read or
// the archive cannot be written.
ExportReport exportArchive(const ExportRequest& request, const ExportProgress& progress = {});

struct ImportRequest {
  std::string archive;
  std::string programDir;  // messages go below it, as their stored names say
  std::string dataDir;     // configuration files go into it
  bool configuration = false;  // without it, configuration records are passed over
};
struct ImportProgress {
  // Before each record of the writing pass: its name, and the reader's position in the archive.
  std::function<void(const std::string& name, std::uint64_t position, std::uint64_t size)> record;
};
struct ImportReport {
  std::vector<std::string> restored;       // paths written (messages, then configuration files)
  std::vector<std::string> alreadyThere;   // messages found with the same bytes, not written again
  std::size_t renamed = 0;                 // messages written under a new name: theirs was taken
  std::size_t configurationFiles = 0;
  std::size_t passedOver = 0;              // configuration records without `configuration`; empty records
};
// Throws ArchiveError, with nothing written (or, after a write failure, the files of this import
// removed again), for a damaged archive or a refused name.
ImportReport importArchive(const ImportRequest& request, const ImportProgress& progress = {});

// The records of an archive, checked as the import checks them, without writing anything.
// Throws ArchiveError as importArchive does.
void listArchive(const std::string& archive,
                 const std::function<void(std::uint64_t size, const std::string& name)>& record);

}  // namespace plumeroc::store
