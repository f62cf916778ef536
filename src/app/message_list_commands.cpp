/*
 * Turns a list's selected rows into the work of the context menu commands. Each command collects
 * what it needs from the rows, last selected to first, skipping rows past the list's end or
 * without a value: message paths for moves and marks, subject or sender cells for blocking, the
 * wizard and contacts. Only a Yes to a question goes on. The blocking and contact commands change
 * the user data in memory, tell each entry in a box, then save once, logging and showing a failed
 * save instead of throwing it.
 */
#include "app/message_list_commands.h"

#include <algorithm>

#include "app/antispam_texts.h"
#include "app/message_command_texts.h"
#include "contacts/contact_editing.h"
#include "contacts/contact_file.h"
#include "filtering/antispam_lists.h"
#include "store/header_block.h"
#include "text/case.h"

namespace plumeroc::app {
namespace {

// The cell under `caption` of each selected row, last to first, when it is not blank.
std::vector<std::string> selectedCells(const ListModel& list, const std::vector<std::size_t>& rows,
                                       std::string_view caption) {
  std::vector<std::string> cells;
  // The column is found by its caption text; a list without that caption gives no cells at all.
  const auto column = list.columnOf(caption);
  if (!column) return cells;
  // Rows past the list's end are skipped; the blank test trims, but the kept cell keeps its
  // spaces.
  for (auto row = rows.rbegin(); row != rows.rend(); ++row)
    if (*row < list.size() && !text::trim(list.cell(*row, *column)).empty())
      cells.emplace_back(list.cell(*row, *column));
  return cells;
}

constexpr std::string_view kSubjectColumn = "Titre :";
constexpr std::string_view kSenderColumn = "De :";

bool agreed(Application& app, std::string_view question, MessageIcon icon) {
  // Any answer but Yes counts as a refusal.
  return app.ui().ask(texts::kCaptionAttentionDots, question, icon, MessageButtons::YesNo) == Answer::Yes;
}

void block(Application& app, std::vector<std::string> entries, text::MatchList& blocked, std::string_view told) {
  for (const std::string& entry : entries) {
    // Each entry joins the in-memory list with its own box; an empty `entries` shows nothing but
    // still saves.
    blocked.append(entry);
    app.ui().inform(texts::kCaptionInformations, std::string(told) + entry + std::string(texts::kBlockedEnd),
                    MessageIcon::Information);
  }
  // A failed save is logged and shown, and the appended entries stay in memory.
  try {
    app.userData().saveAntispam(app.config().files(), app.log());
  } catch (const std::exception& e) {
    app.log().logAndShow(e.what());
  }
}

}  // namespace

std::vector<std::string> selectedMessages(const ListModel& list, const std::vector<std::size_t>& rows) {
  std::vector<std::string> messages;
  for (auto row = rows.rbegin(); row != rows.rend(); ++row)
    if (*row < list.size() && !list.row(*row).messagePath.empty()) messages.push_back(list.row(*row).messagePath);
  return messages;
}

std::optional<MoveRequest> confirmMove(Application& app, MoveKind kind, const ListModel& list,
                                       const std::vector<std::size_t>& rows, const ArchiveFolderChooser& chooseFolder) {
  auto messages = selectedMessages(list, rows);
  // No stored message selected means no log line and no question.
  if (messages.empty()) return std::nullopt;
  struct Words {
    std::string_view log, caption, question;
  };
  // Delete and Favourites have their own words; every other kind, Folder included, takes the
  // archive words, with the chosen-folder log line only when a chooser is given.
  const Words words = kind == MoveKind::Delete       ? Words{texts::kLogDeleting, texts::kCaptionAttentionDots,
                                                             texts::kAskDeleteSelected}
                      : kind == MoveKind::Favourites ? Words{texts::kLogFavourites, texts::kCaptionFavouritesDots,
                                                             texts::kAskFavouritesSelected}
                      : !chooseFolder                ? Words{texts::kLogArchiving, texts::kCaptionAttentionDots,
                                                             texts::kAskArchiveSelected}
                                                     : Words{texts::kLogArchivingChosen, texts::kCaptionAttentionDots,
                                                             texts::kAskArchiveSelected};
  app.log().logAndShow(words.log);
  if (app.ui().ask(words.caption, words.question, MessageIcon::Warning, MessageButtons::YesNo) != Answer::Yes)
    return std::nullopt;
  std::string folder;
  // The chooser is called only after the Yes and only for Archive; other kinds keep an empty
  // folder.
  if (kind == MoveKind::Archive && chooseFolder) {
    const auto chosen = chooseFolder();
    // Cancelling the chooser cancels the whole move, even after the Yes.
    if (!chosen) return std::nullopt;
    folder = *chosen;
    for (const auto& message : messages) {
      app.log().logOnly(texts::kLogMessageFound);
      app.log().logOnly(std::string(texts::kLogDebug) + message + "|" + message.substr(0, message.size() - 5));
    }
  }
  return MoveRequest{kind, std::move(folder), std::move(messages)};
}

std::optional<MoveRequest> transferRequest(const Application& app, std::size_t target, const ListModel& list,
                                           const std::vector<std::size_t>& rows) {
  const auto& table = app.presentation().transferTargetTable();
  auto messages = selectedMessages(list, rows);
  // An index past the transfer table or an empty selection gives no request.
  if (target >= table.size() || messages.empty()) return std::nullopt;
  return MoveRequest{MoveKind::Folder, table[target].folder, std::move(messages)};
}

void markSelected(Application& app, const ListModel& list, const std::vector<std::size_t>& rows, bool read) {
  auto messages = selectedMessages(list, rows);
  // selectedMessages yields last to first, so turning it round marks the messages in the rows'
  // order.
  std::reverse(messages.begin(), messages.end());  // first to last
  markMessages(app, messages, read);
}

std::string senderDisplayName(std::string_view from) {
  const std::size_t angle = from.find('<');
  // Without '<' the result is empty; otherwise the text before it is trimmed.
  std::string_view name = text::trim(angle == std::string_view::npos ? std::string_view() : from.substr(0, angle));
  // Quotes go only when both ends have one, and the inside is trimmed again: `  "Name" <...>`
  // gives Name.
  if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = text::trim(name.substr(1, name.size() - 2));
  return std::string(name);
}

RuleWizardInput ruleWizardInput(Application& app, const ListModel& list, const std::vector<std::size_t>& rows) {
  app.log().logAndShow(texts::kRuleWizardLog);
  // The two lists are gathered apart, so a row with a blank subject still gives its sender; they
  // need not line up by row.
  return {selectedCells(list, rows, kSubjectColumn), selectedCells(list, rows, kSenderColumn)};
}

void blockSelectedSubjects(Application& app, const ListModel& list, const std::vector<std::size_t>& rows) {
  // The log line is written even when the user then says no.
  app.log().logAndShow(texts::kLogBlockingTitles);
  if (!agreed(app, texts::kAskBlockTitles, MessageIcon::Warning)) return;
  block(app, selectedCells(list, rows, kSubjectColumn), app.userData().antispam().blockedTitles,
        texts::kTitleStringBlocked);
}

void blockSelectedSenders(Application& app, const ListModel& list, const std::vector<std::size_t>& rows) {
  app.log().logAndShow(texts::kLogBlockingSenders);
  if (!agreed(app, texts::kAskBlockSenders, MessageIcon::Warning)) return;
  std::vector<std::string> addresses;
  // Each non-blank sender cell is reduced to its address by store::addressOf; the address is not
  // tested for blank again.
  for (const std::string& sender : selectedCells(list, rows, kSenderColumn)) addresses.push_back(store::addressOf(sender));
  block(app, std::move(addresses), app.userData().antispam().blockedSenders, texts::kMailStringBlocked);
}

void addSelectedSendersToContacts(Application& app, const ListModel& list, const std::vector<std::size_t>& rows) {
  if (!agreed(app, texts::kAskAddSenders, MessageIcon::Information)) return;
  for (const std::string& sender : selectedCells(list, rows, kSenderColumn)) {
    // The name comes from senderDisplayName, empty when the cell has no '<'; the box quotes the
    // whole cell.
    app.userData().contacts().append(
        contacts::senderContact(senderDisplayName(sender), store::addressOf(sender), true));
    app.ui().inform(texts::kCaptionInformations,
                    std::string(texts::kSenderAdded) + sender + std::string(texts::kSenderAddedEnd),
                    MessageIcon::Information);
  }
  // Runs once after the loop, even when no sender was added.
  app.userData().contactsChanged();
  try {
    app.userData().saveContacts(app.config().files(), app.log());
  } catch (const std::exception& e) {
    app.log().logAndShow(e.what());
  }
}

}  // namespace plumeroc::app
