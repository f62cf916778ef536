#pragma once
// Filling the message lists from the store: fillMessageList for an account, a user folder or the
// favourites, fillSpamList for the spam folder, fillOutboxList for the outbox. Each row comes
// from the message's line in the catalogue, or from the container itself when the line is missing
// (the line is then written), and carries the message's identity; the automatic clean-up may move
// old messages into the archive instead of listing them.
#include <cstddef>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "app/activity_log.h"
#include "app/app_state.h"
#include "app/list_model.h"
#include "app/message_catalog.h"
#include "app/ui_callbacks.h"
#include "config/settings.h"
#include "contacts/contact_book.h"
#include "store/stored_message.h"
#include "text/column_sort.h"
#include "text/match_list.h"

namespace plumeroc::app {

// What a list filling works with, all owned by the application core on its main thread.
struct ListLoadContext {
  std::string dataDir;  // trailing '/'
  MessageCatalog& catalog;
  ActivityLog& log;
  UiCallbacks& ui;
  text::ColumnSortDirection& sortDirection;
  Progress& progress;  // the loading window's
  // The automatic clean-up.
  const config::Settings& settings;
  const text::MatchList& exemptions;
  const contacts::ContactBook& contacts;
  std::size_t storedCount = 0;
  std::time_t now = 0;
};

// What one filling did, for the tests and the benchmark.
struct LoadCounts {
  std::size_t fromDatabase = 0;
  std::size_t readDirectly = 0;
  std::size_t corrupted = 0;
  std::size_t archived = 0;
  std::size_t failed = 0;
};

// The hidden column of a row: "Chargé le " + date + " A " + time.
std::string loadedOnText(std::time_t now);
// The icon of a message row: 0 read, 1 unread, 4 read with attachments, 5 unread with attachments.
int messageIcon(bool read, bool hasAttachments);
// A row of an account, user-folder or favourites list: caption the priority ("N" when none), then
// identifier, date, subject, sender, recipients and the hidden column.
ListRow messageRow(store::StoredMessage message, std::string_view loadedOn);
// A row of the spam list: "Inconnu", sender, recipients, subject, date, "Récupérable", identifier.
ListRow spamRow(store::StoredMessage message, std::string_view loadedOn);

// A click on a column header: the shared direction flips, the list sorts, and the status bar says
// "Colonnes rangées".
void sortByHeaderClick(ListModel& list, std::size_t column, text::ColumnSortDirection& direction, ActivityLog& log);
// Two clicks on the "Date :" column, which leave the shared direction as it was: the list ends
// sorted as the second click sorts it (sorted once, to that order).
void sortByDate(ListModel& list, text::ColumnSortDirection& direction, ActivityLog& log);
// A new row into a list as if it were appended and the list then sorted by sortByDate: one sorted
// insert when the list is in that order already. A list without a date column gets it at the end.
void insertByDate(ListModel& list, ListRow row, text::ColumnSortDirection& direction, ActivityLog& log);

// The containers of a message folder of the data directory, in name order (so that a folder lists
// the same way every time); none when the name is not a plain folder name.
std::vector<std::string> folderContainers(std::string_view dataDir, std::string_view folder);
// The same for several folders, in their order. The folders are shared out between this thread
// and one more: a listing waits mostly on the file system.
std::vector<std::vector<std::string>> folderContainers(std::string_view dataDir, const std::vector<std::string>& folders);

// Fills the list from the containers of one folder (folderContainers), whose paths become the
// rows' identities; lines that are written get `origin` (the folder's name).
LoadCounts fillMessageList(ListLoadContext& context, ListModel& list, std::vector<std::string> containers,
                           std::string_view origin);
// The same on SPAM/, origin "SPAM", without clean-up.
LoadCounts fillSpamList(ListLoadContext& context, ListModel& spamList);

// One row per BOITEENVOI/*.mail (sender, recipients, subject) and, at the same index, the path of
// that header file. Files whose header cannot be read are skipped.
void fillOutboxList(std::string_view dataDir, ListModel& outbox, std::vector<std::string>& headerPaths);

}  // namespace plumeroc::app
