#pragma once
// Mail from elsewhere into a user folder, through the message writer: an mbox file, a Maildir
// folder, or the other program's whole message store. Nothing already stored is touched: the
// messages are new containers in the folder, which is added to the user folders unless its
// directory is taken (the messages then join the existing directory). A file or message that
// cannot be read or stored is reported and the import goes on with the next.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/accounts.h"
#include "config/user_folders.h"
#include "engine/writer_host.h"
#include "importers/dbx_store.h"
#include "importers/mbox_reader.h"
#include "importers/wine_prefix.h"

namespace plumeroc::importers {

struct MailImportReport {
  std::string folder;                          // the directory the messages went into
  bool folderAdded = false;                    // a new user folder was appended to the list
  std::vector<engine::WrittenMessage> stored;  // in source order
  std::vector<std::string> failures;           // one line per file or message left out
  std::vector<std::string> trace;              // "Extraction de : " + subject, one per stored message
  bool interrupted = false;                    // the disk refused a write or a flush: the import stopped
};

// The folder name of an mbox or Maildir import: the typed name, else the source's own name
// (without its extension), through the filter of typed folder names ("Import" when nothing is left).
std::string mailImportFolderName(std::string_view typed, std::string_view source);

MailImportReport importMbox(engine::MessageWriterHost& host, config::UserFolderList& folders,
                            const config::AccountList& accounts, std::string_view typedFolder, std::string_view file,
                            MboxQuoting quoting);
MailImportReport importMaildir(engine::MessageWriterHost& host, config::UserFolderList& folders,
                               const config::AccountList& accounts, std::string_view typedFolder,
                               std::string_view maildir);

// The store: the folders listed by folders.dbx (found without regard to case), each one the user
// accepts (askFolder; empty: every folder) read message by message into "ImportationOutlook"; the
// user folder "Mail importé de Outlook Express" is added at the end.
using AskFolder = std::function<bool(const std::string& question, const DbxFolder& folder)>;
MailImportReport importDbxStore(engine::MessageWriterHost& host, config::UserFolderList& folders,
                                const config::AccountList& accounts, std::string_view storeFolder,
                                const AskFolder& askFolder);

// Where a prefix's user keeps the store: "Store Root" of the program's key, else of the default
// identity's key, expanded and found on disk.
std::optional<std::string> dbxStoreFolder(const WinePrefix& prefix);

}  // namespace plumeroc::importers
