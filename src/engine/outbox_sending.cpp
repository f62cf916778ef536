#include "engine/outbox_sending.h"

#include <chrono>
#include <cstdio>

#include "engine/engine_texts.h"
#include "engine/outbox_item.h"
#include "net/net_error.h"
#include "net/smtp_client.h"
#include "platform/file_io.h"
#include "store/component_files.h"
#include "store/container.h"
#include "store/store_layout.h"

namespace plumeroc::engine {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kProgressInterval = std::chrono::milliseconds(100);
constexpr std::size_t kMaxItemBytes = std::size_t{256} << 20;

std::string text(std::string_view t) { return std::string(t); }

std::string baseOf(const std::string& mailPath) {
  return mailPath.substr(0, mailPath.size() - std::min(mailPath.size(), kOutboxMailExtension.size()));
}

std::string fileNameOf(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

}  // namespace

std::string attachmentContentId(unsigned random) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%010u", random % 1410065407u);
  return digits;
}

std::string referToContentId(std::string_view html, std::string_view name, std::string_view contentId) {
  const std::string from = "<img src=\"" + std::string(name) + "\">";
  const std::string to = "<img src=\"cid:" + std::string(contentId) + "\">";
  std::string out(html);
  for (std::size_t at = out.find(from); at != std::string::npos; at = out.find(from, at + to.size()))
    out.replace(at, from.size(), to);
  // A page background chosen in the compose window names its attached image the same way.
  const std::string fromBackground = " background=\"" + std::string(name) + "\"";
  const std::string toBackground = " background=\"cid:" + std::string(contentId) + "\"";
  for (std::size_t at = out.find(fromBackground); at != std::string::npos;
       at = out.find(fromBackground, at + toBackground.size()))
    out.replace(at, fromBackground.size(), toBackground);
  return out;
}

THSEND::THSEND(platform::MainThread& main, SendingHost& host, TransferInputs inputs, std::vector<std::string> queue)
    : main_(main), host_(host), inputs_(std::move(inputs)), queue_(std::move(queue)) {
  thread_ = std::jthread([this](std::stop_token token) {
    runTransferThread(main_, token, *cancel_, finished_, [this](WorkerSteps& steps) { run(steps); });
  });
}

THSEND::~THSEND() {
  thread_.request_stop();
  if (thread_.joinable()) thread_.join();
}

void THSEND::run(WorkerSteps& steps) {
  if (queue_.empty()) {
    steps([&] { host_.status(text(texts::kNothingToSend)); });
    return endStep(steps);
  }
  net::SmtpOptions options;
  options.connection = inputs_.connection;
  options.connection.connectTimeoutMs = 5000;
  options.connection.cancel = cancel_;
  net::SmtpClient client(options);
  client.setStatusHandler([&](std::string_view state) {
    const std::string shown(state);
    steps([&] { host_.sendingState(shown); });
  });
  steps([&] { host_.status(text(texts::kConnectingSmtp)); });
  if (connect(steps, client)) {
    steps([&] { host_.status(text(texts::kConnected)); });
    for (std::size_t i = 0; i < queue_.size(); ++i)
      if (!sendItem(steps, client, i, queue_[i])) {
        unsent_ += queue_.size() - i - 1;  // the connection is gone: the others wait
        break;
      }
    steps([&] { host_.status(text(texts::kSendingEnd)); });
    steps([&] { host_.progress(10, 10); });
    client.quit();
  } else {
    unsent_ = queue_.size();
  }
  endStep(steps);
}

bool THSEND::connect(WorkerSteps& steps, net::SmtpClient& client) {
  const config::Settings& s = inputs_.settings;
  net::MailServer server;
  server.host = s.smtpServer;
  server.port = s.smtpPort > 0 && s.smtpPort <= 65535 ? static_cast<std::uint16_t>(s.smtpPort) : net::kSmtpPort;
  server.user = s.smtpUsername;
  server.password = s.smtpPassword;
  server.secure = s.smtpSsl;
  try {
    client.connect(server, s.smtpAuthentication);
    return true;
  } catch (const std::exception& e) {
    steps.throwIfStopped();
    const std::string error = text(texts::kCannotConnectSmtp) + e.what();
    failures_.push_back(error);
    steps([&] { host_.log(error); });
    steps([&] { host_.status(text(texts::kConnectionImpossible) + text(texts::kSeeLog)); });
    return false;
  }
}

