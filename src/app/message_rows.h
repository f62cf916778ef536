#pragma once
// The rows of the main window's lists that stand for one stored message (the rows that carry its
// identity, its container path in any letter case), and the changes a message window makes to
// them and to the catalogue.
#include <string_view>

#include "app/application.h"

namespace plumeroc::app {

// Removes the message's rows from the account and user-folder lists, the new messages list, the
// favourites list and the spam list.
void removeMessageRows(Application& app, std::string_view containerPath);

// After the container moved: its rows go from every list, and when the message went to a folder
// that has a list (`target`, may be null) a row for it, with the new identity, ends that list (made
// from its catalogue line when no folder list showed it); its catalogue line follows the container
// to its new path.
void moveMessageRows(Application& app, std::string_view oldContainerPath, std::string_view newContainerPath,
                     ListModel* target);

// After the container moved into FAVORIS: its row moves from the account or user-folder list where
// it is to the end of the favourites list with the new identity, its new-messages row goes, and
// its catalogue line follows the container to its new path.
void moveMessageRowsToFavourites(Application& app, std::string_view oldContainerPath,
                                 std::string_view newContainerPath);

// The message was read: its rows show the read icon (1 becomes 0, 5 becomes 4) and the catalogue
// marks it read. For the lists' open command.
void markMessageRead(Application& app, std::string_view containerPath);
// The reverse: the unread icon that keeps the attachment state (0 and 1 become 1, 4 and 5 become
// 5), and the catalogue marks it unread.
void markMessageUnread(Application& app, std::string_view containerPath);

}  // namespace plumeroc::app
