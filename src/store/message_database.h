#pragma once
// The message database: the lines of database.OVT in file order (the known-message list) and,
// beside each, the container path it describes (the database index), looked up without regard to
// case in constant time. Owned by the application core on its main thread; workers reach it only
// through MainThread::sync (see database_purge.h).
//
// Lines are kept in slots. Removing a line empties its slot instead of moving the others, so a
// slot number stays valid for the life of the object: the purge walks slots while the main thread
// goes on changing the database between its steps. Emptied slots are dropped at the next load.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/database_line.h"
#include "store/slot_index.h"
#include "store/stored_message.h"

namespace plumeroc::store {

class MessageDatabase {
 public:
  MessageDatabase();
  ~MessageDatabase();
  MessageDatabase(const MessageDatabase&) = delete;
  MessageDatabase& operator=(const MessageDatabase&) = delete;

  // The lines of a database.OVT text (CR LF, LF or CR ended; empty lines skipped) replace the
  // content, each indexed under its path. A line that does not decode is indexed under whatever
  // path could be read (see messageForListing).
  void load(std::string content);
  // Loads the file; a missing file gives an empty database. False (and an empty database) when
  // it exists but cannot be read.
  bool loadFile(std::string_view path);
  // The lines in file order, each followed by CR LF.
  std::string serialize() const;
  // Writes the file atomically (temporary file, fsync, rename). Throws std::system_error.
  void saveFile(std::string_view path) const;

  std::size_t size() const { return live_; }
  // The lines, in file order.
  std::vector<std::string_view> lines() const;

  // Whether the path (any letter case) has a line.
  bool contains(std::string_view path) const;
  // The decoded first line of the path (any letter case), in file order.
  std::optional<DatabaseRecord> record(std::string_view path) const;
  // The path's first line as it stands (valid until the database next changes).
  std::optional<std::string_view> line(std::string_view path) const;
  // The same line as a typed message.
  std::optional<StoredMessage> message(std::string_view path) const;
  // The same for a list being filled, which has the path from the folder (the message's path is
  // left empty): a line marked "DANGER" (it did not decode) is deleted as it is found, and what
  // could be read of it is returned for the row; the next start reads the container again.
  std::optional<StoredMessage> messageForListing(std::string_view path);
  // Appends the line of the record, indexed under its path.
  void add(const DatabaseRecord& record);
  // The path's first line gets newPath (changePath), the read flag (setReadFlag) or the
  // notification state (setNotification), and the origin "Modif by change". Each does nothing
  // (false) when the path has no line or the line's identifier is empty.
  bool changePath(std::string_view oldPath, std::string_view newPath);
  bool setReadFlag(std::string_view path, std::string_view readFlag);
  bool setNotification(std::string_view path, std::string_view notification);

  // Slots, for walking the database one step at a time (the purge). slotCount() only grows
  // until the next load.
  std::size_t slotCount() const { return entries_.size(); }
  // The path of the line in a slot; nothing when the slot is empty.
  std::optional<std::string> pathInSlot(std::size_t slot) const;
  // Empties the slot when it still holds a line of that path; true when it did.
  bool removeSlot(std::size_t slot, std::string_view path);

 private:
  struct Entry {
    std::string_view line;                // in buffer_ or in *owned
    std::unique_ptr<std::string> owned;   // lines added or changed since the load
    std::uint64_t hash = 0;               // of the path, case ignored
    std::uint32_t pathOffset = 0;
    std::uint32_t pathSize = 0;
    bool live = false;
    std::string_view path() const { return line.substr(pathOffset, pathSize); }
  };

  void setLine(Entry& entry, std::string_view line);
  std::optional<std::size_t> firstSlot(std::string_view path) const;
  void unindex(std::size_t slot);
  void removeAt(std::size_t slot);
  bool changeRecord(std::string_view path, void (*change)(DatabaseRecord&, std::string_view), std::string_view value);

  std::unique_ptr<std::string> buffer_;  // the loaded file, which the loaded lines point into
  std::vector<Entry> entries_;
  std::size_t live_ = 0;
  SlotIndex index_;
};

}  // namespace plumeroc::store
