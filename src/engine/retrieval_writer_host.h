#pragma once
// The message writer's host during a retrieval: what the writer asks becomes a question of the
// retrieval's channel, what it stores an event; containers are written into the session's group
// commit, each one recorded first in the account's retrieval journal.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <string>

#include "engine/message_writer.h"
#include "engine/outbox_item.h"
#include "engine/retrieval_journal.h"
#include "engine/transfer_inputs.h"
#include "engine/worker_steps.h"
#include "engine/writer_host.h"
#include "platform/group_commit.h"

namespace plumeroc::engine {

// The receipt notification of a stored message (customer-service accounts): sent by the first
// sending identity (the default one without any) to the message's sender, with the receipt text's
// variables replaced, in two parts of the same type (HTML with [NOTIF] html).
OutboxMessage receiptNotification(const WrittenMessage& message, const TransferInputs& inputs, std::time_t now);

// Queues it in the outbox as "REPAUTOMATIQUE " + a number from 0 to 7999 (drawn again while
// that item exists); returns the ".mail" path. Throws std::system_error.
std::string queueReceiptNotification(const WrittenMessage& message, TransferInputs& inputs);

class RetrievalWriterHost final : public MessageWriterHost {
 public:
  RetrievalWriterHost(JobChannel& channel, TransferInputs& inputs, platform::GroupCommit& batch)
      : channel_(channel), inputs_(inputs), batch_(batch) {}

  // The account served now, its journal, and the id on the server of the message being written
  // (empty when the server gives none: the message is then not journaled).
  void setAccount(std::size_t index, RetrievalJournal* journal) {
    account_ = index;
    journal_ = journal;
  }
  void setMessageUid(std::string uid) { uid_ = std::move(uid); }
  // Whether another message is already there to be stored: then a stored message's event waits
  // to go with that message's events instead of being sent alone (empty: never).
  void setMoreWaiting(std::function<bool()> moreWaiting) { moreWaiting_ = std::move(moreWaiting); }
  // The rules' answer to the next message's question, asked beforehand together with other
  // messages' in one step; the writer gets it without a step of its own when it asks that very
  // question. Holds for the next question only.
  using PresetRule = std::pair<MessageWriter::RuleQuestion, RuleResult>;
  void presetRule(std::optional<PresetRule> preset) { preset_ = std::move(preset); }

  const config::Settings& settings() const override { return inputs_.settings; }
  const std::string& dataDirectory() const override { return inputs_.dataDir; }
  std::time_t now() override { return inputs_.now(); }
  int randomBelow(int below) override;
  RuleResult askRules(const std::string& from, const std::string& subject) override;
  bool isSpam(const WrittenMessage& message, long serverSize) override;
  void registerMessage(const WrittenMessage& message) override { stored(message); }
  void reportFiledInArchive(const WrittenMessage& message) override { stored(message); }
  void reportSpam(const WrittenMessage& message) override { stored(message); }
  void queueReceiptNotification(const WrittenMessage& message) override;
  const config::AccountList& accounts() const override { return inputs_.accounts; }
  const platform::FolderNames* folderNames(const std::string& folder) override;
  void writeContainer(const std::string& path, const std::string& bytes) override;

 private:
  // Registered, set aside as spam or filed in an archive: the message's event.
  void stored(const WrittenMessage& message);

  // Listed once per session: this session alone adds messages to the folders it stores in.
  std::map<std::string, std::unique_ptr<platform::FolderListing>, std::less<>> listings_;
  JobChannel& channel_;
  TransferInputs& inputs_;
  platform::GroupCommit& batch_;
  std::size_t account_ = 0;
  RetrievalJournal* journal_ = nullptr;
  std::string uid_;
  std::function<bool()> moreWaiting_;
  std::optional<PresetRule> preset_;
};

}  // namespace plumeroc::engine
