#include "store/archive_transfer.h"

#include <memory>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/file_io.h"
#include "platform/group_commit.h"
#include "store/export_archive.h"
#include "store/store_texts.h"

namespace plumeroc::store {
namespace {

// Configuration files are small; a larger one is not the program's.
constexpr std::size_t kMaxConfigurationFile = std::size_t{256} << 20;
// Names tried for a message whose name is taken, before giving up.
constexpr unsigned kMaxClashNames = 1000;
// Messages up to this size are written whole and made durable together, a batch at a time (one
// flush instead of one per file); a larger one goes through a fixed buffer and is synced alone.
constexpr std::uint64_t kWholeRecord = 16u << 20;
constexpr std::size_t kBatchFiles = 1000;
constexpr std::uint64_t kBatchBytes = 64u << 20;

ArchiveReader openArchive(const std::string& path) {
  try {
    return ArchiveReader(path);
  } catch (const std::system_error&) {
    throw ArchiveError(std::string(kArchiveUnreadableFile) + path);
  }
}

// Whether the file holds exactly the current record's content.
bool sameContent(ArchiveReader& reader, const ArchiveRecord& record, const std::string& path) {
  platform::InputFile file(path);
  if (file.size() != record.size) return false;
  bool same = true;
  std::string mine;
  reader.readContent([&](std::string_view piece) {
    if (!same) return;
    mine.resize(piece.size());
    same = file.read(mine) == piece.size() && std::string_view(mine) == piece;
  });
  return same;
}

void writeContent(ArchiveReader& reader, platform::AtomicOutputFile& out) {
  reader.readContent([&](std::string_view piece) { out.write(piece); });
}

class Import {
 public:
  Import(const ImportRequest& request, ImportReport& report) : request_(request), report_(report) {}

  // Called for every record of the writing pass, in order.
  void take(ArchiveReader& reader, const ArchiveRecord& record, const ArchiveName& name) {
    if (record.size == 0) {  // an empty record makes no file
      ++report_.passedOver;
      return;
    }
    if (name.kind == ArchiveName::Kind::Message) return takeMessage(reader, record, name.path);
    if (!request_.configuration) {
      ++report_.passedOver;
      return;
    }
    // Kept under a temporary name until every message is in: a later record of the same file wins.
    const std::string target = request_.dataDir + name.path;
    std::erase_if(configuration_, [&](const auto& pending) { return pending.first == target; });
    auto out = std::make_unique<platform::AtomicOutputFile>(target, 0600);
    writeContent(reader, *out);
    configuration_.emplace_back(target, std::move(out));
  }

  // The messages are made durable, then the configuration files take their names, each after a
  // copy of the old one is kept.
  void finish() {
    flushBatch();
    for (auto& [target, out] : configuration_) {
      if (platform::fileExists(target)) keepCopy(target, target + std::string(kReplacedConfigurationSuffix));
      out->commit();
      report_.restored.push_back(target);
      ++report_.configurationFiles;
    }
    configuration_.clear();
  }

  // After a failure: the messages this import wrote go again; configuration not yet in place is
  // dropped (one already replaced stays: it is whole, and the old one is beside it).
  void undo() {
    configuration_.clear();
    for (std::size_t i = 0; i < messagesWritten_; ++i) platform::removeFile(report_.restored[i]);
    report_.restored.erase(report_.restored.begin(), report_.restored.begin() + static_cast<std::ptrdiff_t>(messagesWritten_));
    messagesWritten_ = 0;
  }

 private:
  void takeMessage(ArchiveReader& reader, const ArchiveRecord& record, const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = request_.programDir + path.substr(0, slash);
    if (!platform::ensureDirectory(folder)) throw ArchiveError(std::string(kCannotCreateFolder) + folder);
    const std::string base = path.substr(0, path.size() - 5), extension = path.substr(path.size() - 5);
    for (unsigned k = 0; k < kMaxClashNames; ++k) {
      const std::string target =
          request_.programDir + (k == 0 ? path : base + "_" + std::to_string(k) + extension);
      if (platform::fileExists(target)) {
        if (!sameContent(reader, record, target)) continue;
        report_.alreadyThere.push_back(target);
        return;
      }
      if (!write(reader, record, target)) continue;  // taken meanwhile
      report_.restored.push_back(target);
      ++messagesWritten_;
      if (k > 0) ++report_.renamed;
      return;
    }
    throw ArchiveError(std::string(kCannotCreateFolder) + request_.programDir + path);
  }

