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
  bool stopped = false;                        // the user stopped it; what was stored before stays
};

// One message of an import done: stored (its line of the trace) or left out (its failure line).
struct ImportEvent {
  std::string_view traceLine;
  std::string_view failure;
};
// Told after each message; false stops the import there: what was stored stays, made durable.
using ImportProgress = std::function<bool(const ImportEvent& done)>;

// The folder name of an mbox or Maildir import: the typed name, else the source's own name
// (without its extension), through the filter of typed folder names ("Import" when nothing is left).
std::string mailImportFolderName(std::string_view typed, std::string_view source);

MailImportReport importMbox(engine::MessageWriterHost& host, config::UserFolderList& folders,
                            const config::AccountList& accounts, std::string_view typedFolder, std::string_view file,
                            MboxQuoting quoting, const ImportProgress& progress = {});
MailImportReport importMaildir(engine::MessageWriterHost& host, config::UserFolderList& folders,
                               const config::AccountList& accounts, std::string_view typedFolder,
                               std::string_view maildir, const ImportProgress& progress = {});

// What a file or folder dropped on the MIME import window is: a Maildir folder (it holds "cur" or
// "new"), an mbox file (its first line a "From " separator), or a message file (a name with an
// extension); nothing for anything else, which the window does not take.
enum class DroppedMail { MessageFile, Mbox, Maildir };
std::optional<DroppedMail> droppedMailKind(std::string_view path);

// The MIME import window's list, in its order, into the one typed folder: message files through
// the MIME file import ("Fichier ILLISIBLE : " + name for one that fails), mbox files (">From "
// unquoted once) and Maildir folders through theirs.
MailImportReport importDroppedMail(engine::MessageWriterHost& host, config::UserFolderList& folders,
                                   const config::AccountList& accounts, std::string_view typedFolder,
                                   const std::vector<std::string>& paths, const ImportProgress& progress = {});

// The store: the folders listed by folders.dbx (found without regard to case), each one the user
// accepts (askFolder; empty: every folder) read message by message into "ImportationOutlook"; the
// user folder "Mail importé de Outlook Express" is added at the end.
using AskFolder = std::function<bool(const std::string& question, const DbxFolder& folder)>;
MailImportReport importDbxStore(engine::MessageWriterHost& host, config::UserFolderList& folders,
                                const config::AccountList& accounts, std::string_view storeFolder,
                                const AskFolder& askFolder, const ImportProgress& progress = {});

// Where a prefix's user keeps the store: "Store Root" of the program's key, else of the default
// identity's key, expanded and found on disk.
std::optional<std::string> dbxStoreFolder(const WinePrefix& prefix);

}  // namespace plumeroc::importers