bool THSEND::sendItem(WorkerSteps& steps, net::SmtpClient& client, std::size_t position, const std::string& mailPath) {
  const std::string base = baseOf(mailPath);
  steps([&] { host_.status(text(texts::kMessageNumber) + std::to_string(position + 1)); });

  auto content = platform::readFile(mailPath, kMaxItemBytes);
  if (content) *content = withMessageId(*content, inputs_.now());
  const auto loaded = content ? parseOutboxMail(*content) : std::nullopt;
  if (!loaded) {
    // Left in the outbox: a file we cannot read is still the user's message.
    ++unsent_;
    failures_.push_back(text(texts::kNotSent) + text(texts::kUnreadableFile) + mailPath);
    steps([&] { host_.log(text(texts::kUnreadableFile) + mailPath); });
    steps([&] { host_.status(text(texts::kCannotLoadMail) + text(texts::kSeeLog)); });
    return true;
  }
  const std::string from = loaded->fields.fromAddress;
  std::vector<std::string> recipients = addressesOf(loaded->fields.to);
  if (const auto* cc = loaded->fields.field("Cc"))
    for (auto& address : addressesOf(*cc)) recipients.push_back(std::move(address));
  if (from.empty() || recipients.empty()) {
    ++unsent_;
    failures_.push_back(text(texts::kNotSent) + loaded->fields.subject + " -> " + text(texts::kIncomplete));
    steps([&] { host_.status(text(texts::kIncomplete)); });
    return true;
  }

  const std::string packPath = base + std::string(store::kPackExtension);
  const std::string pack = platform::readFile(packPath, kMaxItemBytes).value_or(std::string());
  bool whole = true;
  const auto files = packAttachments(pack, whole);
  if (!whole) steps([&] { host_.status(text(texts::kBadAttachments) + text(texts::kSeeLog)); });
  steps([&] { host_.status(text(texts::kExtracting)); });

  std::vector<OutboxPart> parts = loaded->parts;
  const std::string keptBody =
      parts.size() > 1 ? parts[1].text : (parts.empty() ? std::string(store::kMissingBodyText) : parts[0].text);
  std::vector<OutgoingAttachment> attachments;
  for (const auto& file : files) {
    OutgoingAttachment a{file.name, file.content, attachmentContentId(inputs_.randomBelow(1410065407u))};
    for (std::size_t i = 0; i < parts.size() && i < 2; ++i) parts[i].text = referToContentId(parts[i].text, a.name, a.contentId);
    attachments.push_back(std::move(a));
  }
  const std::string message =
      attachments.empty() ? std::string(withoutFinalDot(*content))
                          : composeWithAttachments(loaded->header, parts, attachments,
                                                   mimeBoundary(inputs_.randomBelow(1000000000)));

  steps([&] { host_.status(text(texts::kToSmtpServer)); });
  steps([&] { host_.status(text(texts::kSending)); });
  const auto started = Clock::now();
  auto lastShown = Clock::time_point{};
  const std::uint64_t size = message.size();
  net::SmtpResult result;
  try {
    result = client.send(from, recipients, message, [&](std::uint64_t sent) {
      const auto now = Clock::now();
      if (now - lastShown < kProgressInterval) return;
      lastShown = now;
      const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - started).count();
      const auto progress = transferProgress(sent, size, static_cast<std::uint64_t>(elapsed));
      steps([&] { host_.sendingProgress(progress); });
    });
  } catch (const std::exception& e) {
    steps.throwIfStopped();
    const std::string error = e.what();
    ++unsent_;
    failures_.push_back(text(texts::kNotSent) + loaded->fields.subject + " -> " + error);
    steps([&] { host_.log(text(texts::kTransmissionError) + error); });
    steps([&] { host_.status(text(texts::kFourDots) + text(texts::kConnectionImpossible) + text(texts::kSeeLog)); });
    // A refusal leaves the connection usable; a lost one is made again for the next item.
    return client.connected() || connect(steps, client);
  }

  std::string recipientsText;
  for (const auto& r : recipients) recipientsText += (recipientsText.empty() ? "" : ", ") + r;
  steps([&] { host_.whitelistRecipients(recipientsText); });
  steps([&] { host_.log(text(texts::kSentStart) + loaded->fields.subject + text(texts::kSentEnd)); });
  // Sent to the others: the recipients the server refused did not get it.
  for (const auto& refusal : result.refused) {
    std::string line = text(texts::kRecipientRefused) + loaded->fields.subject + " : " + refusal.recipient + " -> " +
                       refusal.reply;
    steps([&] { host_.logOnly(line); });
    failures_.push_back(std::move(line));
  }

  // The sent copy is durable before the item leaves the outbox. A copy that cannot be written
  // does not keep the item: the server has it, and it would be sent again at every tick.
  try {
    const std::string sentFolder = store::messageFolder(inputs_.dataDir, store::kSentFolder);
    if (!platform::ensureDirectory(sentFolder)) throw std::runtime_error(text(texts::kCannotCreate) + sentFolder);
    store::ContainerImage image;
    image.info = store::formatInfoFile({std::to_string(inputs_.randomBelow(1000000)), "1", "11"});
    image.pack = pack.empty() ? std::string(store::kEmptyPack) : pack;
    image.text = keptBody;
    image.header = *content;
    platform::writeFileAtomically(store::containerPath(sentFolder + fileNameOf(base)), store::encodeContainer(image));
  } catch (const std::exception& e) {
    const std::string error = e.what();
    failures_.push_back(text(texts::kSentCopyFailed) + loaded->fields.subject + " -> " + error);
    steps([&] { host_.log(text(texts::kCannotWrite) + error); });
  }
  removeOutboxItem(mailPath);
  steps([&] { host_.status(text(texts::kSent)); });
  return true;
}

void THSEND::endStep(WorkerSteps& steps) {
  const std::string end = unsent_ > 0 ? text(texts::kSendingThreadFailed) + std::to_string(unsent_) +
                                            text(texts::kNotSentCount)
                          : failures_.empty() ? text(texts::kSendingThreadEnd)
                                              : text(texts::kSendingThreadErrors);
  steps([&] {
    host_.trayIcon(TrayIcon::Idle);
    host_.enableCheckTimer();
    host_.clearSending();
    host_.log(end);
    host_.outboxChanged();
    host_.setRunning(Operation::Send, false);
  });
  steps([&] { host_.saveAntispamLists(); });
  if (!failures_.empty()) steps([&] { host_.reportFailures(failures_); });
}

}  // namespace plumeroc::engine