  // The message under its name unless the name is taken meanwhile (false).
  bool write(ArchiveReader& reader, const ArchiveRecord& record, const std::string& target) {
    if (record.size > kWholeRecord) {
      platform::AtomicOutputFile out(target, 0600);
      writeContent(reader, out);
      return out.commitNoReplace();
    }
    std::string content;
    content.reserve(static_cast<std::size_t>(record.size));
    reader.readContent([&](std::string_view piece) { content += piece; });
    try {
      batch_.writeNew(target, content);
    } catch (const std::system_error& e) {
      if (e.code() == std::errc::file_exists) return false;
      throw;
    }
    batchBytes_ += record.size;
    if (batch_.pending() >= kBatchFiles || batchBytes_ >= kBatchBytes) flushBatch();
    return true;
  }

  void flushBatch() {
    batch_.commit();
    batchBytes_ = 0;
  }

  static void keepCopy(const std::string& from, const std::string& to) {
    platform::InputFile in(from);
    platform::AtomicOutputFile out(to, 0600);
    std::string buffer(64 * 1024, '\0');
    for (std::size_t got; (got = in.read(buffer)) > 0;) out.write(std::string_view(buffer.data(), got));
    out.commit();
  }

  const ImportRequest& request_;
  ImportReport& report_;
  std::size_t messagesWritten_ = 0;  // the first entries of report_.restored
  platform::GroupCommit batch_;
  std::uint64_t batchBytes_ = 0;
  std::vector<std::pair<std::string, std::unique_ptr<platform::AtomicOutputFile>>> configuration_;
};

// Every record of the archive with its checked name. Throws ArchiveError at the first bad one.
template <typename Take>
void walkArchive(ArchiveReader& reader, Take&& take) {
  while (auto record = reader.next()) {
    auto name = classifyArchiveName(record->name);
    if (!name) throw ArchiveError(std::string(kArchiveDamaged) + '\n' + std::string(kArchiveRefusedName) + record->name);
    take(*record, *name);
  }
}

}  // namespace

ExportReport exportArchive(const ExportRequest& request, const ExportProgress& progress) {
  ExportReport report;
  try {
    ArchiveWriter writer(request.destination);
    for (const auto& container : request.containers) {
      if (!platform::fileExists(container)) continue;
      if (!container.starts_with(request.programDir) || container.size() <= request.programDir.size())
        throw ArchiveError(std::string(kArchiveUnreadableFile) + container);
      std::string stored = container.substr(request.programDir.size());
      for (char& c : stored)
        if (c == '/') c = '\\';
      if (progress.adding) progress.adding(stored.substr(0, stored.size() - kArchiveExtension.size()));
      writer.addFile(stored, container);
      ++report.messages;
    }
    if (request.configuration)
      for (const auto file : kArchivedConfigurationFiles) {
        const std::string path = request.dataDir + std::string(file);
        if (!platform::fileExists(path)) continue;
        const auto content = platform::readFile(path, kMaxConfigurationFile);
        if (!content) {
          if (progress.configurationMissing) progress.configurationMissing();
          break;
        }
        writer.addBytes(file, *content);
        ++report.configurationFiles;
      }
    writer.commit();
  } catch (const ArchiveError& e) {
    throw ArchiveError(std::string(kExportFailed) + '\n' + e.what());
  } catch (const std::system_error& e) {
    throw ArchiveError(std::string(kExportFailed) + '\n' + e.what());
  }
  report.bytes = platform::InputFile(request.destination).size();
  return report;
}

void listArchive(const std::string& archive,
                 const std::function<void(std::uint64_t size, const std::string& name)>& record) {
  ArchiveReader reader = openArchive(archive);
  walkArchive(reader, [&](const ArchiveRecord& r, const ArchiveName&) { record(r.size, r.name); });
}

ImportReport importArchive(const ImportRequest& request, const ImportProgress& progress) {
  // First the whole archive is checked: a bad record anywhere refuses the import before anything
  // is written.
  ArchiveReader check = openArchive(request.archive);
  walkArchive(check, [](const ArchiveRecord&, const ArchiveName&) {});

  ImportReport report;
  Import import(request, report);
  try {
    if (!platform::ensureDirectory(request.dataDir))
      throw ArchiveError(std::string(kCannotCreateFolder) + request.dataDir);
    ArchiveReader reader = openArchive(request.archive);
    if (reader.size() != check.size()) throw ArchiveError(std::string(kArchiveDamaged));  // changed meanwhile
    walkArchive(reader, [&](const ArchiveRecord& record, const ArchiveName& name) {
      if (progress.record) progress.record(record.name, reader.position(), reader.size());
      import.take(reader, record, name);
    });
    import.finish();
  } catch (const ArchiveError& e) {
    import.undo();
    throw ArchiveError(std::string(e.what()) + '\n' + std::string(kArchiveNothingImported));
  } catch (const std::system_error& e) {
    import.undo();
    throw ArchiveError(std::string(kArchiveNothingImported) + '\n' + e.what());
  }
  return report;
}

}  // namespace plumeroc::store
