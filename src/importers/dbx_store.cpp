#include "importers/dbx_store.h"

#include <cstdio>
#include <unordered_set>

#include "importers/importers_texts.h"

namespace plumeroc::importers {
namespace {

constexpr std::uint64_t kRootOffsetField = 48;
constexpr std::uint64_t kItemCountField = 196;
constexpr std::size_t kNodeHead = 24;
constexpr std::size_t kNodeEntry = 12;
constexpr std::size_t kRecordHead = 12;
constexpr std::size_t kBlockHead = 16;
constexpr std::uint32_t kBlockBytes = 512;

// Offsets are signed in the store: 0 or less means none.
bool isOffset(std::uint32_t value) { return static_cast<std::int32_t>(value) > 0; }

std::string at(std::string_view problem, std::uint64_t offset) {
  char hex[24];
  std::snprintf(hex, sizeof hex, "0x%llx)", static_cast<unsigned long long>(offset));
  return std::string(problem) + std::string(texts::kAtOffset) + hex;
}

// A record's attributes: the id in the low byte, a value (id >= 128) or a data-area offset above.
struct Attribute {
  unsigned id;
  std::uint32_t value;
};

class Record {
 public:
  std::vector<Attribute> attributes;
  std::string data;

  bool has(unsigned id) const {
    for (const auto& a : attributes)
      if (a.id == id) return true;
    return false;
  }
  // A zero-terminated string of the data area (to its end when unterminated).
  std::string text(std::uint32_t offset) const {
    if (offset >= data.size()) return {};
    const std::size_t end = data.find('\0', offset);
    return data.substr(offset, end == std::string::npos ? std::string::npos : end - offset);
  }
  std::optional<std::uint32_t> number(std::uint32_t offset) const {
    if (offset > data.size() || data.size() - offset < 4) return std::nullopt;
    return le32(data, offset);
  }
};

enum class Kind { Folder, Message };

// Reads the record at offset: nothing when it is not there (own offset), or reported. A folder
// record without attribute 3 or 6 is left out before its data area is read.
template <class Spend>
std::optional<Record> readRecord(const ByteSource& file, std::uint32_t offset, Kind kind,
                                 std::vector<std::string>& problems, Spend& spend) {
  std::string head;
  if (!file.read(offset, kRecordHead, head)) {
    addProblem(problems, at(texts::kDbxRecordPastEnd, offset));
    return std::nullopt;
  }
  if (le32(head, 0) != offset) return std::nullopt;
  const std::uint32_t length = le32(head, 4);
  const std::size_t count = static_cast<unsigned char>(head[10]);
  if (!file.holds(std::uint64_t{offset} + kRecordHead, length)) {
    addProblem(problems, at(texts::kDbxRecordPastEnd, offset));
    return std::nullopt;
  }
  if (4 * count > length) {
    addProblem(problems, at(texts::kDbxRecordInvalid, offset));
    return std::nullopt;
  }
  if (!spend(kRecordHead + std::uint64_t{length}, offset)) return std::nullopt;
  Record record;
  std::string entries;
  file.read(std::uint64_t{offset} + kRecordHead, 4 * count, entries);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t entry = le32(entries, 4 * i);
    record.attributes.push_back({entry & 0xFF, entry >> 8});
  }
  if (kind == Kind::Folder && !record.has(3) && !record.has(6)) return std::nullopt;
  file.read(std::uint64_t{offset} + kRecordHead + 4 * count, length - 4 * count, record.data);
  return record;
}

DbxFolder folderOf(const Record& record) {
  DbxFolder folder;
  for (const auto& a : record.attributes) {
    if (a.id == 2) folder.name = record.text(a.value);
    if (a.id == 3) folder.fileName = record.text(a.value);
    if (a.id == 128) folder.number = a.value;
    if (a.id == 129) folder.parent = a.value;
  }
  return folder;
}

DbxMessage messageOf(const Record& record) {
  DbxMessage message;
  for (const auto& a : record.attributes) {
    if (a.id == 4) message.firstBlock = record.number(a.value).value_or(0);
    if (a.id == 132) message.firstBlock = a.value;
    if (a.id == 8) message.subject = record.text(a.value);
  }
  return message;
}

// The index tree, walked in the store's order (the further node at +12, the one at +8, then each
// entry's record followed by its child) without recursion, each node once: nodes point back to
// their parents, and a hostile file may nest them as deep as it is long.
template <class Out, class Make>
DbxListing<Out> walk(const ByteSource& file, Kind kind, Make make) {
  DbxListing<Out> listing;
  if (file.size() < kItemCountField + 4) {
    addProblem(listing.problems, at(texts::kDbxTooShort, file.size()));
    return listing;
  }
  if (static_cast<std::int32_t>(*file.u32(kItemCountField)) <= 0) return listing;

  struct Step {
    std::uint32_t node;
    std::uint32_t entries;  // 0: visit the node itself
    std::uint32_t next;     // the entry to read next
  };
  std::vector<Step> steps{{*file.u32(kRootOffsetField), 0, 0}};
  std::unordered_set<std::uint32_t> visited;
  // Nodes, entries and records do not overlap in a sound file, so they never take more bytes than
  // it has: a walk that reads more goes round in circles or reads the same bytes again and again.
  std::uint64_t budget = file.size();
  auto spend = [&](std::uint64_t bytes, std::uint32_t node) {
    if (budget >= bytes) {
      budget -= bytes;
      return true;
    }
    addProblem(listing.problems, at(texts::kDbxTreeTooLarge, node));
    steps.clear();
    return false;
  };
  std::string bytes;
  while (!steps.empty()) {
    const Step step = steps.back();
    steps.pop_back();
    if (step.entries == 0) {
      if (!isOffset(step.node) || visited.count(step.node)) continue;
      if (!spend(kNodeHead, step.node)) break;
      if (!file.read(step.node, kNodeHead, bytes)) {
        addProblem(listing.problems, at(texts::kDbxNodePastEnd, step.node));
        continue;
      }
      if (le32(bytes, 0) != step.node) continue;
      visited.insert(step.node);
      const std::uint32_t count = le32(bytes, 16) >> 8;
      const std::uint32_t later = le32(bytes, 8), first = le32(bytes, 12);
      if (count > 0) {
        if (file.holds(std::uint64_t{step.node} + kNodeHead, std::uint64_t{count} * kNodeEntry))
          steps.push_back({step.node, count, 0});
        else
          addProblem(listing.problems, at(texts::kDbxNodePastEnd, step.node));
      }
      steps.push_back({later, 0, 0});
      steps.push_back({first, 0, 0});
      continue;
    }
    if (!spend(kNodeEntry, step.node)) break;
    file.read(std::uint64_t{step.node} + kNodeHead + std::uint64_t{step.next} * kNodeEntry, kNodeEntry, bytes);
    const std::uint32_t recordOffset = le32(bytes, 0), child = le32(bytes, 4);
    if (step.next + 1 < step.entries) steps.push_back({step.node, step.entries, step.next + 1});
    steps.push_back({child, 0, 0});
    if (isOffset(recordOffset))
      if (auto record = readRecord(file, recordOffset, kind, listing.problems, spend))
        listing.records.push_back(make(*record));
  }
  return listing;
}

}  // namespace

