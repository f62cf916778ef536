/*
 * Finds and changes the rows of the main window's lists that stand for one stored message.
 * messageLists gathers the POP3, IMAP and user-folder tab lists, then favourites and new messages.
 * A row belongs to the message when the path index files the row's key under the given container
 * path. Removal and the move to favourites walk each list from its last row down, so removing a
 * row never shifts a row not yet visited.
 */
#include "reading/message_rows.h"

#include <optional>
#include <string>
#include <vector>

#include "app/path_index.h"

namespace plumeroc::reading {
namespace {

// The lists whose rows stand for stored messages; folder lists first.
std::vector<app::ListModel*> messageLists(app::Application& app) {
  std::vector<app::ListModel*> lists;
  // Only tabs that have a list and are of one of the three account or folder kinds count; every
  // other tab kind is skipped.
  for (const app::Tab& tab : app.tabs().tabs())
    if (tab.list && (tab.kind == app::TabKind::Pop3Account || tab.kind == app::TabKind::ImapAccount ||
                     tab.kind == app::TabKind::UserFolder))
      lists.push_back(tab.list);
  // Favourites and new messages are added whatever the tabs hold, so the result is never empty.
  lists.push_back(&app.tabs().favourites());
  lists.push_back(&app.tabs().newMessages());
  return lists;
}

bool rowIsMessage(app::Application& app, const app::ListModel& list, std::size_t row, std::string_view container) {
  return app.pathIndex().holds(app.rowKey(list, row), container);
}

}  // namespace

void removeMessageRows(app::Application& app, std::string_view containerPath) {
  for (app::ListModel* list : messageLists(app))
    for (std::size_t row = list->size(); row-- > 0;)
      if (rowIsMessage(app, *list, row, containerPath)) list->removeAt(row);
}

void moveMessageRowsToFavourites(app::Application& app, std::string_view oldContainerPath,
                                 std::string_view newContainerPath) {
  app::ListModel& favourites = app.tabs().favourites();
  // The first matching row's key is kept for the path index update below; it stays empty when no
  // list shows the message.
  std::optional<std::string> key;
  for (app::ListModel* list : messageLists(app)) {
    // Favourites is never a source, so rows appended to it inside this loop are not met again.
    if (list == &favourites) continue;
    for (std::size_t row = list->size(); row-- > 0;) {
      if (!rowIsMessage(app, *list, row, oldContainerPath)) continue;
      if (!key) key = app.rowKey(*list, row);
      // A new-messages row is only removed, while a folder-list row is copied to favourites before
      // its removal.
      if (list != &app.tabs().newMessages()) favourites.append(list->row(row));
      list->removeAt(row);
    }
  }
  if (!key) {
    // No row shows it (opened from elsewhere): the database still knows its key.
    store::TVENCODE record;
    if (app.database().mailexistedansdatabase2(oldContainerPath, record))
      key = app::PathIndex::key(record.identifier, record.date);
  }
  // The index entry moves only while the key is still filed under the old path; the database
  // changes even when no key was found.
  if (key && app.pathIndex().holds(*key, oldContainerPath)) app.pathIndex().adressemess2(*key, newContainerPath);
  app.database().databasechange(oldContainerPath, newContainerPath);
}

void markMessageRead(app::Application& app, std::string_view containerPath) {
  for (app::ListModel* list : messageLists(app))
    for (std::size_t row = 0; row < list->size(); ++row) {
      if (!rowIsMessage(app, *list, row, containerPath)) continue;
      app::ListRow changed = list->row(row);
      // Only icons 1 and 5 change, to 0 and 4, so marking an already read row twice changes
      // nothing.
      if (changed.icon == 1 || changed.icon == 5) {
        changed.icon -= 1;
        list->replace(row, std::move(changed));
      }
    }
  app.database().databasechange2(containerPath, "1");
}

}  // namespace plumeroc::reading
