#pragma once
// What the message writer needs from the rest of the program, in one small interface: the
// retrieval runs it with a host that reaches the application core on the main thread; tests and
// the importers give their own.
#include <ctime>
#include <string>

#include "config/accounts.h"
#include "config/settings.h"
#include "platform/file_io.h"
#include "store/stored_message.h"

namespace plumeroc::engine {

// Where the filter rules send a message.
struct RuleResult {
  enum class Kind { None, ArchiveFolder, Folder };
  Kind kind = Kind::None;
  std::string target;  // folder name
  std::string name;    // the rule's own name, for the report of what the rules moved
};

// What the writer leaves for its caller.
struct WrittenMessage {
  // The stored message: its container path (in the spam folder
  // after relegation), its account's folder name as origin (or the origin word of the writer's
  // options), unread, no notification sent yet. Its identifier may come from an "[ID=" tag of the
  // subject.
  store::StoredMessage stored;
  std::string basePath;  // B: the container was first written as B + ".pvlx"
  std::string folder;    // the folder of the data directory it is in ("SPAM" after relegation)
  RuleResult rule;
  bool relegatedToSpam = false;
  std::time_t storedAt = 0;  // when its container was written
  std::string messageId;     // the message's own identifier "<...>", if it has one
  std::string references;    // the identifiers of its References, blank-separated
};

class MessageWriterHost {
 public:
  virtual ~MessageWriterHost() = default;

  virtual const config::Settings& settings() const = 0;
  // The data directory, with its trailing '/'.
  virtual const std::string& dataDirectory() const = 0;
  virtual std::time_t now() = 0;
  // A random number from 0 to below - 1.
  virtual int randomBelow(int below) = 0;

  // The filter rules' answer for a message (they record what they moved for their report).
  virtual RuleResult askRules(const std::string& from, const std::string& subject) = 0;
  // The two anti-spam tests: true when the sender is not trusted and the message matches a
  // blocked list.
  virtual bool isSpam(const WrittenMessage& message, long serverSize) = 0;
  // The message is stored in its folder: for the message catalogue.
  virtual void registerMessage(const WrittenMessage& message) = 0;
  // The message was set aside in the spam folder instead.
  virtual void reportSpam(const WrittenMessage& message) = 0;
  // Queue the receipt notification of a customer-service account's message.
  virtual void queueReceiptNotification(const WrittenMessage& message) = 0;
  // The accounts, to find a customer-service account by server and user.
  virtual const config::AccountList& accounts() const = 0;
  // The files of the folder a new message is named in, when the host keeps them (a session that
  // stores many messages there; a folder it lists is there already); nothing: the writer makes
  // sure of the folder and asks the file system.
  virtual const platform::FolderNames* folderNames(const std::string& folder) {
    (void)folder;
    return nullptr;
  }
  // A message an archive rule filed: it is not registered (the catalogue leaves the archive
  // out), but the rules' report of the run names it.
  virtual void reportFiledInArchive(const WrittenMessage& message) { (void)message; }
  // Writes a new container (or its copy in the spam folder). Durable when this returns, unless
  // the host batches the flush (the retrieval flushes a session's containers before QUIT).
  virtual void writeContainer(const std::string& path, const std::string& bytes) {
    platform::writeFileAtomically(path, bytes);
  }
};

}  // namespace plumeroc::engine
