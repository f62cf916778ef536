/*
 * Holds the database file in one buffer, with each line as a view into it or into an owned string.
 * A SlotIndex maps a path's case-ignoring hash to slot numbers. Removing a line only marks its
 * slot dead, so slot numbers stay valid until the next load. A change re-encodes the line into an
 * owned string, re-indexes it under its new hash and keeps its slot. serialize() and lines() skip
 * dead slots.
 */
#include "store/message_database.h"

#include <algorithm>
#include <cstring>

#include "platform/file_io.h"
#include "text/case.h"

namespace plumeroc::store {

namespace {

std::uint64_t pathHash(std::string_view path) { return text::CaseInsensitiveHash{}(path); }

// The same path in any letter case. Paths of one store share long beginnings, and a look-up
// compares paths only where the hashes agree: mostly the same bytes.
bool samePath(std::string_view a, std::string_view b) {
  // The size test rejects most candidates cheaply, and the exact comparison avoids the slower
  // case-ignoring one when the bytes already match.
  return a.size() == b.size() && (a == b || text::equalsIgnoreCase(a, b));
}

}  // namespace

MessageDatabase::MessageDatabase() = default;

MessageDatabase::~MessageDatabase() = default;

void MessageDatabase::setLine(Entry& entry, std::string_view line) {
  // The line's bytes must outlive the entry: they sit in buffer_ or in entry.owned.
  entry.line = line;
  const FieldSpan span = databaseLinePathSpan(line);
  // Both within the first 70,000 bytes of a line: seven counted fields of at most 9,999 bytes.
  entry.pathOffset = static_cast<std::uint32_t>(span.offset);
  entry.pathSize = static_cast<std::uint32_t>(span.size);
  // This hash is stored so that unindex can find the cell again after the line has changed.
  entry.hash = pathHash(entry.path());
  entry.live = true;
}

void MessageDatabase::load(std::string content) {
  // The entries are cleared before buffer_ is replaced, so that no view points into a freed
  // buffer.
  index_.clear();
  entries_.clear();
  live_ = 0;
  buffer_ = std::make_unique<std::string>(std::move(content));
  const std::string_view text = *buffer_;
  // About one line in 200 bytes; reserving saves most reallocations of a large file.
  entries_.reserve(text.size() / 200 + 16);
  // The next CR and the next LF, each searched again only once passed.
  const auto next = [&](char c, std::size_t from) {
    const void* at = std::memchr(text.data() + from, c, text.size() - from);
    return at ? static_cast<std::size_t>(static_cast<const char*>(at) - text.data()) : text.size();
  };
  // For "a\r\nb": cr=1 and lf=2 give the line "a"; the CR LF pair moves pos to 3; both searches
  // then run again and find the end, giving "b".
  std::size_t cr = next('\r', 0), lf = next('\n', 0);
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (cr < pos) cr = next('\r', pos);
    if (lf < pos) lf = next('\n', pos);
    const std::size_t end = std::min(cr, lf);
    // When end equals pos, the line is empty (as between two LFs) and takes no slot.
    if (end > pos) {
      entries_.emplace_back();
      setLine(entries_.back(), text.substr(pos, end - pos));
    }
    pos = end + 1;
    if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ++pos;
  }
  live_ = entries_.size();
  index_.reserve(entries_.size());
  for (std::size_t slot = 0; slot < entries_.size(); ++slot) index_.insert(entries_[slot].hash, slot);
}

// A missing file counts as success; only a file that exists but cannot be read returns false.
bool MessageDatabase::loadFile(std::string_view path) {
  if (!platform::fileExists(path)) {
    load({});
    return true;
  }
  auto content = platform::readFile(path);
  load(content ? std::move(*content) : std::string());
  return content.has_value();
}

std::string MessageDatabase::serialize() const {
  std::size_t total = 0;
  // The 2 is for the CR LF written after each line.
  for (const auto& e : entries_)
    if (e.live) total += e.line.size() + 2;
  std::string out;
  out.reserve(total);
  for (const auto& e : entries_) {
    if (!e.live) continue;
    out += e.line;
    out += "\r\n";
  }
  return out;
}

void MessageDatabase::saveFile(std::string_view path) const { platform::writeFileAtomically(path, serialize()); }

std::vector<std::string_view> MessageDatabase::lines() const {
  std::vector<std::string_view> out;
  out.reserve(live_);
  for (const auto& e : entries_)
    if (e.live) out.push_back(e.line);
  return out;
}

std::optional<std::size_t> MessageDatabase::firstSlot(std::string_view path) const {
  // The first line of that path in file order, as a lookup in the list would find it.
  std::optional<std::size_t> first;
  index_.find(pathHash(path), [&](std::size_t slot) {
    // The visitor returns false so that every slot under the hash is seen; keeping the smallest
    // matching slot gives the first line in file order, whatever order the index yields.
    if ((!first || slot < *first) && samePath(path, entries_[slot].path())) first = slot;
    return false;
  });
  return first;
}

