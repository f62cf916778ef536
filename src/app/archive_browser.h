#pragma once
// The archive window's core: the messages of one archive folder as rows, each read from its
// database line, or from its container (a line is then added) when it has none.
#include <functional>
#include <string_view>
#include <vector>

#include "app/application.h"
#include "app/list_model.h"
#include "store/archive_folders.h"

namespace plumeroc::app {

// The archive's folders of the application's data directory (store/archive_folders.h), for the
// windows: the root first, then every folder depth first.
using store::ArchiveFolder;
using store::kArchiveRootMarker;
std::vector<ArchiveFolder> archiveFolders(const Application& app);
// Each throws std::invalid_argument for a refused name, std::runtime_error when the file system
// refuses (the store's words).
void createArchiveFolder(const Application& app, std::string_view name);
std::string renameArchiveFolder(const Application& app, std::string_view name, std::string_view newLastName);
std::string moveArchiveFolder(const Application& app, std::string_view name, std::string_view target);
void removeArchiveFolder(const Application& app, std::string_view name);

// Logged for a container that cannot be read (it gets no row).
inline constexpr std::string_view kCorruptArchivedMessage =
    "Un mail est corrompu, veuillez lancer le r\xE9parateur le plus t\xF4t possible !";

// The rows of the folder (an archive folder name, "" or the root marker), in the byte order of
// the containers' names: the state image (read/unread, with or without attachments), then
// subject, sender, recipients and date text; the container path is the row's message. `stop` is
// asked before each container (the rows read so far stay); `step` is told after each.
// Throws std::invalid_argument for a refused folder name.
std::vector<ListRow> listArchivedMessages(Application& app, std::string_view folder,
                                          const std::function<bool()>& stop = {},
                                          const std::function<void()>& step = {});

}  // namespace plumeroc::app
