/*
 * Imports whole message files into one user folder. The folder name is the typed text, or the
 * default import name when that is empty, passed through the user-name filter. The user folder is
 * added before any file is read. Each file is read whole, split into lines and fed to a
 * MessageWriter in import mode. Any exception for a file becomes one failure line, and the loop
 * goes on with the next file.
 */
#include "importers/mime_import.h"

#include <exception>

#include "engine/message_writer.h"
#include "importers/importers_texts.h"
#include "platform/file_io.h"
#include "text/lines.h"
#include "text/name_filters.h"

namespace plumeroc::importers {
namespace {

// A raw message larger than this is not a message a mail server would have delivered.
constexpr std::size_t kMaxMessageFile = std::size_t{512} << 20;

}  // namespace

std::string mimeImportFolderName(std::string_view typed) {
  // The cut counts bytes and comes before the empty test, so only empty input gets the default
  // name.
  typed = typed.substr(0, 200);
  return text::userNameFilter(typed.empty() ? std::string_view(texts::kDefaultImportFolder) : typed);
}

MimeImportResult importMimeFiles(engine::MessageWriterHost& host, config::UserFolderList& folders,
                                 const config::AccountList& accounts, std::string_view typedFolder,
                                 const std::vector<std::string>& files) {
  MimeImportResult result;
  result.folder = mimeImportFolderName(typedFolder);
  result.folderAdded =
      !config::addUserFolder(folders, accounts, {std::string(texts::kMimeImportTab) + result.folder, result.folder});

  for (const auto& file : files) {
    try {
      const auto content = platform::readFile(file, kMaxMessageFile);
      // When reading fails, fileExists only decides which of the two reasons is reported.
      if (!content)
        throw std::runtime_error(std::string(platform::fileExists(file) ? texts::kFileUnreadable : texts::kFileMissing));
      const auto lines = text::splitLines(*content);
      // A file that splits into no lines is refused before a writer is made.
      if (lines.empty()) throw std::runtime_error(std::string(texts::kFileEmpty));
      engine::MessageWriter writer(host, {}, std::to_string(host.randomBelow(1000000)), static_cast<long>(content->size()),
                                   engine::WriterOptions::importInto(result.folder));
      for (const auto& line : lines) writer.addLine(line);
      result.stored.push_back(writer.finish());
    } catch (const std::exception& e) {
      result.failures.push_back(std::string(texts::kUnreadableFile) + file + std::string(texts::kBecause) + e.what());
    }
  }
  return result;
}

}  // namespace plumeroc::importers
