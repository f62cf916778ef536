#include "engine/retrieval_writer_host.h"

#include "engine/engine_texts.h"
#include "filtering/notifications.h"
#include "filtering/filtering_texts.h"
#include "mail/message_ids.h"
#include "platform/file_io.h"
#include "store/attachment_pack.h"
#include "store/store_layout.h"
#include "text/lines.h"

namespace plumeroc::engine {

OutboxMessage receiptNotification(const WrittenMessage& message, const TransferInputs& inputs, std::time_t now) {
  const std::string body = filtering::notificationText(
      text::joinLines(inputs.receiptText),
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
  return steps_.ask([&] { return host_.askRules(from, subject); });
}

bool RetrievalWriterHost::isSpam(const WrittenMessage& message, long serverSize) {
  const std::string size = std::to_string(serverSize);
  return steps_.ask([&] { return host_.isSpamAtRetrieval(message.stored.sender, message.stored.subject, size); });
}

void RetrievalWriterHost::registerMessage(const WrittenMessage& message) {
  const config::Account& account = inputs_.accounts[account_];
  const Registration registration{message, account.server, account.user};
  steps_.later([&host = host_, registration] { host.registerMessage(registration); });
  // Messages that come one after the other do not cost the main thread a wake-up each: the
  // registration goes with the next step (the rules' question for the next messages), which
  // follows at once.
  if (!moreWaiting_ || !moreWaiting_()) steps_.flush();
}

void RetrievalWriterHost::reportFiledInArchive(const WrittenMessage& message) {
  steps_.later([&host = host_, rule = message.rule.name, basePath = message.basePath] {
    host.recordFiledInArchive(rule, basePath);
  });
  if (!moreWaiting_ || !moreWaiting_()) steps_.flush();
}

void RetrievalWriterHost::reportSpam(const WrittenMessage& message) {
  const config::Account& account = inputs_.accounts[account_];
  const store::StoredMessage& m = message.stored;
  const AntispamRow row{account.server,
                        m.sender,
                        m.recipients,
                        m.subject,
                        store::messageDateText(m.date),
                        std::string(texts::kRecoverable),
                        m.identifier,
                        m.path};
  steps_([&] {
    host_.accountStatus(account_, std::string(texts::kSpamRemoved));
    host_.log(std::string(texts::kSpamRemoved));
    host_.addAntispamRow(row);
  });
}

void RetrievalWriterHost::queueReceiptNotification(const WrittenMessage& message) {
  engine::queueReceiptNotification(message, inputs_);
  steps_([&] { host_.outboxChanged(); });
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
