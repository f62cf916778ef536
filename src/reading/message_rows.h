#pragma once
// The rows of the main window's lists that stand for one stored message, found through the path
// index (a row's key is its identifier followed by its date), and the changes a message window
// makes to them.
#include <string_view>

#include "app/application.h"

namespace plumeroc::reading {

// Removes the message's rows from the account and user-folder lists, the new messages list and
// the favourites list.
void removeMessageRows(app::Application& app, std::string_view containerPath);

// After the container moved into FAVORIS: its row moves from the account or user-folder list where
// it is to the favourites list, its new-messages row goes, and the path index and the database
// follow the container to its new path.
void moveMessageRowsToFavourites(app::Application& app, std::string_view oldContainerPath,
                                 std::string_view newContainerPath);

// The message was read: its rows show the read icon (1 becomes 0, 5 becomes 4) and the database
// read flag becomes "1". For the lists' open command.
void markMessageRead(app::Application& app, std::string_view containerPath);

}  // namespace plumeroc::reading
