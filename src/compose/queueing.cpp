/*
 * Queues the compose window's message into the outbox. queueComposed normalises and checks the
 * recipients, sender and subject, then adds the sender's signature. It builds a plain text part
 * plus either a second plain part or an HTML part, packs the attachments, picks a free item name
 * for the current second and writes the item through writeQueuedItem. writeQueuedItem removes any
 * partial item before rethrowing, and each failure is reported through the UI callbacks with a
 * result that has no item name.
 */
#include "compose/queueing.h"

#include <exception>

#include "compose/compose_html.h"
#include "compose/compose_texts.h"
#include "compose/queued_item.h"
#include "compose/recipients.h"
#include "engine/outbox_item.h"
#include "platform/date_text.h"
#include "platform/file_io.h"
#include "store/attachment_pack.h"
#include "store/component_files.h"
#include "store/container_summary.h"
#include "text/case.h"
#include "text/name_filters.h"

namespace plumeroc::compose {
namespace {

constexpr unsigned kItemNumbers = 1000;

// "dir/sub/a.png" gives "a.png", and a path without a slash is returned whole.
std::string fileNameOf(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

bool nameTaken(std::string_view folder, std::string_view name) {
  const std::string base = std::string(folder) + std::string(name);
  // A name counts as taken when any of the three files exists, so a leftover half item or display
  // file is never overwritten.
  for (const std::string_view extension : {engine::kOutboxMailExtension, store::kPackExtension, store::kDisplayExtension})
    if (platform::fileExists(base + std::string(extension))) return true;
  return false;
}

// The attachments' contents, or nothing when one of them cannot be read whole.
std::optional<std::string> packOf(const std::vector<std::string>& paths) {
  // Stops at the first attachment readFile cannot return within kMaxAttachmentBytes, so no partial
  // pack is built.
  std::vector<store::Attachment> attachments;
  attachments.reserve(paths.size());
  for (const auto& path : paths) {
    auto content = platform::readFile(path, kMaxAttachmentBytes);
    if (!content) return std::nullopt;
    attachments.push_back({fileNameOf(path), std::move(*content)});
  }
  return store::buildPack(attachments);
}

// The header of the answered message: its ".mail" while a reading window has it unpacked, else
// the one in its container (the window may have closed since the reply was opened).
std::optional<store::ParsedHeader> answeredHeader(std::string_view basePath) {
  // An empty base means the message is not a reply.
  if (basePath.empty()) return std::nullopt;
  if (auto header = store::readHeaderFile(basePath)) return header;
  if (auto summary = store::readContainerSummary(store::containerPath(basePath))) return std::move(summary->header);
  return std::nullopt;
}

}  // namespace

void writeQueuedItem(const engine::OutboxMessage& message, std::string_view dataDir, std::string_view itemName,
                     std::string_view pack, const std::string* html, unsigned boundaryNumber, std::time_t now,
                     platform::GroupCommit* batch) {
  try {
    const std::string mail = engine::formatOutboxMail(message, engine::mimeBoundary(boundaryNumber), now);
    engine::writeOutboxItem(dataDir, itemName, mail, pack, html, batch);
  } catch (const std::exception&) {
    // Cleanup goes through the item's ".mail" path under the outbox folder.
    engine::removeOutboxItem(store::messageFolder(dataDir, store::kOutboxFolder) + std::string(itemName) +
                             std::string(engine::kOutboxMailExtension));
    // The exception is rethrown so the caller can report the failure.
    throw;
  }
}

// Maps the five list choices to priorities in reverse: choice 0 gives 5 and choice 4 gives 1;
// anything else, such as -1, gives 3.
int priorityOf(int choice) { return choice >= 0 && choice <= 4 ? 5 - choice : 3; }

// Duplicates are judged by file name alone: "b/x.png" after "a/x.png" is refused and false is
// returned.
bool addAttachment(std::vector<std::string>& attachments, std::string_view path) {
  const std::string name = fileNameOf(path);
  for (const auto& existing : attachments)
    if (fileNameOf(existing) == name) return false;
  attachments.emplace_back(path);
  return true;
}

std::string outboxItemName(std::string_view outboxFolder, std::time_t now, const store::RandomSource& random) {
  const std::string stem = text::fileNameFilter(platform::dateText(now));
  for (unsigned attempt = 0; attempt < 32; ++attempt) {
    // The modulo keeps the number under 1000 even when the source returns its bound or more.
    std::string name = stem + std::to_string(random(kItemNumbers) % kItemNumbers);
    if (!nameTaken(outboxFolder, name)) return name;
  }
  // A crowded second: the first free number, else one past them (never another item's files).
  for (unsigned n = 0; n < kItemNumbers; ++n)
    if (!nameTaken(outboxFolder, stem + std::to_string(n))) return stem + std::to_string(n);
  // Past 999 the scan has no upper limit and stops at the first name for which none of the three
  // files exists.
  for (unsigned n = kItemNumbers;; ++n)
    if (!nameTaken(outboxFolder, stem + std::to_string(n))) return stem + std::to_string(n);
}

QueueResult queueComposed(ComposedMessage& message, const QueueServices& services) {
  app::UiCallbacks& ui = services.ui;
  const std::time_t now = services.now != 0 ? services.now : std::time(nullptr);
  const store::RandomSource random = services.random ? services.random : store::systemRandomSource();

  // The recipients are normalised before the check, and the normalised text is written back into
  // the message.
  message.to = normaliseRecipients(message.to, services.contacts);
  if (text::trim(message.to).empty() || message.to.find('@') == std::string::npos) {
    ui.inform(texts::kNoRecipientCaption, texts::kNoRecipient, app::MessageIcon::Error);
    return {};
  }
  if (text::trim(message.from).empty() || message.from.find('@') == std::string::npos) {
    ui.inform(texts::kNoSenderCaption, texts::kNoSender, app::MessageIcon::Error);
    return {};
  }
  // Only a wholly empty subject triggers the question; a subject of blanks passes unchanged.
  if (message.subject.empty()) {
    if (ui.ask(texts::kNoSubjectCaption, texts::kNoSubjectQuestion, app::MessageIcon::Warning,
               app::MessageButtons::YesNo) != app::Answer::Yes)
      return {};
    message.subject = texts::kUntitled;
  }

  const std::string identity(text::trim(message.from));
  const SignatureUse signature = signatureFor(services.config, identity);
  // The signature's attachment is added even when its text is inactive; addAttachment ignores it
  // when a file of that name is already attached.
  if (signature.entry && !signature.entry->attachment.empty()) addAttachment(message.attachments, signature.entry->attachment);
  const std::string signatureText = signature.entry && signature.entry->active ? signature.entry->html : std::string();

  // The callbacks run only after every check has passed and any missing subject has been accepted.
  if (services.accepted) services.accepted();
  if (services.log) services.log(std::string(texts::kQueueing));

  const auto variables = variablesFor(message.answeredBase, now);
  const auto withVariables = [&](const std::string& s) { return variables ? replaceVariables(s, *variables) : s; };
  engine::OutboxMessage outgoing;
  outgoing.from = headerMailboxList(message.from);
  outgoing.to = headerMailboxList(message.to);
  outgoing.cc = headerMailboxList(message.cc);
  outgoing.subject = message.subject;
  outgoing.date = now;
  outgoing.priority = priorityOf(message.priorityChoice);
  if (const auto answered = answeredHeader(message.answeredBase)) outgoing.threading = store::replyThreadingOf(*answered);
  // The first part always carries the visual text with the answered message's variables replaced.
  outgoing.parts.push_back({"text/plain", crLfLines(withVariables(message.visualText))});

  std::string html;
  if (message.plain) {
    // In plain mode the second part repeats the visual text without variable replacement, and html
    // stays empty.
    outgoing.parts.push_back({"text/plain", crLfLines(message.visualText)});
  } else {
    const bool source = message.sourceVisible;
    html = source ? message.sourceText : message.visualHtml;
    if (!signatureText.empty()) {
      // The separator is doubled only when the HTML comes from the source editor and the signature
      // is not marked forOthers.
      const std::string_view separator = source && !signature.forOthers ? "<br> <br>" : "<br> ";
      // The visual editor writes its tags in lower case, so its closing body tag is looked for
      // without regard to case too.
      html = insertSignature(html, separator, signatureText, true);
    }
    html = finishHtml(referToAttachedImages(html, message.attachments), message.backgroundImage,
                      message.backgroundColour, variables);
    outgoing.parts.push_back({"text/html", crLfLines(html)});
  }

  const std::string folder = store::messageFolder(services.dataDir, store::kOutboxFolder);
  // The pack is made before anything is written: an attachment that vanished leaves no item.
  const auto pack = packOf(message.attachments);
  // A pack that cannot be built fails the queueing before any name is chosen or any file is
  // written.
  if (!pack) {
    ui.inform(texts::kCaptionError, texts::kPackFailed, app::MessageIcon::Error);
    return {QueueOutcome::Failed, {}, {}};
  }
  QueueResult result{QueueOutcome::Queued, outboxItemName(folder, now, random), {}};
  // mailPath is returned to the caller; on a write failure the result is replaced by one without
  // it.
  result.mailPath = folder + result.itemName + std::string(engine::kOutboxMailExtension);
  try {
    // html is passed even when empty in plain mode, and the boundary number comes from the same
    // random source as the name.
    writeQueuedItem(outgoing, services.dataDir, result.itemName, *pack, &html, random(1000000000u), now);
  } catch (const std::exception&) {
    ui.inform(texts::kCaptionError, texts::kWriteFailed, app::MessageIcon::Error);
    return {QueueOutcome::Failed, {}, {}};
  }
  return result;
}

}  // namespace plumeroc::compose
