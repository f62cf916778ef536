/*
 * Moves, archives or deletes stored message containers on a worker thread and applies each result
 * on the main thread. The target folder is worked out once; the worker handles the messages in
 * batches, queues their outcomes under the mutex and posts applyPending through the gate after
 * each batch. applyPending drains the queue, updates rows, catalogue and log, then reports each
 * outcome; a last post marks the mover finished and runs `done`.
 */
#include "app/message_moves.h"

#include <algorithm>
#include <stdexcept>

#include "app/message_command_texts.h"
#include "app/message_rows.h"
#include "platform/thread_priority.h"
#include "store/archive_folders.h"
#include "store/component_files.h"
#include "store/container_mover.h"
#include "store/container_summary.h"
#include "store/store_layout.h"

namespace plumeroc::app {
namespace {

// Messages moved with one flush at each step (journal, copies, removals).
constexpr std::size_t kMoveBatch = 128;

// The folder tab a move goes to: an account's or a user folder's.
const Tab* folderTab(const Application& app, std::string_view folder) {
  const Tab* tab = app.presentation().tabs().tabOfFolder(folder);
  // Only a dynamic tab that has a list counts; any other tab, or none, gives null.
  return tab && tab->isDynamic() && tab->list ? tab : nullptr;
}

ListModel* targetList(Application& app, const MoveRequest& request) {
  // Archive and Delete fall through to null: their rows only leave the lists.
  if (request.kind == MoveKind::Favourites) return &app.presentation().tabs().favourites();
  if (request.kind == MoveKind::Folder) return folderTab(app, request.folder)->list;
  return nullptr;
}

// With no '/' rfind gives npos and npos + 1 wraps to 0, so "a/b.x" gives "b.x" and "b.x" stays
// "b.x".
std::string_view fileNameOf(std::string_view path) { return path.substr(path.rfind('/') + 1); }

std::string bothBases(std::string_view from, std::string_view to) {
  return store::basePathOf(from) + " " + store::basePathOf(to);
}

// The catalogue knows the message, reading its container for a line when it has none (a message
// of the archive not yet listed), so that its read flag has a line to live in.
bool ensureCatalogued(Application& app, const std::string& path) {
  if (app.storedMail().catalog().contains(path)) return true;
  const auto summary = store::readContainerSummary(path);
  // An unreadable container, or a line the catalogue refuses, gives false.
  return summary && app.storedMail().catalog().add(store::storedMessageOf(*summary, path, "ARCHIVATE"));
}

}  // namespace

std::string moveTarget(const Application& app, const MoveRequest& request) {
  const std::string& dataDir = app.paths().dataDir;
  switch (request.kind) {
    case MoveKind::Delete:
      return {};
    case MoveKind::Favourites:
      return store::messageFolder(dataDir, store::kFavoritesFolder);
    case MoveKind::Archive:
      return store::archiveFolderPath(dataDir, request.folder);
    case MoveKind::Folder:
      break;
  }
  const Tab* tab = folderTab(app, request.folder);
  if (!tab) throw std::invalid_argument(std::string(texts::kUnknownFolder) + request.folder);
  return store::messageFolder(dataDir, tab->folder);
}

// target_ is computed from request_, since `request` has been moved from, and this needs request_
// declared before target_; a throwing moveTarget leaves before the worker starts.
MessageMover::MessageMover(Application& app, MoveRequest request, Report report, std::function<void()> done)
    : app_(app),
      request_(std::move(request)),
      target_(moveTarget(app, request_)),
      report_(std::move(report)),
      done_(std::move(done)),
      gate_(app.mainThread()) {
  thread_ = std::jthread([this, dataDir = app.paths().dataDir](std::stop_token stop) {
    platform::lowerCurrentThreadPriority();
    {
      // The inner scope ends the ContainerMover before the final post runs `done`.
      store::ContainerMover mover(dataDir);
      const auto& messages = request_.messages;
      // A stop is checked only between batches: 300 messages go as 0-127, 128-255 and 256-299.
      for (std::size_t start = 0; start < messages.size() && !stop.stop_requested(); start += kMoveBatch) {
        const std::vector<std::string> batch(messages.begin() + static_cast<std::ptrdiff_t>(start),
                                             messages.begin() + static_cast<std::ptrdiff_t>(
                                                                    std::min(messages.size(), start + kMoveBatch)));
        std::vector<MoveOutcome> outcomes;
        // Deletions do not use the ContainerMover; each outcome's `to` stays empty.
        if (request_.kind == MoveKind::Delete) {
          for (const auto& message : batch)
            outcomes.push_back({message, {},
                                store::removeContainer(message) ? std::string()
                                                                : std::string(texts::kCannotRemove) + message});
        } else {
          const auto results = mover.moveBatch(batch, target_);
          for (std::size_t i = 0; i < batch.size(); ++i) outcomes.push_back({batch[i], results[i].to, results[i].error});
        }
        std::lock_guard lock(mutex_);
        for (auto& outcome : outcomes) pending_.push_back(std::move(outcome));
        // Each batch posts once; since applyPending drains the whole queue, a later call may find
        // it empty.
        gate_.post([this] { applyPending(); });
      }
    }
    gate_.post([this] {
      applyPending();
      finished_ = true;
      if (done_) done_();
    });
  });
}

MessageMover::~MessageMover() {
  // The worker quits after its current batch; after the join nothing more is queued, so the last
  // applyPending takes every outcome left.
  thread_.request_stop();
  gate_.close();
  if (thread_.joinable()) thread_.join();
  applyPending();
}

void MessageMover::applyPending() {
  std::vector<MoveOutcome> outcomes;
  {
    std::lock_guard lock(mutex_);
    // The lock is held only for the swap, so the worker can keep queuing while lists change.
    outcomes.swap(pending_);
  }
  ActivityLog& log = app_.log();
  const std::string archiveBase = store::messageFolder(app_.paths().dataDir, store::kArchiveFolder);
  for (const auto& outcome : outcomes) {
    if (request_.kind == MoveKind::Delete) {
      // The line names the archive place the message would have had, as the mover's copy line does.
      log.logOnly(std::string(texts::kLogRemoving) + bothBases(outcome.from, archiveBase + std::string(fileNameOf(outcome.from))));
      if (outcome.error.empty()) {
        removeMessageRows(app_, outcome.from);
        log.logAndShow(texts::kLogRemoved);
      } else {
        log.logAndShow(outcome.error);
      }
    } else {
      // A failed move has no `to`, so its log line names the target folder plus the file name.
      const std::string target = outcome.to.empty() ? target_ + std::string(fileNameOf(outcome.from)) : outcome.to;
      log.logOnly(std::string(texts::kLogCopying) + bothBases(outcome.from, target));
      if (!outcome.error.empty()) {
        log.logAndShow(outcome.error);
      } else {
        log.logOnly(std::string(texts::kLogCopied) + bothBases(outcome.from, outcome.to));
        // Rows and catalogue change only when the path changed.
        if (outcome.to != outcome.from) moveMessageRows(app_, outcome.from, outcome.to, targetList(app_, request_));
        log.logAndShow(texts::kLogArchived);
        // Every kind but Archive, Folder included, logs the favourites line.
        if (request_.kind != MoveKind::Archive) log.logOnly(texts::kLogInFavourites);
      }
    }
    if (report_) report_(outcome);
  }
}

std::vector<MoveOutcome> runMoves(Application& app, platform::HeadlessMainThread& loop, MoveRequest request) {
  std::vector<MoveOutcome> outcomes;
  // The mover is joined when it goes out of scope at return.
  MessageMover mover(app, std::move(request), [&](const MoveOutcome& outcome) { outcomes.push_back(outcome); });
  while (!mover.finished()) loop.runFor(std::chrono::milliseconds(100));
  return outcomes;
}

void markMessages(Application& app, const std::vector<std::string>& messages, bool read) {
  if (read) app.log().logOnly(texts::kLogMarkingRead);
  for (const auto& message : messages) {
    // Each message gets a catalogue line first, so the mark has a line to change; marking goes on
    // even when that fails.
    ensureCatalogued(app, message);
    if (read)
      markMessageRead(app, message);
    else
      markMessageUnread(app, message);
  }
}

void finishInterruptedMoves(const std::string& dataDir, MessageCatalog& catalog) {
  for (const auto& move : store::resolveInterruptedMoves(dataDir))
    if (!catalog.contains(move.to)) catalog.move(move.from, move.to);
}

}  // namespace plumeroc::app
