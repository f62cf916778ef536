// The reading window's commands: reply and forward, the store actions, saving, the browser's
// commands, the sender and subject lists, and the attachments.
#include <exception>

#include "app/message_list_commands.h"
#include "contacts/contact_file.h"
#include "filtering/antispam_lists.h"
#include "mail/text_codecs.h"
#include "platform/file_io.h"
#include "reading/attachment_icons.h"
#include "reading/display_copy.h"
#include "app/message_rows.h"
#include "reading/reading_session.h"
#include "reading/reading_texts.h"
#include "reading/secured_files.h"
#include "store/component_files.h"
#include "text/case.h"

namespace plumeroc::reading {
namespace {


// Copies a file over whatever holds the target name (the save dialog asked before replacing).
bool copyReplacing(std::string_view from, std::string_view to) {
  // Reads the whole source first; a missing or unreadable source returns false before the target
  // is touched.
  const auto content = platform::readFile(from);
  if (!content) return false;
  try {
    platform::writeFileAtomically(to, *content);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

}  // namespace

// Builds the quoted block that opens a reply: the heading, then sender, recipients, subject and
// date lines each ended by CRLF, then the body.
std::string replyDocument(const MessageFields& fields, std::string_view bodyHtml) {
  // The fields are message text, not markup: an address in angle brackets must stay visible.
  std::string out(texts::kReplyHeading);
  out += "\r\n";
  out += std::string(texts::kReplySender) + mail::escapeHtml(fields.sender) + "\r\n";
  out += std::string(texts::kReplyRecipients) + mail::escapeHtml(fields.recipients) + "\r\n";
  out += std::string(texts::kReplySubject) + mail::escapeHtml(fields.subject) + "\r\n";
  // The date line has its own closing text after the escaped value.
  out += std::string(texts::kReplyDate) + mail::escapeHtml(fields.date) + std::string(texts::kReplyDateEnd) + "\r\n";
  // The body is appended unescaped, being the HTML fetched from the view.
  out += bodyHtml;
  return out;
}

// The body arrives through the view's callback, so compose only gets the reply once the HTML is
// fetched; without a compose service the reply is dropped there.
void ReadingSession::reply(bool toAll) {
  if (!canReply()) return;
  view_.fetchBody(BodyForm::Html, [this, toAll](std::string body) {
    if (services_.compose) services_.compose->reply(basePath_, replyDocument(fields_, body), toAll);
  });
}

void ReadingSession::forward() {
  // Only the base path is handed over; compose works from the stored files.
  if (canReply()) services_.compose->forward(basePath_);
}

void ReadingSession::newMessage() {
  if (services_.compose) services_.compose->newMessage();
}

// Store actions need a loaded stored message: an outbox item is refused silently, and a load still
// running only shows the wait status.
bool ReadingSession::mayChangeStore() {
  if (loaded_ && mode_ == Mode::Stored) return true;
  if (!loaded_) view_.setStatus(texts::kWaitForLoading);
  return false;
}

void ReadingSession::archive() {
  if (!mayChangeStore()) return;
  if (view_.ask(texts::kCaptionAttentionDots, texts::kAskArchive, app::MessageIcon::Warning,
                app::MessageButtons::YesNo) != app::Answer::Yes)
    return;
  const std::string container = store::containerPath(basePath_);
  const std::string folder = store::messageFolder(dataDir(), store::kArchiveFolder);
  const std::string target = folder + std::string(fileNameOf(container));
  bool copied = false;
  try {
    // An archived message of the same name is never replaced.
    copied = platform::ensureDirectory(folder) && platform::copyFileNoReplace(container, target);
  } catch (const std::exception&) {
  }
  // The target is checked again, so a copy that reported success without leaving the file still
  // counts as failed.
  if (!copied || !platform::fileExists(target)) {
    view_.inform(texts::kCaptionError, texts::kArchiveFailed, app::MessageIcon::Error);
    return;
  }
  view_.setStatus(texts::kArchiveDone);
  // The container goes only after the copy is confirmed, then the message's rows leave the lists
  // and the window closes.
  platform::removeFile(container);
  app::removeMessageRows(services_.app, container);
  view_.closeWindow();
}

void ReadingSession::addToFavourites() {
  if (!mayChangeStore()) return;
  // A message already under the favourites folder is refused before any question; the test is a
  // case-insensitive prefix of B.
  if (text::startsWithIgnoreCase(basePath_, store::messageFolder(dataDir(), store::kFavoritesFolder))) {
    view_.inform(texts::kCaptionFavourites, texts::kAlreadyFavourite, app::MessageIcon::Error);
    return;
  }
  if (view_.ask(texts::kCaptionFavouritesAsk, texts::kAskFavourites, app::MessageIcon::Warning,
                app::MessageButtons::YesNo) != app::Answer::Yes)
    return;
  const std::string container = store::containerPath(basePath_);
  const std::string folder = store::messageFolder(dataDir(), store::kFavoritesFolder);
  const std::string target = folder + std::string(fileNameOf(container));
  bool copied = false;
  try {
    copied = platform::fileExists(container) && platform::ensureDirectory(folder) &&
             platform::copyFileNoReplace(container, target);
  } catch (const std::exception&) {
  }
  if (!copied) {
    view_.inform(texts::kCaptionError, texts::kFavouritesFailed, app::MessageIcon::Error);
    return;
  }
  platform::removeFile(container);
  // The old container path finds the rows; the new one is where the path index and the database
  // point afterwards.
  app::moveMessageRowsToFavourites(services_.app, container, target);
  view_.closeWindow();
}

void ReadingSession::deleteMessage() {
  if (!mayChangeStore()) return;
  if (view_.ask(texts::kCaptionAttentionDots, texts::kAskDelete, app::MessageIcon::Warning,
                app::MessageButtons::YesNo) != app::Answer::Yes)
    return;
  const std::string container = store::containerPath(basePath_);
  // Deleting needs the header component to exist and the container removal to succeed; on either
  // failure rows and window stay.
  if (!store::findComponentFile(basePath_, store::kHeaderExtension) || !platform::removeFile(container)) {
    view_.inform(texts::kCaptionError, texts::kDeleteFailed, app::MessageIcon::Error);
    return;
  }
  app::removeMessageRows(services_.app, container);
  view_.closeWindow();
}

bool ReadingSession::saveMail(std::string_view chosen) {
  std::string target(chosen);
  // The container extension is added only when missing, in any case, so "copy" gets it appended
  // and a name already ending with it keeps its name.
  if (!text::endsWithIgnoreCase(target, store::kContainerExtension)) target += store::kContainerExtension;
  if (!copyReplacing(store::containerPath(basePath_), target)) {
    view_.inform(texts::kCaptionError, texts::kSaveFailed, app::MessageIcon::Error);
    return false;
  }
  view_.inform(texts::kCaptionConfirmation, texts::kMailSaved, app::MessageIcon::Information);
  return true;
}

void ReadingSession::saveText(std::string_view chosen, BodyForm form) {
  std::string target(chosen);
  // Text saves end in ".txt", HTML saves in ".html", each added only when missing.
  const std::string_view extension = form == BodyForm::Text ? ".txt" : ".html";
  if (!text::endsWithIgnoreCase(target, extension)) target += extension;
  // target is a string captured by value, because chosen may not outlive this call while the body
  // is fetched.
  view_.fetchBody(form, [this, target, form](std::string body) {
    view_.setStatus(form == BodyForm::Text ? texts::kSaveTextStatus : texts::kSaveHtmlStatus);
    try {
      platform::removeFile(target);
      platform::writeFileAtomically(target, body);
    } catch (const std::exception&) {
      view_.inform(texts::kCaptionError, texts::kSaveFailed, app::MessageIcon::Error);
    }
  });
}

void ReadingSession::print() {
  if (!view_.printBody()) {
    view_.inform(texts::kCaptionError, texts::kPrintFailed, app::MessageIcon::Error);
    return;
  }
  // The print status shows only once printBody reported success.
  view_.setStatus(texts::kPrintStatus);
}

void ReadingSession::copy() {
  if (!view_.copySelection()) {
    view_.inform(texts::kCaptionError, texts::kCopyFailed, app::MessageIcon::Error);
    return;
  }
  view_.setStatus(texts::kCopyStatus);
}

void ReadingSession::find() {
  view_.findInBody();
  view_.setStatus(texts::kFindStatus);
}

void ReadingSession::addSenderToContacts() {
  app::Application& app = services_.app;
  try {
    const std::string address = store::addressOf(fields_.sender);
    std::string name = app::senderDisplayName(fields_.sender);
    // When senderDisplayName gives nothing, the address also serves as the name.
    if (name.empty()) name = address;
    // The new contact goes into the fixed contact group with its other four fields empty.
    app.userData().contacts().append({name, address, std::string(texts::kContactGroup), "", "", "", ""});
    // Listeners hear of the change before the save; if the save throws, the entry stays appended
    // in memory and the failure is shown.
    app.userData().contactsChanged();
    app.userData().saveContacts(app.config().files(), app.log());
    view_.inform(texts::kCaptionInformation, texts::kContactAdded, app::MessageIcon::Information);
  } catch (const std::exception&) {
    view_.inform(texts::kCaptionError, texts::kAddFailed, app::MessageIcon::Error);
  }
}

void ReadingSession::blockSender() {
  // The address parsed when the message was loaded is preferred; the From field's address is used
  // only when that is empty.
  block(texts::kAskBlockAddress, &filtering::AntispamLists::blockedSenders,
        senderAddress_.empty() ? store::addressOf(fields_.sender) : senderAddress_, texts::kAddressBlocked);
}

void ReadingSession::blockSubject() {
  block(texts::kAskBlockTitle, &filtering::AntispamLists::blockedTitles, fields_.subject, texts::kTitleBlocked);
}

// Shared by both block commands: list is a member pointer choosing which AntispamLists list gets
// the entry, and only a Yes answer adds it.
void ReadingSession::block(std::string_view question, text::MatchList filtering::AntispamLists::*list,
                           const std::string& entry, std::string_view done) {
  if (view_.ask(texts::kCaptionAttentionDots, question, app::MessageIcon::Warning, app::MessageButtons::YesNo) !=
      app::Answer::Yes)
    return;
  app::Application& app = services_.app;
  try {
    (app.userData().antispam().*list).append(entry);
    app.userData().saveAntispam(app.config().files(), app.log());
    view_.inform(texts::kCaptionInformation, done, app::MessageIcon::Information);
  } catch (const std::exception&) {
    view_.inform(texts::kCaptionError, texts::kAddFailed, app::MessageIcon::Error);
  }
}

// Gives the caller the path to open, or nothing for an out-of-range row or a refused warning.
std::optional<std::string> ReadingSession::attachmentToOpen(std::size_t row) {
  if (row >= attachments_.size()) return std::nullopt;
  const AttachmentRow& a = attachments_[row];
  // Programs and scripts; on this system shell scripts and desktop launchers run as well.
  const std::string extension = text::toUpperCp1252(fileExtension(a.name));
  for (std::string_view risky : {".EXE", ".COM", ".BAT", ".VBS", ".SH", ".DESKTOP"})
    if (extension == risky) {
      if (view_.ask(texts::kCaptionAttentionDots, texts::kVirusQuestion, app::MessageIcon::Warning,
                    app::MessageButtons::YesNo) != app::Answer::Yes)
        return std::nullopt;
      // One match is enough; the question is asked at most once.
      break;
    }
  view_.setStatus(std::string(texts::kOpeningAttachment) + a.name);
  return a.path;
}

bool ReadingSession::saveAttachmentAs(std::size_t row, std::string_view chosen) {
  if (row >= attachments_.size()) return false;
  const AttachmentRow& a = attachments_[row];
  std::string target(chosen);
  // A chosen name without extension takes the attachment's: "report" for "a.pdf" becomes
  // "report.pdf".
  if (fileExtension(target).empty()) target += fileExtension(a.name);
  if (!copyReplacing(a.path, target)) {
    view_.inform(texts::kCaptionError, texts::kSaveFailed, app::MessageIcon::Error);
    return false;
  }
  return true;
}

void ReadingSession::readSecuredAttachment(std::size_t row) {
  if (row >= attachments_.size() || !services_.secured) return;
  // A copy: the dialogs that follow run the event loop, in which the rows may change.
  const AttachmentRow a = attachments_[row];
  // A secured text name is tested first; a name matching neither does nothing.
  if (isSecuredTextName(a.name)) services_.secured->readSecuredText(a.path);
  else if (isSecuredAttachmentName(a.name)) services_.secured->decryptAttachment(a.path, a.caption);
}

}  // namespace plumeroc::reading
