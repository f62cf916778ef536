// The IMAP operations' events as the user sees them: log lines with the operation's words and
// the server. What they found (folders, listed messages) is for the IMAP tab's models.
#include "app/imap_texts.h"
#include "app/transfer_presenter.h"
#include "net/imap_client.h"
#include "net/imap_folder_name.h"

namespace plumeroc::app {
namespace {

const texts::ImapOperationTexts& wordsOf(engine::ImapOperation operation) {
  return texts::kImapOperations[static_cast<std::size_t>(operation)];
}

std::string folderShown(const std::string& folder) { return net::folderNameShown(folder); }

}  // namespace

std::string imapFailureText(const engine::event::ImapFailed& e) {
  switch (e.reason) {
    case engine::ImapFailure::MissingSettings: return std::string(texts::kImapMissingSettings);
    case engine::ImapFailure::FolderChanged:
      return std::string(texts::kImapFolderChanged) + e.detail + std::string(texts::kImapFolderChangedEnd);
    case engine::ImapFailure::NotDurable: return std::string(texts::kImapNotDurable) + e.detail;
    default: return e.detail;
  }
}

void TransferPresenter::on(const engine::event::MailLeftToImap& e) {
  app_.log().logAndShow(std::string(texts::kMailLeftToImap) + std::string(texts::kArrow) + e.account.server + " (" +
                        e.account.user + ")" + std::string(texts::kMailLeftToImapEnd));
}

void TransferPresenter::on(const engine::event::ImapStarted& e) {
  const auto& words = wordsOf(e.operation);
  setAccountCell(e.account, 1, std::string(words.start));
  app_.log().logAndShow(std::string(words.start) + std::string(texts::kArrow) + e.account.server);
}

void TransferPresenter::on(const engine::event::ImapMessagesGone& e) {
  app_.log().logAndShow(std::string(texts::kImapGone) + net::imapSequenceSet(e.uids) + std::string(texts::kArrow) +
                        folderShown(e.folder));
}

void TransferPresenter::on(const engine::event::ImapMessagesRemoved& e) {
  const std::string what = e.movedTo.empty() ? std::string(texts::kImapRemoved) + folderShown(e.folder)
                                             : std::string(texts::kImapMoved) + folderShown(e.movedTo);
  app_.log().logOnly(what + ", UID " + net::imapSequenceSet(e.uids));
}

void TransferPresenter::on(const engine::event::ImapMessagesLeftFlagged& e) {
  std::string line = std::string(texts::kImapLeftFlagged) + net::imapSequenceSet(e.uids);
  if (!e.copiedTo.empty()) line += std::string(texts::kImapCopiesIn) + folderShown(e.copiedTo);
  app_.log().logAndShow(line);
}

void TransferPresenter::on(const engine::event::ImapFailed& e) {
  markFailed(e.account);
  app_.log().logAndShow(std::string(wordsOf(e.operation).error) + std::string(texts::kArrow) + imapFailureText(e));
}

void TransferPresenter::on(const engine::event::ImapEnded& e) {
  const auto& words = wordsOf(e.operation);
  if (e.failed) return;  // its error said it
  setAccountCell(e.account, 1, std::string(words.end));
  app_.log().logAndShow(std::string(words.end) + std::string(texts::kArrow) + e.account.server);
}

}  // namespace plumeroc::app
