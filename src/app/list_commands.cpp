/*
 * Acts on the rows selected in the server listing and in the outbox list, reading both through the
 * application's presentation. Blocking appends each selected row's subject or sender cell to an
 * anti-spam list, shows one box with all the additions and saves the lists; the wizard input
 * collects the same two cells. Outbox rows are matched to their paths by row index. Deleting
 * removes each selected row's item and only then reloads the list. Sending passes the row's path
 * to the server operations, if any are attached.
 */
#include "app/list_commands.h"

#include "app/app_texts.h"
#include "app/transfer_presenter.h"
#include "engine/outbox_item.h"
#include "filtering/antispam_lists.h"

namespace plumeroc::app {
namespace {

void saveLists(Application& app) {
  try {
    // A failed save is logged and shown rather than thrown, so the entries just appended stay in
    // memory even when the file was not written.
    app.userData().saveAntispam(app.config().files(), app.log());
  } catch (const std::exception& e) {
    app.log().logAndShow(e.what());
  }
}

void blockListing(Application& app, const std::vector<std::size_t>& rows, std::size_t column,
                  text::MatchList& list, std::string_view boxStart) {
  const ListModel& listing = app.presentation().tabs().serverListing();
  std::string added(boxStart);
  bool any = false;
  for (const std::size_t row : rows) {
    // Rows past the listing are skipped silently. If no selected row remains, no box is shown and
    // nothing is saved.
    if (row >= listing.size()) continue;
    // The cell index is the column constant plus one.
    const std::string entry(listing.cell(row, column + 1));
    list.append(entry);
    // The box text is boxStart followed by every added entry, each after a space.
    added += " " + entry;
    any = true;
  }
  if (!any) return;
  app.ui().inform(texts::kBlockedBoxCaption, added, MessageIcon::Information);
  saveLists(app);
}

}  // namespace

void blockListingTitles(Application& app, const std::vector<std::size_t>& rows) {
  blockListing(app, rows, kListingSubject, app.userData().antispam().blockedTitles, texts::kTitleBlocked);
}

void blockListingSenders(Application& app, const std::vector<std::size_t>& rows) {
  blockListing(app, rows, kListingSender, app.userData().antispam().blockedSenders, texts::kSenderBlocked);
}

RuleWizardInput listingRuleWizardInput(const Application& app, const std::vector<std::size_t>& rows) {
  const ListModel& listing = app.presentation().tabs().serverListing();
  RuleWizardInput input;
  for (const std::size_t row : rows) {
    // Subjects and senders are pushed together, so they stay paired by index.
    if (row >= listing.size()) continue;
    input.subjects.emplace_back(listing.cell(row, kListingSubject + 1));
    input.senders.emplace_back(listing.cell(row, kListingSender + 1));
  }
  return input;
}

std::string outboxItemPath(const Application& app, std::size_t row) {
  const auto& paths = app.presentation().outboxPaths();
  // A row past the list gives an empty path; sendOutboxItem treats that as nothing to send.
  return row < paths.size() ? paths[row] : std::string();
}

void deleteOutboxItems(Application& app, const std::vector<std::size_t>& rows) {
  if (rows.empty()) return;
  // Checked before the question, so no question is asked while sending runs.
  if (app.transfers().flags().sending) {
    app.ui().inform(texts::kOutboxDeleteWhileSendingCaption, texts::kOutboxDeleteWhileSending, MessageIcon::Error);
    return;
  }
  if (app.ui().ask(texts::kOutboxDeleteCaption, texts::kOutboxDeleteQuestion, MessageIcon::Warning,
                   MessageButtons::YesNo) != Answer::Yes)
    return;
  // Every path is looked up in the path list as it stood before any deletion; the list is reloaded
  // only after all the deletions.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    engine::removeOutboxItem(outboxItemPath(app, *it));
  }
  // The list is read again from the folder: its rows and their paths stay in step.
  app.presentation().reloadOutbox();
}

void sendOutboxItem(Application& app, std::size_t row) {
  const std::string mail = outboxItemPath(app, row);
  if (mail.empty()) return;
  // With no server operations attached, nothing is sent and nothing is shown.
  if (ServerOperations* ops = app.transfers().serverOperations()) ops->sendItem(mail);
}

}  // namespace plumeroc::app
