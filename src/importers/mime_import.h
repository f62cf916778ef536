#pragma once
// Importing raw message files (".eml" and the like) into a user folder through the message
// writer: the window "Importation mail au format MIME" and plumeroc-cli import-eml share it.
#include <string>
#include <string_view>
#include <vector>

#include "config/accounts.h"
#include "config/user_folders.h"
#include "engine/writer_host.h"

namespace plumeroc::importers {

struct MimeImportResult {
  std::string folder;                  // the directory the messages went into
  bool folderAdded = false;            // a new user folder was appended to the list
  std::vector<engine::WrittenMessage> stored;  // in file order
  std::vector<std::string> failures;   // "Fichier ILLISIBLE : " + file + " -> " + why, one per file that failed
};

// The import folder's directory name: the typed name (at most 200 characters, "Import" when
// empty) through the user-name filter.
std::string mimeImportFolderName(std::string_view typed);

// Adds the user folder "Mail importé MIME " + name unless its directory is taken (the messages then
// go into the existing directory), then stores each file through the writer's import variant.
// A file that cannot be read or stored is reported and the import goes on.
MimeImportResult importMimeFiles(engine::MessageWriterHost& host, config::UserFolderList& folders,
                                 const config::AccountList& accounts, std::string_view typedFolder,
                                 const std::vector<std::string>& files);

}  // namespace plumeroc::importers
