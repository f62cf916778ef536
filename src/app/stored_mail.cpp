/*
 * Loads and saves the message catalogue and the left-on-server list for StoredMail. The catalogue
 * is read on a worker thread, and awaitDatabase collects its result. The saves write only the
 * files that were read or found missing, so a file that failed to read keeps its content on disk.
 */
#include "app/stored_mail.h"

#include <exception>
#include <utility>

#include "platform/file_io.h"

namespace plumeroc::app {

StoredMail::StoredMail(std::string databasePath, std::string leftOnServerPath, Unreadable unreadable)
    : databasePath_(std::move(databasePath)),
      leftOnServerPath_(std::move(leftOnServerPath)),
      unreadable_(std::move(unreadable)) {}

void StoredMail::startLoadingDatabase() {
  databaseLoading_ = std::async(std::launch::async, [this] { return catalog_.loadFile(databasePath_); });
}

void StoredMail::awaitDatabase() {
  if (!databaseLoading_.valid()) return;
  // get() leaves the future invalid, so a later call returns at the check above and reports
  // nothing twice.
  databaseLoaded_ = databaseLoading_.get();
  if (!databaseLoaded_) unreadable_(databasePath_);
}

void StoredMail::loadLeftOnServer(std::time_t now) {
  // Set before the existence check: a missing file counts as loaded, so a later save creates it.
  leftOnServerLoaded_ = true;
  if (!platform::fileExists(leftOnServerPath_)) return;
  const auto content = platform::readFile(leftOnServerPath_);
  if (content) {
    leftOnServer_.load(*content, now);
  } else {
    // Cleared so that saveIdentifierLists leaves this unreadable file untouched.
    leftOnServerLoaded_ = false;
    awaitDatabase();
    unreadable_(leftOnServerPath_);
  }
}

void StoredMail::saveIdentifierLists(bool withLeftOnServer) {
  if (databaseLoaded_) {
    try {
      catalog_.saveChanges(databasePath_);
    } catch (const std::exception&) {
    }
  }
  if (withLeftOnServer && leftOnServerLoaded_) {
    try {
      leftOnServer_.saveFile(leftOnServerPath_);
    } catch (const std::exception&) {
    }
  }
}

}  // namespace plumeroc::app
