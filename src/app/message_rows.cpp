#include "reading/message_rows.h"

#include <vector>

#include "text/case.h"

namespace plumeroc::reading {
namespace {

// The lists whose rows stand for stored messages; folder lists first.
std::vector<app::ListModel*> messageLists(app::Application& app) {
  std::vector<app::ListModel*> lists;
  for (const app::Tab& tab : app.tabs().tabs())
    if (tab.list && (tab.kind == app::TabKind::Pop3Account || tab.kind == app::TabKind::ImapAccount ||
                     tab.kind == app::TabKind::UserFolder))
      lists.push_back(tab.list);
  lists.push_back(&app.tabs().favourites());
  lists.push_back(&app.tabs().newMessages());
  return lists;
}

bool rowIsMessage(const app::ListModel& list, std::size_t row, std::string_view containerPath) {
  return text::equalsIgnoreCase(list.row(row).messagePath, containerPath);
}

}  // namespace

void removeMessageRows(app::Application& app, std::string_view containerPath) {
  for (app::ListModel* list : messageLists(app))
    for (std::size_t row = list->size(); row-- > 0;)
      if (rowIsMessage(*list, row, containerPath)) list->removeAt(row);
}

void moveMessageRowsToFavourites(app::Application& app, std::string_view oldContainerPath,
                                 std::string_view newContainerPath) {
  app::ListModel& favourites = app.tabs().favourites();
  for (app::ListModel* list : messageLists(app)) {
    if (list == &favourites) continue;
    for (std::size_t row = list->size(); row-- > 0;) {
      if (!rowIsMessage(*list, row, oldContainerPath)) continue;
      if (list != &app.tabs().newMessages()) {
        app::ListRow moved = list->row(row);
        moved.messagePath = std::string(newContainerPath);
        favourites.append(std::move(moved));
      }
      list->removeAt(row);
    }
  }
  app.catalog().move(oldContainerPath, newContainerPath);
}

void markMessageRead(app::Application& app, std::string_view containerPath) {
  for (app::ListModel* list : messageLists(app))
    for (std::size_t row = 0; row < list->size(); ++row) {
      if (!rowIsMessage(*list, row, containerPath)) continue;
      app::ListRow changed = list->row(row);
      if (changed.icon == 1 || changed.icon == 5) {
        changed.icon -= 1;
        list->replace(row, std::move(changed));
      }
    }
  app.catalog().markRead(containerPath);
}

}  // namespace plumeroc::reading
