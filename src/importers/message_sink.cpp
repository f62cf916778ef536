/*
 * Stores raw messages in one folder of the data directory and makes them durable in batches.
 * MessageSink wraps the caller's host in a BatchHost, which passes every query through unchanged
 * but turns each container write into an entry of a GroupCommit batch and keeps cached folder
 * listings. store() splits a message into lines for a MessageWriter built on that host. It commits
 * when the batch reaches kBatchMessages entries or kBatchBytes. The destructor commits as well,
 * but drops any error.
 */
#include "importers/message_sink.h"

#include <map>
#include <stdexcept>

#include "engine/message_writer.h"
#include "importers/importers_texts.h"
#include "platform/group_commit.h"
#include "store/store_layout.h"

namespace plumeroc::importers {

// The caller's host for everything but the writing: containers go into the batch, and the folder
// is listed once and kept up to date, so that new names cost no system call.
class MessageSink::BatchHost final : public engine::MessageWriterHost {
 public:
  explicit BatchHost(engine::MessageWriterHost& host) : host_(host) {}

  const config::Settings& settings() const override { return host_.settings(); }
  const std::string& dataDirectory() const override { return host_.dataDirectory(); }
  std::time_t now() override { return host_.now(); }
  int randomBelow(int below) override { return host_.randomBelow(below); }
  engine::RuleResult askRules(const std::string& from, const std::string& subject) override {
    return host_.askRules(from, subject);
  }
  bool isSpam(const engine::WrittenMessage& message, long size) override { return host_.isSpam(message, size); }
  void registerMessage(const engine::WrittenMessage& message) override { host_.registerMessage(message); }
  void reportSpam(const engine::WrittenMessage& message) override { host_.reportSpam(message); }
  void queueReceiptNotification(const engine::WrittenMessage& message) override {
    host_.queueReceiptNotification(message);
  }
  const config::AccountList& accounts() const override { return host_.accounts(); }
  void reportFiledInArchive(const engine::WrittenMessage& message) override { host_.reportFiledInArchive(message); }

  // Each folder is read from disk once and then served from the cache. A folder that cannot be
  // listed is not cached, so the next call reads it again.
  const platform::FolderNames* folderNames(const std::string& folder) override {
    if (const auto it = listings_.find(folder); it != listings_.end()) return it->second.get();
    auto listing = platform::FolderListing::read(folder);
    if (!listing) return nullptr;
    return listings_.emplace(folder, std::move(listing)).first->second.get();
  }
  void writeContainer(const std::string& path, const std::string& bytes) override {
    batch.writeNew(path, bytes);
    pendingBytes += bytes.size();
    // The name after the last '/' is added to the cached listing of its directory (the key keeps
    // the trailing slash), so later names chosen in that folder take it into account without
    // rereading the disk. With no '/', npos + 1 wraps to 0.
    const std::size_t slash = path.find_last_of('/') + 1;
    if (const auto it = listings_.find(path.substr(0, slash)); it != listings_.end())
      it->second->addFile(std::string_view(path).substr(slash));
  }

  platform::GroupCommit batch;
  std::size_t pendingBytes = 0;

 private:
  engine::MessageWriterHost& host_;
  std::map<std::string, std::unique_ptr<platform::FolderListing>> listings_;
};

MessageSink::MessageSink(engine::MessageWriterHost& host, std::string folder)
    : host_(std::make_unique<BatchHost>(host)), folder_(std::move(folder)) {
  const std::string path = host.dataDirectory() + folder_;
  store::requireFolder(path);
  // The folder may be new: its own entry is flushed with the first batch.
  host_->batch.add(path);
}

MessageSink::~MessageSink() {
  try {
    // An exception leaving a destructor would call std::terminate, so it is dropped here. A caller
    // who needs the error calls commit() before destruction.
    commit();
  } catch (const std::exception&) {
  }
}

engine::WrittenMessage MessageSink::store(std::string_view raw) {
  // An empty message is refused before a writer exists, so nothing of it reaches the batch.
  if (raw.empty()) throw std::runtime_error(std::string(texts::kMessageEmpty));
  engine::MessageWriter writer(*host_, {}, std::to_string(host_->randomBelow(1000000)), static_cast<long>(raw.size()),
                               engine::WriterOptions::importInto(folder_));
  // Lines end with CR LF, a lone LF or a lone CR, as text::splitLines reads them; no copies.
  std::size_t pos = 0;
  // Example: "a\r\nb\rc" gives the lines "a", "b" and "c". A final line end adds no empty last
  // line because the loop stops when pos reaches the end, but "a\n\n" does give "a" and "".
  while (pos < raw.size()) {
    const std::size_t end = raw.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) {
      writer.addLine(raw.substr(pos));
      break;
    }
    writer.addLine(raw.substr(pos, end - pos));
    pos = end + 1;
    if (raw[end] == '\r' && pos < raw.size() && raw[pos] == '\n') ++pos;
  }
  auto written = writer.finish();
  // The limits are checked after finish(), so a batch can go one message past them.
  if (host_->batch.pending() >= kBatchMessages || host_->pendingBytes >= kBatchBytes) commit();
  return written;
}

void MessageSink::commit() {
  host_->batch.commit();
  // When commit throws, this reset is skipped and the byte count is kept, so a later store() tries
  // the flush again.
  host_->pendingBytes = 0;
}

}  // namespace plumeroc::importers
