#pragma once
// Moving stored messages between folders of the data directory without ever losing one: the
// container is copied under a free name, the copy and its folder are made durable, and only then
// is the source removed. Each move is written first to a journal in the data directory, so that
// after a crash a message found in both places is recognised (the copy is whole and holds the
// same bytes) and its source removed by resolveInterruptedMoves at the next start.
#include <string>
#include <string_view>
#include <vector>

namespace plumeroc::store {

// The journals are "move" + a number + this ending, in the data directory.
inline constexpr std::string_view kMoveJournalEnding = ".movejournal";

class ContainerMover {
 public:
  // dataDir ends with '/'.
  explicit ContainerMover(std::string dataDir);
  // The journal goes with the mover: every move it wrote has finished or failed.
  ~ContainerMover();
  ContainerMover(const ContainerMover&) = delete;
  ContainerMover& operator=(const ContainerMover&) = delete;

  // Moves the container (and drops its display copy, base + ".html") into the folder (ending
  // with '/', made when missing) and returns its new path: its own file name, or, when that name
  // is taken there, the name followed by "-1", "-2"... before ".pvlx". A container already in
  // that folder stays where it is. Throws std::runtime_error (the store's words, naming both
  // base paths) when the copy cannot be made: the source is then left as it was.
  std::string move(std::string_view container, std::string_view folder);

  // The same for several containers at once, with one flush for the whole batch at each step
  // (the journal, the copies, the removals) instead of one per message: what each became, in
  // order; a failed one keeps its source and gets the error.
  struct Result {
    std::string to;
    std::string error;
  };
  std::vector<Result> moveBatch(const std::vector<std::string>& containers, std::string_view folder);

 private:
  void record(std::string_view lines);

  std::string dataDir_;
  std::string journal_;
  int fd_ = -1;
};

// Removes a container and its display copy and makes the removal durable; false when the
// container is still there.
bool removeContainer(std::string_view container);

// A move a crash interrupted after the copy was whole: the message is now at `to` only.
struct FinishedMove {
  std::string from, to;
};
// Whether the data directory holds journals of interrupted moves.
bool hasInterruptedMoves(std::string_view dataDir);
// Reads every journal of the data directory: a message found in both places whose copy holds the
// same bytes loses its source; a copy half made (a temporary file) is removed; a source without
// its copy stays. Returns the moves that ended at their copy (the message database's lines must
// follow them), then removes the journals. Only while no mover runs (at start-up).
std::vector<FinishedMove> resolveInterruptedMoves(std::string_view dataDir);

}  // namespace plumeroc::store