DbxListing<DbxFolder> listDbxFolders(const ByteSource& file) { return walk<DbxFolder>(file, Kind::Folder, folderOf); }

DbxListing<DbxMessage> listDbxMessages(const ByteSource& file) {
  return walk<DbxMessage>(file, Kind::Message, messageOf);
}

DbxText readDbxMessage(const ByteSource& file, std::uint32_t firstBlock, std::uint64_t& budget) {
  DbxText text;
  if (!isOffset(firstBlock)) return text;
  const auto items = file.u32(kItemCountField);
  if (!items || static_cast<std::int32_t>(*items) <= 0) return text;

  std::unordered_set<std::uint32_t> seen;
  // Every block takes its whole size in a sound file: a longer chain goes round or overlaps.
  const std::uint64_t most = file.size() / (kBlockHead + kBlockBytes) + 1;
  std::string head;
  for (std::uint32_t block = firstBlock; block != 0;) {
    const auto fail = [&](std::string_view problem) {
      text.bytes.clear();
      text.problem = at(problem, block);
    };
    if (!seen.insert(block).second || seen.size() > most) {
      fail(texts::kDbxChainLoop);
      break;
    }
    if (!file.read(block, kBlockHead, head)) {
      fail(texts::kDbxBlockPastEnd);
      break;
    }
    if (le32(head, 0) != block) break;
    const std::uint32_t count = le32(head, 8);
    if (count > kBlockBytes) {
      fail(texts::kDbxBlockTooLarge);
      break;
    }
    if (!file.holds(std::uint64_t{block} + kBlockHead, count)) {
      fail(texts::kDbxBlockPastEnd);
      break;
    }
    if (budget < kBlockHead + count) {
      fail(texts::kDbxBlocksShared);
      break;
    }
    budget -= kBlockHead + count;
    std::string part;
    file.read(std::uint64_t{block} + kBlockHead, count, part);
    text.bytes += part;
    block = le32(head, 12);
  }
  return text;
}

}  // namespace plumeroc::importers
