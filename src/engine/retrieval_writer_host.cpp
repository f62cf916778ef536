#include "engine/retrieval_writer_host.h"

#include "config/config_texts.h"
#include "filtering/notifications.h"
#include "filtering/filtering_texts.h"
#include "mail/message_ids.h"
#include "platform/file_io.h"
#include "store/attachment_pack.h"
#include "store/store_layout.h"
#include "text/lines.h"

namespace plumeroc::engine {

OutboxMessage receiptNotification(const WrittenMessage& message, const TransferInputs& inputs, std::time_t now) {
  // No lecture.txt yet: the text the settings window shows for it, as the read notification does.
  const std::string templateText = inputs.receiptText.empty()
                                       ? std::string(config::texts::kDefaultReceiptNotification)
                                       : text::joinLines(inputs.receiptText);
  const std::string body = filtering::notificationText(
      templateText,
      {message.stored.identifier, message.stored.subject, message.stored.sender,
       store::messageDateText(message.stored.date)},
      now);
  OutboxMessage out;
  out.from = inputs.identities.empty()
                 ? config::identityLine(inputs.settings.smtpDisplayName, inputs.settings.smtpEmail)
                 : inputs.identities.front();
  out.to = message.stored.sender;
  out.subject = filtering::receiptNotificationSubject(message.stored.identifier, message.stored.sender);
  out.date = now;
  out.threading = mail::replyThreading(message.messageId, message.references);
  const std::string type = inputs.settings.htmlNotifications ? "text/html" : "text/plain";
  out.parts = {{type, body}, {type, body}};
  return out;
}

std::string queueReceiptNotification(const WrittenMessage& message, TransferInputs& inputs) {
  const std::time_t now = inputs.now();
  const std::string outbox = store::messageFolder(inputs.dataDir, store::kOutboxFolder);
  std::string name;
  for (int attempt = 0; attempt < 64; ++attempt) {
    name = std::string(filtering::texts::kNotificationOutboxPrefix) + std::to_string(inputs.randomBelow(8000));
    if (!platform::fileExists(outbox + name + std::string(kOutboxMailExtension))) break;
  }
  const std::string mail = formatOutboxMail(receiptNotification(message, inputs, now),
                                            mimeBoundary(inputs.randomBelow(1000000000)), now);
  writeOutboxItem(inputs.dataDir, name, mail, store::kEmptyPack);
  return outbox + name + std::string(kOutboxMailExtension);
}

int RetrievalWriterHost::randomBelow(int below) {
  return below <= 1 ? 0 : static_cast<int>(inputs_.randomBelow(static_cast<unsigned>(below)));
}

RuleResult RetrievalWriterHost::askRules(const std::string& from, const std::string& subject) {
  std::optional<PresetRule> preset = std::move(preset_);
  preset_.reset();
  if (preset && preset->first == MessageWriter::RuleQuestion{from, subject}) return std::move(preset->second);
  return channel_.ask([&](TransferQuestions& q) { return q.fileByRules(from, subject); });
}

bool RetrievalWriterHost::isSpam(const WrittenMessage& message, long serverSize) {
  return channel_.ask([&](TransferQuestions& q) {
    return q.spamAtRetrieval(message.stored.sender, message.stored.subject, static_cast<std::uint64_t>(serverSize));
  });
}

void RetrievalWriterHost::stored(const WrittenMessage& message) {
  const config::Account& account = inputs_.accounts[account_];
  channel_.later(event::MessageStored{{account_, account.server, account.user}, message});
  // Messages that come one after the other do not cost the main thread a wake-up each: the
  // event goes with the next message's (its rules' question, or its own event).
  if (!moreWaiting_ || !moreWaiting_()) channel_.send();
}

void RetrievalWriterHost::queueReceiptNotification(const WrittenMessage& message) {
  channel_.report(event::OutboxItemQueued{engine::queueReceiptNotification(message, inputs_)});
}

const platform::FolderNames* RetrievalWriterHost::folderNames(const std::string& folder) {
  if (const auto it = listings_.find(folder); it != listings_.end()) return it->second.get();
  auto listing = platform::FolderListing::read(folder);  // none yet when the folder is not there
  if (!listing) return nullptr;
  return listings_.emplace(folder, std::move(listing)).first->second.get();
}

void RetrievalWriterHost::writeContainer(const std::string& path, const std::string& bytes) {
  // The journal line goes first: a container of this session never exists without it, so a
  // session cut before QUIT cannot leave a message stored twice after the next one.
  if (journal_ && !uid_.empty()) journal_->record(uid_, path);
  batch_.writeNew(path, bytes);
  const std::size_t slash = path.find_last_of('/') + 1;
  if (const auto it = listings_.find(std::string_view(path).substr(0, slash)); it != listings_.end() && it->second)
    it->second->addFile(std::string_view(path).substr(slash));
}

}  // namespace plumeroc::engine
