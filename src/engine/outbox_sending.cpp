/*
 * Sends the outbox queue on a worker thread over one SMTP connection, item by item. run connects
 * once and then calls sendItem for each queued path in order. sendItem reads and parses the item's
 * ".mail" and collects recipients from To and Cc. It then attaches the pack's files, with the HTML
 * referring to them by content id, sends the message with throttled progress, writes a sent copy
 * as a container and removes the item. unsent_ counts the items left in the outbox and is reported
 * when the job finishes. When a send fails and the connection is gone, one reconnect is tried; if
 * that fails too, the rest of the queue is counted unsent.
 */
#include "engine/outbox_sending.h"

#include <chrono>
#include <cstdio>

#include "engine/account_login.h"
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
// During transmission, a progress callback that comes less than this after the last one shown is
// dropped.
constexpr auto kProgressInterval = std::chrono::milliseconds(100);
// The size limit passed to readFile for both the ".mail" and the ".pack" of an item.
constexpr std::size_t kMaxItemBytes = std::size_t{256} << 20;

// Cuts as many characters as ".mail" has from the end, without checking them: "BOITEENVOI/A1.mail"
// gives "BOITEENVOI/A1". std::min keeps a path shorter than the extension from underflowing; such
// a path gives an empty base.
std::string baseOf(const std::string& mailPath) {
  return mailPath.substr(0, mailPath.size() - std::min(mailPath.size(), kOutboxMailExtension.size()));
}

// With no '/', find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is returned.
std::string fileNameOf(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

}  // namespace

// The modulo keeps the value under the bound, and %010u pads it with zeros: 42 gives "0000000042".
// The 16-byte buffer holds the 10 digits and the terminator.
std::string attachmentContentId(unsigned random) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%010u", random % 1410065407u);
  return digits;
}

// Only the exact form matches: with name "a.png" and id "0000000042", `<img src="a.png">` becomes
// `<img src="cid:0000000042">`, but `<img alt="" src="a.png">` is left alone. Each search resumes
// just past the inserted text, so a replacement is never scanned again.
std::string referToContentId(std::string_view html, std::string_view name, std::string_view contentId) {
  const std::string from = "<img src=\"" + std::string(name) + "\">";
  const std::string to = "<img src=\"cid:" + std::string(contentId) + "\">";
  std::string out(html);
  for (std::size_t at = out.find(from); at != std::string::npos; at = out.find(from, at + to.size()))
    out.replace(at, from.size(), to);
  // A page background chosen for the message names its attached image the same way.
  const std::string fromBackground = " background=\"" + std::string(name) + "\"";
  const std::string toBackground = " background=\"cid:" + std::string(contentId) + "\"";
  for (std::size_t at = out.find(fromBackground); at != std::string::npos;
       at = out.find(fromBackground, at + toBackground.size()))
    out.replace(at, fromBackground.size(), toBackground);
  return out;
}

// The thread starts in the body, once every member is initialised. runTransferThread receives the
// cancel signal and the finished_ flag, which are shared with stop() and finished().
OutboxSendingJob::OutboxSendingJob(platform::MainThread& main, TransferEvents& events, TransferQuestions& questions,
                                   TransferInputs inputs, std::vector<std::string> queue)
    : main_(main), events_(events), questions_(questions), inputs_(std::move(inputs)), queue_(std::move(queue)) {
  thread_ = std::jthread([this](std::stop_token token) {
    runTransferThread(main_, token, *cancel_, finished_, [this](WorkerSteps& steps) {
      JobChannel channel(steps, events_, questions_);
      run(channel);
    });
  });
}

// The stop is requested before the join so that, as with stop(), a send under way is cut short
// instead of the destructor waiting for the rest of the queue.
OutboxSendingJob::~OutboxSendingJob() {
  thread_.request_stop();
  if (thread_.joinable()) thread_.join();
}

