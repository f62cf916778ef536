#pragma once
// A list of messages of one account that later retrieval sessions must recognise without
// downloading them (engine/account_memory.h). One file per list in the account's folder, one
// message per line (CR LF):
//   "U " + the message's id on the server (UIDL)
//   "D " + size in bytes + " " + date text of its header (empty when the header was unreadable),
//         for a message of a server that gives no usable id
// A message is forgotten once a listing of the account no longer shows it, so the lists hold no
// more than the mailbox; a bound guards against a server that invents ids without end.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "net/pop3_client.h"

namespace plumeroc::engine {

// How a message is known from one session to the next.
struct MessageMark {
  std::string uid;       // empty: the server gave none that is usable
  std::string dateText;  // of its header; empty when unreadable (only used without an id)
  std::uint64_t size = 0;
};

// Whether an id of a UIDL listing can stand in these files and in the journal: 1 to 70
// characters from '!' to '~' (RFC 1939).
bool usableUid(std::string_view uid);

class RememberedMessages {
 public:
  // Past this many, the oldest are forgotten first.
  static constexpr std::size_t kMaxEntries = 100000;

  explicit RememberedMessages(std::string path) : path_(std::move(path)) {}

  // Reads the file; a missing or unreadable one gives an empty list. False when there was none.
  bool load();
  // The list from a file's content (lines of another kind are left out), and back.
  void read(std::string_view content);
  std::string content() const;
  bool contains(const MessageMark& mark) const { return index_.contains(entry(mark)); }
  void add(const MessageMark& mark);
  // Forgets what the account's listing no longer shows: ids missing from `uids` (only when the
  // server listed its ids: null otherwise), and id-less messages of a size no listed message has.
  void forgetMissing(const std::vector<net::Pop3Listing>& listing, const std::vector<net::Pop3Uid>* uids);
  // Writes the file atomically when the list changed since it was read, or, with `create`, when
  // there was no file. Throws std::system_error.
  void save(bool create = false);
  std::size_t size() const { return entries_.size(); }

 private:
  static std::string entry(const MessageMark& mark);

  std::string path_;
  std::vector<std::string> entries_;  // the lines, oldest first
  std::unordered_set<std::string> index_;
  bool exists_ = false;
  bool changed_ = false;
};

}  // namespace plumeroc::engine
