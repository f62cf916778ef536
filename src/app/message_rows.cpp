#include "app/message_rows.h"

#include <optional>
#include <vector>

#include "app/message_command_texts.h"
#include "text/case.h"

namespace plumeroc::app {
namespace {

// What a list is, as the marking's log lines name it.
enum class ListKind { Account, UserFolder, Favourites, NewMessages };

struct MessageList {
  ListModel* list;
  ListKind kind;
};

// The lists whose rows stand for stored messages; folder lists first.
std::vector<MessageList> namedMessageLists(Application& app) {
  std::vector<MessageList> lists;
  for (const Tab& tab : app.presentation().tabs().tabs())
    if (tab.list && (tab.kind == TabKind::Pop3Account || tab.kind == TabKind::ImapAccount))
      lists.push_back({tab.list, ListKind::Account});
    else if (tab.list && tab.kind == TabKind::UserFolder)
      lists.push_back({tab.list, ListKind::UserFolder});
  lists.push_back({&app.presentation().tabs().favourites(), ListKind::Favourites});
  lists.push_back({&app.presentation().tabs().newMessages(), ListKind::NewMessages});
  return lists;
}

// The same, and the spam list last.
std::vector<ListModel*> messageLists(Application& app) {
  std::vector<ListModel*> lists;
  for (const MessageList& named : namedMessageLists(app)) lists.push_back(named.list);
  lists.push_back(&app.presentation().tabs().spamList());
  return lists;
}

bool rowIsMessage(const ListModel& list, std::size_t row, std::string_view containerPath) {
  return text::equalsIgnoreCase(list.row(row).messagePath, containerPath);
}

// The rows' icons of the read state (0 and 4 read, 1 and 5 unread; 4 and 5 with attachments); each
// changed row logs its list.
void showReadState(Application& app, std::string_view containerPath, bool read) {
  for (const auto& [list, kind] : namedMessageLists(app))
    for (std::size_t row = 0; row < list->size(); ++row) {
      if (!rowIsMessage(*list, row, containerPath)) continue;
      const int icon = list->row(row).icon;
      if (read ? (icon != 1 && icon != 5) : (icon != 0 && icon != 4)) continue;
      ListRow changed = list->row(row);
      changed.icon += read ? -1 : 1;
      list->replace(row, std::move(changed));
      const auto k = static_cast<std::size_t>(kind);
      app.log().logOnly(read ? std::string(texts::kLogMarkedReadPrefix) + std::string(texts::kMarkedListRead[k])
                             : std::string(texts::kLogMarkedUnreadPrefix) + std::string(texts::kMarkedListUnread[k]));
    }
}

}  // namespace

void removeMessageRows(Application& app, std::string_view containerPath) {
  for (ListModel* list : messageLists(app))
    for (std::size_t row = list->size(); row-- > 0;)
      if (rowIsMessage(*list, row, containerPath)) list->removeAt(row);
}

void moveMessageRows(Application& app, std::string_view oldContainerPath, std::string_view newContainerPath,
                     ListModel* target) {
  ListModel& newMessages = app.presentation().tabs().newMessages();
  const ListModel& spam = app.presentation().tabs().spamList();
  std::optional<ListRow> moved;
  for (ListModel* list : messageLists(app)) {
    for (std::size_t row = list->size(); row-- > 0;) {
      if (!rowIsMessage(*list, row, oldContainerPath)) continue;
      if (!moved && list != &newMessages && list != target && list != &spam) moved = list->row(row);
      if (!moved && list == &newMessages && newMessages.row(row).subItems.size() >= 7) {
        // The new messages list's columns ID, Serveur, Username, Date, Titre, De, A become a
        // folder list's ID, Date, Titre, De, A.
        const ListRow& fresh = newMessages.row(row);
        moved = ListRow{fresh.caption, fresh.icon,
                        {fresh.subItems[0], fresh.subItems[3], fresh.subItems[4], fresh.subItems[5], fresh.subItems[6]}};
      }
      list->removeAt(row);
    }
  }
  // A message no folder list showed (spam set aside) gets its row from its catalogue line.
  if (target && !moved)
    if (const auto message = app.storedMail().catalog().find(oldContainerPath))
      moved = app.presentation().messageRowOf(*message);
  if (target && moved) {
    moved->messagePath = std::string(newContainerPath);
    target->append(std::move(*moved));
  }
  app.storedMail().catalog().move(oldContainerPath, newContainerPath);
}

void moveMessageRowsToFavourites(Application& app, std::string_view oldContainerPath,
                                 std::string_view newContainerPath) {
  moveMessageRows(app, oldContainerPath, newContainerPath, &app.presentation().tabs().favourites());
}

void markMessageRead(Application& app, std::string_view containerPath) {
  showReadState(app, containerPath, true);
  app.storedMail().catalog().markRead(containerPath);
}

void markMessageUnread(Application& app, std::string_view containerPath) {
  showReadState(app, containerPath, false);
  app.storedMail().catalog().markUnread(containerPath);
}

}  // namespace plumeroc::app