// An empty queue reports start, NothingToSend and finish with zero unsent, and never connects.
void OutboxSendingJob::run(JobChannel& channel) {
  channel.report(event::JobStarted{Job::Sending});
  if (queue_.empty()) {
    channel.report(event::SendingProgressed{SendingStage::NothingToSend});
    channel.report(event::JobFinished{Job::Sending, 0});
    return;
  }
  net::SmtpOptions options;
  options.connection = inputs_.connection;
  // A fixed 5 s connect timeout replaces the one in the inputs. The run's cancel signal goes to
  // the connection so that a stop can interrupt network calls.
  options.connection.connectTimeoutMs = 5000;
  options.connection.cancel = cancel_;
  net::SmtpClient client(options);
  // The protocol's states go with the run's next event: no wait for each of them.
  client.setStatusHandler([&](std::string_view state) { channel.later(event::SmtpState{std::string(state)}); });
  channel.report(event::SendingProgressed{SendingStage::Connecting});
  if (connect(channel, client)) {
    channel.report(event::SendingProgressed{SendingStage::Connected});
    // Items go in queue order. sendItem returns false only when the connection was lost and could
    // not be made again; item i was already counted by sendItem, so only the items after it are
    // added. Example: with 5 items and a failure at i = 1, 3 more are added.
    for (std::size_t i = 0; i < queue_.size(); ++i)
      if (!sendItem(channel, client, i, queue_[i])) {
        unsent_ += queue_.size() - i - 1;  // the connection is gone: the others wait
        break;
      }
    // This is reached after the loop whether or not it broke off; the unsent count sent with
    // JobFinished tells the two apart.
    channel.report(event::SendingProgressed{SendingStage::AllSent});
    client.quit();
  } else {
    // No connection, so every queued item stays in the outbox.
    unsent_ = queue_.size();
  }
  channel.report(event::JobFinished{Job::Sending, unsent_});
}

bool OutboxSendingJob::connect(JobChannel& channel, net::SmtpClient& client) {
  const config::Settings& s = inputs_.settings;
  net::MailServer server;
  server.host = s.smtpServer;
  // A port outside 1..65535 falls back to the standard SMTP port: 0 or 70000 both give
  // net::kSmtpPort.
  server.port = s.smtpPort > 0 && s.smtpPort <= 65535 ? static_cast<std::uint16_t>(s.smtpPort) : net::kSmtpPort;
  server.user = s.smtpUsername;
  server.password = s.smtpPassword;
  server.secure = s.smtpSsl;
  // A sending account that signs in with OAuth2 always logs in, with its token.
  const bool authenticate = s.smtpAuthentication || !s.smtpOAuthProvider.empty();
  // logIn settles the server to use and calls the lambda to connect. If the worker was asked to
  // stop, throwIfStopped ends the run instead of a connect failure being reported.
  try {
    logIn(inputs_.tokens, s.smtpOAuthProvider, server,
          [&](const net::MailServer& where) { client.connect(where, authenticate); });
    return true;
  } catch (const std::exception& e) {
    channel.steps().throwIfStopped();
    channel.report(event::SmtpConnectFailed{e.what()});
    return false;
  }
}

