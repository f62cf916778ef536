#pragma once
// Raw messages into one folder of the data directory through the message writer, the road every
// message into the store takes (import-eml's too). The containers are written unnamed and made
// durable together, one flush per batch instead of one per message: an import of thousands of
// messages costs a few flushes. Nothing is durable before commit() (or a batch's end) returns.
#include <memory>
#include <string>
#include <string_view>

#include "engine/writer_host.h"

namespace plumeroc::importers {

class MessageSink {
 public:
  // A batch is flushed once it holds this many messages or bytes.
  static constexpr std::size_t kBatchMessages = 1000;
  static constexpr std::size_t kBatchBytes = std::size_t{64} << 20;

  // folder: relative to the host's data directory; created when missing.
  MessageSink(engine::MessageWriterHost& host, std::string folder);
  // Commits what is pending (errors are lost here: call commit()).
  ~MessageSink();
  MessageSink(const MessageSink&) = delete;
  MessageSink& operator=(const MessageSink&) = delete;

  // Stores one raw message (its lines end with CR LF, LF or CR). Throws std::runtime_error with
  // the writer's reason when the message cannot be stored (nothing of it is left then), and
  // std::system_error when a batch cannot be flushed.
  engine::WrittenMessage store(std::string_view raw);
  // Makes every container stored so far durable. Throws std::system_error.
  void commit();

 private:
  class BatchHost;
  std::unique_ptr<BatchHost> host_;
  std::string folder_;
};

}  // namespace plumeroc::importers
