#pragma once
// The rows of the main window's lists that stand for one stored message (the rows that carry its
// identity, its container path in any letter case), and the changes a message window makes to
// them and to the catalogue.
#include <string_view>

#include "app/application.h"

namespace plumeroc::reading {

// Removes the message's rows from the account and user-folder lists, the new messages list and
// the favourites list.
void removeMessageRows(app::Application& app, std::string_view containerPath);

// After the container moved into FAVORIS: its row moves from the account or user-folder list where
// it is to the end of the favourites list with the new identity, its new-messages row goes, and
// its catalogue line follows the container to its new path.
void moveMessageRowsToFavourites(app::Application& app, std::string_view oldContainerPath,
                                 std::string_view newContainerPath);

// The message was read: its rows show the read icon (1 becomes 0, 5 becomes 4) and the catalogue
// marks it read. For the lists' open command.
void markMessageRead(app::Application& app, std::string_view containerPath);

}  // namespace plumeroc::reading