bool OutboxSendingJob::sendItem(JobChannel& channel, net::SmtpClient& client, std::size_t position,
                                const std::string& mailPath) {
  using Reason = event::ItemNotSent::Reason;
  const std::string base = baseOf(mailPath);
  channel.report(event::SendingProgressed{SendingStage::ItemStarted, position});

  auto content = platform::readFile(mailPath, kMaxItemBytes);
  // The Message-ID is added before parsing. The same text is then sent as it stands when there are
  // no attachments, and it is always kept as the sent copy's header.
  if (content) *content = withMessageId(*content, inputs_.now());
  const auto loaded = content ? parseOutboxMail(*content) : std::nullopt;
  if (!loaded) {
    // Left in the outbox: a file we cannot read is still the user's message.
    ++unsent_;
    channel.report(event::ItemNotSent{Reason::Unreadable, mailPath, {}, {}});
    return true;
  }
  const std::string& subject = loaded->fields.subject;
  const std::string from = loaded->fields.fromAddress;
  std::vector<std::string> recipients = addressesOf(loaded->fields.to);
  if (const auto* cc = loaded->fields.field("Cc"))
    for (auto& address : addressesOf(*cc)) recipients.push_back(std::move(address));
  // An item with no sender or no recipient stays in the outbox and is counted unsent. The
  // connection is untouched, so the loop goes on.
  if (from.empty() || recipients.empty()) {
    ++unsent_;
    channel.report(event::ItemNotSent{Reason::Incomplete, mailPath, subject, {}});
    return true;
  }

  const std::string packPath = base + std::string(store::kPackExtension);
  // A pack that is missing or cannot be read becomes an empty string.
  const std::string pack = platform::readFile(packPath, kMaxItemBytes).value_or(std::string());
  bool whole = true;
  const auto files = packAttachments(pack, whole);
  // A damaged pack still sends the attachments that were salvaged; AttachmentsInvalid is only a
  // warning.
  if (!whole) channel.report(event::SendingProgressed{SendingStage::AttachmentsInvalid, position});
  channel.report(event::SendingProgressed{SendingStage::Extracting, position});

  std::vector<OutboxPart> parts = loaded->parts;
  // This is the body kept in the sent copy: the second text part when there are at least two,
  // otherwise the only part, otherwise the missing-body text. It is copied before the cid rewrite,
  // so the copy keeps the original image names.
  const std::string keptBody =
      parts.size() > 1 ? parts[1].text : (parts.empty() ? std::string(store::kMissingBodyText) : parts[0].text);
  std::vector<OutgoingAttachment> attachments;
  for (const auto& file : files) {
    // Each attachment gets a fresh content id, and only the first two text parts are rewritten to
    // point to it.
    OutgoingAttachment a{file.name, file.content, attachmentContentId(inputs_.randomBelow(1410065407u))};
    for (std::size_t i = 0; i < parts.size() && i < 2; ++i) parts[i].text = referToContentId(parts[i].text, a.name, a.contentId);
    attachments.push_back(std::move(a));
  }
  // Without attachments, the ".mail" is sent as written minus its final "." line. With any
  // attachment, the message is rebuilt from the header as multipart/mixed under a new random
  // boundary.
  const std::string message =
      attachments.empty() ? std::string(withoutFinalDot(*content))
                          : composeWithAttachments(loaded->header, parts, attachments,
                                                   mimeBoundary(inputs_.randomBelow(1000000000)));

  channel.report(event::SendingProgressed{SendingStage::Transmitting, position});
  const auto started = Clock::now();
  // Starting at the clock's epoch makes the first progress callback always report.
  auto lastShown = Clock::time_point{};
  const std::uint64_t size = message.size();
  net::SmtpResult result;
  try {
    result = client.send(from, recipients, message, [&](std::uint64_t sent) {
      const auto now = Clock::now();
      if (now - lastShown < kProgressInterval) return;
      lastShown = now;
      const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - started).count();
      channel.report(event::TransferProgress{Job::Sending, sent, size, static_cast<std::uint64_t>(elapsed)});
    });
  } catch (const std::exception& e) {
    // A stop ends the run here; otherwise the item stays in the outbox and is counted unsent.
    channel.steps().throwIfStopped();
    ++unsent_;
    channel.report(event::ItemNotSent{Reason::Transmission, mailPath, subject, e.what()});
    // A refusal leaves the connection usable; a lost one is made again for the next item.
    return client.connected() || connect(channel, client);
  }

  event::ItemSent sent{subject, recipients, {}, std::nullopt};
  // Sent to the others: the recipients the server refused did not get it.
  for (const auto& refusal : result.refused) sent.refused.push_back({refusal.recipient, refusal.reply});

  // The sent copy is durable before the item leaves the outbox. A copy that cannot be written
  // does not keep the item: the server has it, and it would be sent again at every tick.
  try {
    const std::string sentFolder = store::messageFolder(inputs_.dataDir, store::kSentFolder);
    store::requireFolder(sentFolder);
    store::ContainerImage image;
    image.info = store::formatInfoFile({std::to_string(inputs_.randomBelow(1000000)), "1", "11"});
    // An item without a pack stores kEmptyPack, so the container always holds a pack.
    image.pack = pack.empty() ? std::string(store::kEmptyPack) : pack;
    image.text = keptBody;
    image.header = *content;
    // The copy is named after the file name of the item's base, appended to the sent folder path.
    platform::writeFileAtomically(store::containerPath(sentFolder + fileNameOf(base)), store::encodeContainer(image));
  } catch (const std::exception& e) {
    // The failure travels in the ItemSent event rather than being thrown, and the item is still
    // removed below.
    sent.copyFailure = e.what();
  }
  // The removal comes after the copy attempt. A crash before this point leaves the whole item in
  // the outbox, where a later run sends it again.
  removeOutboxItem(mailPath);
  channel.report(std::move(sent));
  return true;
}

}  // namespace plumeroc::engine
