// Loading a message into the reading window, its attachment steps and its clean-up.
#include "reading/reading_session.h"

#include <algorithm>
#include <exception>

#include "platform/file_io.h"
#include "reading/attachment_icons.h"
#include "reading/display_copy.h"
#include "reading/password_rule.h"
#include "reading/read_notification.h"
#include "reading/reading_texts.h"
#include "reading/secured_files.h"
#include "store/component_files.h"
#include "store/container.h"
#include "text/case.h"

namespace plumeroc::reading {
namespace {

// Built by position: sender, date text, recipients, subject.
MessageFields fieldsOf(const store::ParsedHeader& header) {
  return {header.from, header.dateText(), header.to, header.subject};
}

// Whether B lies in that folder of the data directory (or below it).
bool inStoreFolder(std::string_view basePath, std::string_view dataDir, std::string_view folder) {
  // A data directory "/d/" and folder "F" give "/d/F/", which also matches B in any subfolder of
  // F.
  const std::string prefix = std::string(dataDir) + std::string(folder) + "/";
  return text::startsWithIgnoreCase(basePath, prefix);
}

}  // namespace

ReadingSession::ReadingSession(ReadingServices& services, ReadingView& view, std::string basePath, Mode mode,
                               bool replyOnLoad)
    : services_(services), view_(view), basePath_(std::move(basePath)), mode_(mode), replyOnLoad_(replyOnLoad) {}

// The thread, whose steps capture this, is ended before any other member is destroyed.
ReadingSession::~ReadingSession() { thread_.reset(); }

std::string ReadingSession::dataDir() const { return services_.app.config().files().dataDir; }

// A clock given in the services replaces the system time.
std::time_t ReadingSession::now() const { return services_.clock ? services_.clock() : std::time(nullptr); }

bool ReadingSession::openStored() {
  // Marked loaded so that a failure below leaves no status waiting; extraction clears it again.
  loaded_ = true;
  // The header block gives the password, then the fields.
  std::optional<store::ParsedHeader> header;
  if (const auto path = store::findComponentFile(basePath_, store::kHeaderExtension))
    if (const auto text = platform::readFile(*path)) header = store::parseHeaderBlock(*text);
  if (!header) {
    // Closing without a word would leave the user wondering: say it and advise the repair.
    view_.inform(texts::kCaptionError, texts::kLoadFailed, app::MessageIcon::Error);
    return false;
  }
  config::Configuration& config = services_.app.config().configuration();
  // The view serves as both the password prompt and the UI for the rejection; basePath_ is passed
  // where the prompt takes its login. A refusal returns false with no further message.
  if (!protectedMessageMayBeRead(config, services_.app.config().files(), view_, view_, basePath_, header->password))
    return false;
  try {
    // The notification is queued before the display copy is written; an exception from either,
    // such as a full outbox, fails the whole opening.
    sendReadNotification(*header);
    if (!loadStored()) throw std::runtime_error("display copy");
    fields_ = fieldsOf(*header);
    senderAddress_ = header->fromAddress;
    view_.showFields(fields_);
    view_.showBody();
  } catch (const std::exception&) {
    loaded_ = true;
    view_.inform(texts::kCaptionError, texts::kLoadFailed, app::MessageIcon::Error);
    return false;
  }
  return true;
}

bool ReadingSession::loadStored() {
  const std::string data = dataDir();
  const bool archived = inStoreFolder(basePath_, data, store::kArchiveFolder);
  const bool favourite = inStoreFolder(basePath_, data, store::kFavoritesFolder);
  // The first flag is off only for archived messages, the second for archived messages and
  // favourites.
  view_.setStoreCommands(!archived, !archived && !favourite);
  view_.setStatus(texts::kOpening);
  // The view shows a copy; a body that cannot be copied shows empty.
  const std::string display = basePath_ + std::string(store::kDisplayExtension);
  std::string body;
  // A missing or unreadable text component, or one over kMaxImageSize, leaves the body empty, and
  // the empty copy is still written.
  if (const auto text = store::findComponentFile(basePath_, store::kTextExtension))
    if (auto content = platform::readFile(*text, store::kMaxImageSize)) body = std::move(*content);
  try {
    platform::writeFileAtomically(display, body);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

void ReadingSession::sendReadNotification(const store::ParsedHeader& header) {
  if (!services_.outbox) return;  // nowhere to queue it: it waits for a later opening
  app::Application& app = services_.app;
  if (!wantsReadNotification(app.config().configuration(), app.storedMail().catalog(), basePath_)) return;
  std::string identifier;
  // Only the first 4096 bytes of the info file are read; without it the identifier stays empty.
  if (const auto info = store::findComponentFile(basePath_, store::kInfoExtension))
    if (const auto content = platform::readFileHead(*info, 4096))
      identifier = store::parseInfoFile(*content).identifier;
  const OutgoingMessage message = readNotificationMessage(app.config().configuration(), header, identifier, now());
  const store::RandomSource random = services_.random ? services_.random : store::systemRandomSource();
  const auto name = notificationBaseName(dataDir(), random);
  // The exception reaches openStored, which reports the load failure.
  if (!name) throw std::runtime_error("outbox full");
  // Queued first: a notification whose writing failed is tried again at the next opening.
  services_.outbox->queue(dataDir(), *name, message);
  // Marked Sent only after queue returned, so a throwing queue leaves the state Pending for the
  // next opening.
  app.storedMail().catalog().setNotification(store::containerPath(basePath_), store::NotificationState::Sent);
  app.presentation().reloadOutbox();
}

bool ReadingSession::openOutboxItem() {
  loaded_ = true;
  view_.setStoreCommands(false, false);
  view_.setStatus(texts::kOpening);
  const std::string mailPath = basePath_ + std::string(store::kHeaderExtension);
  const auto text = platform::readFile(mailPath, store::kMaxImageSize);
  // The header is parsed only when the file was read.
  const auto header = text ? store::parseHeaderBlock(*text) : std::nullopt;
  std::optional<std::vector<std::string>> parts;
  if (header && services_.outbox) parts = services_.outbox->textParts(*text);
  // Without an outbox service the parts are not needed, but a missing header still fails.
  if (!header || (services_.outbox && !parts)) {
    view_.inform(texts::kCaptionError, texts::kOutboxLoadFailed, app::MessageIcon::Error);
    return false;
  }
  fields_ = fieldsOf(*header);
  senderAddress_ = header->fromAddress;
  view_.showFields(fields_);
  // The second part is the HTML one. The item's own ".html" belongs to it and stays untouched.
  outboxDocument_ = std::string();
  // A single part is shown alone; with two or more the second is used.
  if (parts && !parts->empty()) outboxDocument_ = parts->size() > 1 ? (*parts)[1] : parts->front();
  view_.showBody();
  return true;
}

void ReadingSession::startAttachmentExtraction() {
  // Cleared so store actions wait until the extraction steps report done.
  loaded_ = false;
  AttachmentThread::Steps steps{
      [this] { onExtractionStart(); }, [this] { onExtractionFailed(); },
      [this](Extraction e) { onExtracted(std::move(e)); }, [this] { onExtractionDone(); },
      [this] { onExtractionFinal(); }};
  // Steps run through the main thread's handle; replacing thread_ ends any earlier thread.
  thread_ = std::make_unique<AttachmentThread>(services_.app.mainThread(), basePath_, mode_ == Mode::Stored, std::move(steps));
}

void ReadingSession::onExtractionStart() {
  loaded_ = false;
  view_.setStatus(texts::kExtractionStart);
}

void ReadingSession::onExtractionFailed() {
  // A failure still marks the load done, so the store actions become usable.
  onExtractionDone();
  const std::string pack = basePath_ + std::string(store::kPackExtension);
  try {
    // The found pack file is rebuilt, else B plus the pack extension; a failure is ignored and the
    // warning shows anyway.
    rebuildPackFile(store::findComponentFile(basePath_, store::kPackExtension).value_or(pack));
    services_.app.log().logAndShow(std::string(texts::kPackRepaired) + pack);
  } catch (const std::exception&) {
  }
  view_.inform(texts::kCaptionAttention, texts::kPackCorrupt, app::MessageIcon::Error);
  attachments_.clear();
  view_.showAttachments();
}

void ReadingSession::onExtracted(Extraction extraction) {
  for (const auto& name : extraction.refusedNames)
    services_.app.log().logOnly(std::string(texts::kAttachmentNameRefused) + name);
  // The rows are replaced only when attachments were found; an empty result keeps the earlier
  // rows.
  if (!extraction.attachments.empty()) attachments_.clear();
  for (const auto& a : extraction.attachments) {
    // `attachFile`
    attachments_.push_back({a.name, attachmentCaption(a.name, a.size), attachmentIconIndex(a.path), a.path});
    // With several secured texts, the last one listed is the one offered.
    if (isSecuredTextName(a.name)) securedTextPath_ = a.path;
  }
  view_.showAttachments();
  view_.refreshBody();
}

void ReadingSession::onExtractionDone() {
  loaded_ = true;
  view_.setStatus(texts::kFullyLoaded);
}

void ReadingSession::onExtractionFinal() {
  // Asked once, after every extraction step, and only when a secured text was found.
  if (!securedTextPath_.empty() && services_.secured &&
      view_.ask(texts::kSecuredTextCaption, texts::kSecuredTextFound, app::MessageIcon::Information,
                app::MessageButtons::YesNo) == app::Answer::Yes)
    services_.secured->readSecuredText(securedTextPath_);
  if (!attachments_.empty()) view_.enlargeAttachmentBand();
}

void ReadingSession::bodyDisplayed() {
  // Runs once per session, so replyOnLoad opens one reply however often the body is displayed.
  if (bodyDisplayed_) return;
  bodyDisplayed_ = true;
  if (replyOnLoad_) reply(false);
}

std::optional<std::string> ReadingSession::displayDocument() const {
  // The outbox document is held in memory; a stored message's display copy is read from disk on
  // each call.
  if (mode_ == Mode::Outbox) return outboxDocument_;
  return platform::readFile(basePath_ + std::string(store::kDisplayExtension), store::kMaxImageSize);
}

std::optional<std::string> ReadingSession::attachmentFile(std::string_view name) const {
  for (const auto& a : attachments_)
    if (a.name == name) return a.path;
  return std::nullopt;
}

void ReadingSession::close() {
  // closed_ makes a second close do nothing.
  if (closed_) return;
  closed_ = true;
  thread_.reset();
  bool clean = true;
  if (mode_ == Mode::Stored) clean = platform::removeFile(basePath_ + std::string(store::kDisplayExtension));
  const std::string folder = attachmentFolder(basePath_);
  platform::removeTree(folder);
  // clean holds only when the display copy was removed and the attachment folder is gone.
  clean = clean && !platform::directoryExists(folder);
  // Component files are removed only for stored messages; an outbox item's files stay.
  if (mode_ == Mode::Stored) store::removeComponentFiles(basePath_);
  if (!clean) view_.inform(texts::kCaptionAttention, texts::kCleanupFailed, app::MessageIcon::Error);
  auto& open = services_.app.windows().reading;
  // Unregistering the window lets a later opening of B create a new one.
  open.erase(std::remove_if(open.begin(), open.end(), [&](const auto& entry) { return entry.first == basePath_; }),
             open.end());
}

}  // namespace plumeroc::reading
