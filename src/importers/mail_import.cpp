/*
 * Imports mail from an mbox file, a Maildir folder, dropped paths or the other program's dbx store
 * into one user folder, gathering stored messages, trace lines and failure lines in a
 * MailImportReport. Each importer names the folder, checks its source, then hands messages one by
 * one to an Import. The Import stores each through a MessageSink, tells the progress callback, and
 * commits in finish(). A disk error (std::system_error) interrupts the import and a false from the
 * progress callback stops it; either one ends every loop.
 */
#include "importers/mail_import.h"

#include <stdexcept>
#include <system_error>

#include "importers/importers_texts.h"
#include "importers/maildir_reader.h"
#include "importers/message_sink.h"
#include "importers/mime_import.h"
#include "platform/file_io.h"

namespace plumeroc::importers {
namespace {

std::string fileFailure(std::string_view path, std::string_view why) {
  return std::string(texts::kUnreadableFile) + std::string(path) + std::string(texts::kBecause) + std::string(why);
}

std::string messageFailure(std::string_view path, std::size_t number, std::string_view why) {
  return std::string(texts::kUnreadableMessage) + std::string(path) + std::string(texts::kMessageNumber) +
         std::to_string(number) + std::string(texts::kBecause) + std::string(why);
}

// Stores messages into the report's folder; a message the writer refuses is a failure line, a
// write or flush the disk refuses stops the import (what follows would fail the same way).
class Import {
 public:
  // The sink writes into report.folder, so the name must be set before an Import is made. The
  // report and the progress callback are held by reference and must outlive the Import.
  Import(engine::MessageWriterHost& host, MailImportReport& report, const ImportProgress& progress)
      : report_(report), sink_(host, report.folder), progress_(progress) {}

  // There are two ways out: interrupted after a disk error, and stopped when the progress callback
  // returned false. store does nothing once either is set.
  bool running() const { return !report_.interrupted && !report_.stopped; }

  void store(std::string_view raw, const std::function<std::string(std::string_view why)>& failure) {
    if (!running()) return;
    // On success the stored subject becomes a trace line, told with no failure. A system_error
    // interrupts the import; any other exception becomes a line from the caller's failure
    // function. Either way the last failure line is told.
    try {
      report_.stored.push_back(sink_.store(raw));
      report_.trace.push_back(std::string(texts::kExtracting) + report_.stored.back().stored.subject);
      told({report_.trace.back(), {}});
      return;
    } catch (const std::system_error& e) {
      stop(e);
    } catch (const std::exception& e) {
      report_.failures.push_back(failure(e.what()));
    }
    told({{}, report_.failures.back()});
  }
  // A message left out before it reached the writer.
  void leftOut(std::string failure) {
    report_.failures.push_back(std::move(failure));
    told({{}, report_.failures.back()});
  }

  // What was stored before a stop is made durable too.
  void finish() {
    // An interrupted import commits nothing more, but a stopped one still commits. A commit the
    // disk refuses interrupts the import and adds the error as a failure line.
    if (report_.interrupted) return;
    try {
      sink_.commit();
    } catch (const std::system_error& e) {
      stop(e);
    }
  }

 private:
  void stop(const std::system_error& e) {
    report_.interrupted = true;
    report_.failures.push_back(std::string(texts::kInterrupted) + e.what());
  }

  void told(const ImportEvent& event) {
    if (progress_ && !progress_(event)) report_.stopped = true;
  }

