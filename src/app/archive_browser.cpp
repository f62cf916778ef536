/*
 * Binds the store's archive folder operations to the application's data directory, and turns an
 * archive folder's containers into list rows. Each container is looked up in the stored-mail
 * catalogue first. One it lacks is read from its container summary and added to the catalogue,
 * marked with the archive origin, so a later listing finds it there. A container whose summary
 * cannot be read is logged, shown and given no row.
 */
#include "app/archive_browser.h"

#include "app/list_loading.h"
#include "store/archive_folders.h"
#include "store/component_files.h"
#include "store/container_summary.h"
#include "store/store_layout.h"

namespace plumeroc::app {
namespace {

// The origin word of a line made by the archive window.
constexpr std::string_view kArchiveOrigin = "ARCHIVATE";

}  // namespace

std::vector<ArchiveFolder> archiveFolders(const Application& app) { return store::listArchiveFolders(app.paths().dataDir); }

void createArchiveFolder(const Application& app, std::string_view name) {
  store::createArchiveFolder(app.paths().dataDir, name);
}

std::string renameArchiveFolder(const Application& app, std::string_view name, std::string_view newLastName) {
  return store::renameArchiveFolder(app.paths().dataDir, name, newLastName);
}

std::string moveArchiveFolder(const Application& app, std::string_view name, std::string_view target) {
  return store::moveArchiveFolder(app.paths().dataDir, name, target);
}

void removeArchiveFolder(const Application& app, std::string_view name) {
  store::removeArchiveFolder(app.paths().dataDir, name);
}

std::vector<ListRow> listArchivedMessages(Application& app, std::string_view folder,
                                          const std::function<bool()>& stop, const std::function<void()>& step) {
  const std::string path = store::archiveFolderPath(app.paths().dataDir, folder);
  std::vector<ListRow> rows;
  for (const auto& container : store::listContainers(path)) {
    // Checked before each container; breaking keeps the rows built so far.
    if (stop && stop()) break;
    std::optional<store::StoredMessage> message = app.storedMail().catalog().find(container);
    if (!message) {
      const auto summary = store::readContainerSummary(container);
      if (summary) {
        message = store::storedMessageOf(*summary, container, kArchiveOrigin);
        app.storedMail().catalog().add(*message);
      } else {
        app.log().logAndShow(kCorruptArchivedMessage);
      }
    }
    if (message) {
      rows.push_back({"",
                      messageIcon(message->read, message->hasAttachments),
                      {message->subject, message->sender, message->recipients, store::messageDateText(message->date)},
                      container});
    }
    // Called for corrupt containers too, so the steps equal the containers visited.
    if (step) step();
  }
  return rows;
}

}  // namespace plumeroc::app
