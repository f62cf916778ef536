#pragma once
// Moving, archiving and deleting stored messages: the mover task. The files are handled on a
// worker of lower priority (store::ContainerMover: a durable copy under a free name before the
// source goes); each message done is then applied on the main thread: its rows leave the lists
// (and join the target's list), its catalogue line follows it, the log tells it.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/application.h"
#include "app/worker_gate.h"

namespace plumeroc::app {

enum class MoveKind { Archive, Favourites, Folder, Delete };

struct MoveRequest {
  MoveKind kind = MoveKind::Archive;
  // Archive: the archive folder ("" or store::kArchiveRootMarker for the root); Folder: an
  // account folder name or a user folder's directory name.
  std::string folder;
  std::vector<std::string> messages;  // container paths
};

struct MoveOutcome {
  std::string from;
  std::string to;     // the new container path; "" for a deletion and a failure
  std::string error;  // "" when done
};

// The folder (ending with '/') the request sends its messages to; "" for a deletion. Throws
// std::invalid_argument, in the program's words, for a refused archive folder name or a folder
// without a list.
std::string moveTarget(const Application& app, const MoveRequest& request);

class MessageMover {
 public:
  using Report = std::function<void(const MoveOutcome&)>;
  // Starts the worker (the target is checked first: std::invalid_argument). Every outcome is
  // applied and then given to `report` on the main thread; `done` runs there after the last.
  MessageMover(Application& app, MoveRequest request, Report report = {}, std::function<void()> done = {});
  // Stops after the batch being moved and joins; the outcomes not yet applied are applied here
  // (on the main thread), so lists and catalogue follow every file that moved.
  ~MessageMover();
  MessageMover(const MessageMover&) = delete;
  MessageMover& operator=(const MessageMover&) = delete;

  bool finished() const { return finished_; }

 private:
  void applyPending();

  Application& app_;
  MoveRequest request_;
  std::string target_;
  Report report_;
  std::function<void()> done_;
  std::mutex mutex_;
  std::vector<MoveOutcome> pending_;
  bool finished_ = false;
  WorkerGate gate_;
  std::jthread thread_;
};

// Runs a request to its end on the calling (main) thread's loop: for the command line.
std::vector<MoveOutcome> runMoves(Application& app, platform::HeadlessMainThread& loop, MoveRequest request);

// Marks the messages read or unread: their rows' icons and their catalogue lines.
void markMessages(Application& app, const std::vector<std::string>& messages, bool read);

// At start-up, before the lists are read: moves a crash interrupted are finished
// (store::resolveInterruptedMoves) and their catalogue lines follow the messages.
void finishInterruptedMoves(const std::string& dataDir, MessageCatalog& catalog);

}  // namespace plumeroc::app