void MessageDatabase::unindex(std::size_t slot) { index_.erase(entries_[slot].hash, slot); }

void MessageDatabase::removeAt(std::size_t slot) {
  unindex(slot);
  Entry& e = entries_[slot];
  // The dead entry stays in entries_ so that the later slots keep their numbers. Its owned string
  // is freed, while loaded lines stay in buffer_.
  e.owned.reset();
  e.line = {};
  e.pathOffset = e.pathSize = 0;
  e.live = false;
  --live_;
}

bool MessageDatabase::contains(std::string_view path) const {
  // This one stops at the first match, since any line of the path answers.
  return index_.find(pathHash(path), [&](std::size_t slot) { return samePath(path, entries_[slot].path()); });
}

std::optional<DatabaseRecord> MessageDatabase::record(std::string_view path) const {
  const auto slot = firstSlot(path);
  if (!slot) return std::nullopt;
  return decodeDatabaseLine(entries_[*slot].line);
}

std::optional<std::string_view> MessageDatabase::line(std::string_view path) const {
  const auto slot = firstSlot(path);
  if (!slot) return std::nullopt;
  return entries_[*slot].line;
}

std::optional<StoredMessage> MessageDatabase::message(std::string_view path) const {
  const auto slot = firstSlot(path);
  if (!slot) return std::nullopt;
  return storedMessageOfLine(entries_[*slot].line);
}

std::optional<StoredMessage> MessageDatabase::messageForListing(std::string_view path) {
  const auto slot = firstSlot(path);
  if (!slot) return std::nullopt;
  StoredMessage decoded = storedMessageOfLine(entries_[*slot].line, LinePath::Left);
  // A line marked DANGER leaves the index and its slot here, so a later lookup of the path finds
  // nothing.
  if (decoded.identifier == kDangerIdentifier) removeAt(*slot);
  return decoded;
}

void MessageDatabase::add(const DatabaseRecord& record) {
  entries_.emplace_back();
  Entry& e = entries_.back();
  // The string lives on the heap, so the line view stays valid when entries_ reallocates and moves
  // the Entry.
  e.owned = std::make_unique<std::string>(encodeDatabaseLine(record));
  setLine(e, *e.owned);
  ++live_;
  // The new entry is the last one, so its slot is size() - 1.
  index_.insert(e.hash, entries_.size() - 1);
}

bool MessageDatabase::changeRecord(std::string_view path, void (*change)(DatabaseRecord&, std::string_view),
                                   std::string_view value) {
  const auto slot = firstSlot(path);
  if (!slot) return false;
  DatabaseRecord record = decodeDatabaseLine(entries_[*slot].line);
  // A line with no identifier is left as it stands.
  if (record.identifier.empty()) return false;
  change(record, value);
  record.origin = std::string(kOriginChanged);
  // The path, and so the hash, may change; the old cell must be erased under the old hash before
  // setLine computes the new one.
  unindex(*slot);
  Entry& e = entries_[*slot];
  // Replacing owned frees the previous changed line; setLine then points the view at the new text.
  e.owned = std::make_unique<std::string>(encodeDatabaseLine(record));
  setLine(e, *e.owned);
  index_.insert(e.hash, *slot);
  return true;
}

bool MessageDatabase::changePath(std::string_view oldPath, std::string_view newPath) {
  // These lambdas capture nothing, so they convert to the function pointer that changeRecord
  // takes.
  return changeRecord(oldPath, [](DatabaseRecord& r, std::string_view v) { r.path = std::string(v); }, newPath);
}

bool MessageDatabase::setReadFlag(std::string_view path, std::string_view readFlag) {
  return changeRecord(path, [](DatabaseRecord& r, std::string_view v) { r.readFlag = std::string(v); }, readFlag);
}

bool MessageDatabase::setNotification(std::string_view path, std::string_view notification) {
  return changeRecord(
      path, [](DatabaseRecord& r, std::string_view v) { r.notification = std::string(v); }, notification);
}

std::optional<std::string> MessageDatabase::pathInSlot(std::size_t slot) const {
  // An out-of-range number and a dead slot both give nothing.
  if (slot >= entries_.size() || !entries_[slot].live) return std::nullopt;
  return std::string(entries_[slot].path());
}

bool MessageDatabase::removeSlot(std::size_t slot, std::string_view path) {
  // An exact path comparison: if changePath renamed the line since the slot was read, the slot is
  // left alone.
  if (slot >= entries_.size() || !entries_[slot].live || entries_[slot].path() != path) return false;
  removeAt(slot);
  return true;
}

}  // namespace plumeroc::store