  MailImportReport& report_;
  MessageSink sink_;
  const ImportProgress& progress_;
};

// The user folder of an mbox or Maildir import, once the source is known to be readable.
void addFolder(MailImportReport& report, config::UserFolderList& folders, const config::AccountList& accounts) {
  // folderAdded is the negation of what addUserFolder returns. The folder pairs the kMimeImportTab
  // caption plus the name with the name itself.
  report.folderAdded = !config::addUserFolder(
      folders, accounts, {std::string(texts::kMimeImportTab) + report.folder, report.folder});
}

}  // namespace

std::string mailImportFolderName(std::string_view typed, std::string_view source) {
  // A typed name wins. Otherwise the source's last path part is used, without trailing '/' and
  // extension: "/home/u/inbox.mbox/" gives "inbox", while a leading dot is kept, so ".mail" stays
  // ".mail".
  if (!typed.empty()) return mimeImportFolderName(typed);
  while (!source.empty() && source.back() == '/') source.remove_suffix(1);
  std::string_view name = source.substr(source.find_last_of('/') + 1);
  if (const std::size_t dot = name.rfind('.'); dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
  return mimeImportFolderName(name);
}

MailImportReport importMbox(engine::MessageWriterHost& host, config::UserFolderList& folders,
                            const config::AccountList& accounts, std::string_view typedFolder, std::string_view file,
                            MboxQuoting quoting, const ImportProgress& progress) {
  MailImportReport report;
  report.folder = mailImportFolderName(typedFolder, file);
  // An mbox that will not open is reported as missing or as not openable, by whether the path
  // exists, and no user folder is added.
  const auto source = FileSource::open(file);
  if (!source) {
    report.failures.push_back(
        fileFailure(file, platform::fileExists(file) ? texts::kFileCannotOpen : texts::kFileMissing));
    return report;
  }
  addFolder(report, folders, accounts);
  Import import(host, report, progress);
  MboxReader reader(*source, quoting);
  while (import.running()) {
    const auto message = reader.next();
    if (!message) break;
    const auto failure = [&](std::string_view why) { return messageFailure(file, message->number, why); };
    if (!message->problem.empty())
      import.leftOut(failure(message->problem));
    else
      import.store(message->text, failure);
  }
  // A problem of the file as a whole, kept by the reader, is reported once, after the messages it
  // gave.
  if (!reader.problem().empty()) report.failures.push_back(fileFailure(file, reader.problem()));
  import.finish();
  return report;
}

MailImportReport importMaildir(engine::MessageWriterHost& host, config::UserFolderList& folders,
                               const config::AccountList& accounts, std::string_view typedFolder,
                               std::string_view maildir, const ImportProgress& progress) {
  MailImportReport report;
  report.folder = mailImportFolderName(typedFolder, maildir);
  const auto listing = listMaildir(maildir);
  if (!listing.problem.empty()) {
    report.failures.push_back(fileFailure(maildir, listing.problem));
    return report;
  }
  addFolder(report, folders, accounts);
  Import import(host, report, progress);
  for (const auto& file : listing.files) {
    if (!import.running()) break;
    const auto failure = [&](std::string_view why) { return fileFailure(file, why); };
    const auto content = platform::readFile(file, MboxReader::kMaxMessage);
    // readFile gave nothing, and fileExists picks the reason: kMessageTooLarge for a file that is
    // there, kFileMissing for one that is gone.
    if (!content)
      import.leftOut(failure(platform::fileExists(file) ? texts::kMessageTooLarge : texts::kFileMissing));
    else
      import.store(*content, failure);
  }
  import.finish();
  return report;
}

std::optional<DroppedMail> droppedMailKind(std::string_view path) {
  // A folder is a Maildir only with a cur or new subfolder; any other folder is no mail.
  if (platform::directoryExists(path)) {
    if (platform::directoryExists(platform::joinPath(path, "cur")) ||
        platform::directoryExists(platform::joinPath(path, "new")))
      return DroppedMail::Maildir;
    return std::nullopt;
  }
  if (!platform::fileExists(path)) return std::nullopt;
  // A message file that cannot be read is still listed: the import says why it was left out.
  if (const auto file = FileSource::open(path); file)
    if (std::string first; file->read(0, 5, first) && first == "From ") return DroppedMail::Mbox;
  const std::string_view name = path.substr(path.find_last_of('/') + 1);
  if (name.find('.') != std::string_view::npos) return DroppedMail::MessageFile;
  return std::nullopt;
}

MailImportReport importDroppedMail(engine::MessageWriterHost& host, config::UserFolderList& folders,
                                   const config::AccountList& accounts, std::string_view typedFolder,
                                   const std::vector<std::string>& paths, const ImportProgress& progress) {
  // Every source into the one folder: an empty name is the message files' default, not the
  // source's own name.
  const std::string typed(typedFolder.empty() ? texts::kDefaultImportFolder : typedFolder);
  MailImportReport report;
  report.folder = mailImportFolderName(typed, {});
  // Moves one part's report into the merged one. interrupted and stopped are copied, not or-ed,
  // which loses nothing because the loop ends as soon as either is set.
  const auto take = [&](MailImportReport part) {
    report.folderAdded = report.folderAdded || part.folderAdded;
    for (auto& message : part.stored) report.stored.push_back(std::move(message));
    for (auto& line : part.trace) report.trace.push_back(std::move(line));
    for (auto& failure : part.failures) report.failures.push_back(std::move(failure));
    report.interrupted = part.interrupted;
    report.stopped = part.stopped;
  };
  for (const auto& path : paths) {
    if (report.interrupted || report.stopped) break;
    // A path of no known kind still goes to importMimeFiles as a message file.
    switch (droppedMailKind(path).value_or(DroppedMail::MessageFile)) {
      case DroppedMail::Maildir:
        take(importMaildir(host, folders, accounts, typed, path, progress));
        break;
      case DroppedMail::Mbox:
        take(importMbox(host, folders, accounts, typed, path, MboxQuoting::Mboxo, progress));
        break;
      case DroppedMail::MessageFile: {
        // importMimeFiles takes no progress callback, so one event is told after the whole file,
        // with its last trace and failure lines; a false answer stops the remaining paths.
        auto part = importMimeFiles(host, folders, accounts, typed, {path});
        MailImportReport one;
        one.folderAdded = part.folderAdded;
        for (auto& message : part.stored) {
          one.trace.push_back(std::string(texts::kExtracting) + message.stored.subject);
          one.stored.push_back(std::move(message));
        }
        one.failures = std::move(part.failures);
        const ImportEvent done{one.trace.empty() ? std::string_view() : one.trace.back(),
                               one.failures.empty() ? std::string_view() : one.failures.back()};
        one.stopped = progress && !progress(done);
        take(std::move(one));
        break;
      }
    }
  }
  return report;
}

MailImportReport importDbxStore(engine::MessageWriterHost& host, config::UserFolderList& folders,
                                const config::AccountList& accounts, std::string_view storeFolder,
                                const AskFolder& askFolder, const ImportProgress& progress) {
  MailImportReport report;
  report.folder = std::string(texts::kOutlookImportFolder);
  const auto folderList = findIgnoringCase(storeFolder, "folders.dbx");
  const auto listFile = folderList ? FileSource::open(*folderList) : nullptr;
  if (!listFile) {
    report.failures.push_back(fileFailure(storeFolder, texts::kDbxNoFolderList));
    return report;
  }
  const auto listing = listDbxFolders(*listFile);
  for (const auto& problem : listing.problems) report.failures.push_back(fileFailure(*folderList, problem));

  {
    Import import(host, report, progress);
    for (const auto& folder : listing.records) {
      if (!import.running()) break;
      if (folder.fileName.empty()) continue;  // a folder of folders: no message of its own
      // Without an ask callback every folder with a message file is read; with one, a false answer
      // skips that folder.
      if (askFolder && !askFolder(std::string(texts::kAskFolder) + folder.name, folder)) continue;
      const auto path = findIgnoringCase(storeFolder, folder.fileName);
      const auto file = path ? FileSource::open(*path) : nullptr;
      if (!file) {
        report.failures.push_back(fileFailure(platform::joinPath(storeFolder, folder.fileName), texts::kFileMissing));
        continue;
      }
      const auto messages = listDbxMessages(*file);
      for (const auto& problem : messages.problems) report.failures.push_back(fileFailure(*path, problem));
      // There is one budget per message file, starting at its size and shared by all its messages.
      // Chains that together would read more than the file holds are refused.
      std::uint64_t budget = file->size();
      // Numbers count records in listing order from 1, including messages left out.
      std::size_t number = 0;
      for (const auto& message : messages.records) {
        if (!import.running()) break;
        ++number;
        const auto failure = [&](std::string_view why) { return messageFailure(*path, number, why); };
        auto text = readDbxMessage(*file, message.firstBlock, budget);
        if (!text.problem.empty())
          import.leftOut(failure(text.problem));
        else
          import.store(text.bytes, failure);
      }
    }
    import.finish();
  }
  report.folderAdded = !config::addUserFolder(
      folders, accounts, {std::string(texts::kOutlookImportTab), std::string(texts::kOutlookImportFolder)});
  return report;
}

// The store folder comes from Store Root under the Outlook Express key, or else from the default
// identity's 5.0 key. An empty value counts as none, and the Windows path found is mapped onto the
// prefix's disk.
std::optional<std::string> dbxStoreFolder(const WinePrefix& prefix) {
  const Registry& registry = prefix.registry();
  const std::string user(Registry::kCurrentUser);
  auto root = registry.value(user + "\\Software\\Microsoft\\Outlook Express", "Store Root");
  if (!root || root->empty()) {
    const auto id = registry.value(user + "\\Identities", "Default User ID");
    if (id)
      root =
          registry.value(user + "\\Identities\\" + *id + "\\Software\\Microsoft\\Outlook Express\\5.0", "Store Root");
  }
  if (!root || root->empty()) return std::nullopt;
  return prefix.hostPath(*root);
}

}  // namespace plumeroc::importers
