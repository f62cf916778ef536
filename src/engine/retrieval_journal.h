#pragma once
// The messages a retrieval session stored while their deletion on the server is not committed
// yet (POP3 deletes only at QUIT): one line per message, its unique id on the server (UIDL) and
// its container. A session cut short (a stop, a crash, a lost connection) leaves the file; the
// next session of the account reads it and does not store those messages a second time. A
// session that ends with an acknowledged QUIT removes it.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "net/pop3_client.h"

namespace plumeroc::engine {

// The journal's name in the account's folder (the lists read only containers there).
inline constexpr std::string_view kRetrievalJournalName = "retrieval.journal";

// The ids of a UIDL listing a session may go by, by message number: only an id that names one
// message of the listing, and one the files can hold. A faulty server that gives several messages
// the same id would otherwise have the next session delete, as already stored, messages it
// never stored; such messages go without an id (stored again after a cut, never lost).
std::unordered_map<std::uint32_t, std::string> unambiguousUids(const std::vector<net::Pop3Uid>& listing);

class RetrievalJournal {
 public:
  explicit RetrievalJournal(std::string path);
  ~RetrievalJournal();
  RetrievalJournal(const RetrievalJournal&) = delete;
  RetrievalJournal& operator=(const RetrievalJournal&) = delete;

  // Reads what an unfinished session left. A line cut by a crash is ignored.
  void load();
  // The container stored for that id by an unfinished session, when it is still there.
  std::optional<std::string> storedContainer(const std::string& uid) const;
  // Appends the entry; called before the container is written, so that no container of the
  // session can exist without its line. Not flushed: the session's group commit makes it durable.
  // Throws std::system_error.
  void record(const std::string& uid, const std::string& containerPath);
  bool exists() const;
  const std::string& path() const { return path_; }
  // The server committed the session: the journal goes.
  void clear();

 private:
  std::string path_;
  std::unordered_map<std::string, std::string> entries_;  // uid -> container path
  int fd_ = -1;
  bool endsMidLine_ = false;  // the file ends in a line a crash cut short
};

}  // namespace plumeroc::engine
