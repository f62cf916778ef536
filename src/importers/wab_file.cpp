/*
 * Parses a Windows address book through a ByteSource into rows of eight text columns. readWabFile
 * checks the signature and walks each header descriptor of index-table type. It hands each record
 * offset not seen in an earlier table to readRecord. readRecord checks the record against the file
 * and against a byte budget shared by all records, then decodes the properties whose ids appear in
 * kColumns through wabValueText. Problems are gathered in the listing instead of stopping the
 * read; only a bad signature ends it at once, and a spent budget stops all further records.
 */
#include "importers/wab_file.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <utility>

#include "importers/importers_texts.h"
#include "platform/date_text.h"
#include "text/cp1252.h"

namespace plumeroc::importers {
namespace {

constexpr unsigned char kSignature[16] = {0x9C, 0xCB, 0xCB, 0x8D, 0x13, 0x75, 0xD2, 0x11,
                                          0x91, 0x58, 0x00, 0xC0, 0x4F, 0x79, 0x56, 0xA4};
// 120 bytes: the 16-byte signature, two 4-byte counts and six 16-byte table descriptors.
constexpr std::size_t kHeader = 16 + 8 + 6 * 16;
constexpr std::uint32_t kIndexTable = 4000;
// Each entry holds the record id at byte 0 and the record's offset at byte 4; only the offset is
// used.
constexpr std::size_t kIndexEntry = 8;
// The head fields used are the state at byte 0 (0: deleted), the property count at byte 12 and the
// data length at byte 28.
constexpr std::size_t kRecordHead = 32;

// The MAPI property types met in the file.
constexpr std::uint32_t kI2 = 0x2, kLong = 0x3, kFloat = 0x4, kDouble = 0x5, kError = 0xA, kBoolean = 0xB,
                        kString8 = 0x1E, kUnicode = 0x1F, kSysTime = 0x40, kBinary = 0x102, kMultiple = 0x1000;
// The property ids of the eight columns.
constexpr std::uint32_t kObjectType = 0x0FFE;
// Member pointers let readRecord write a decoded value into the field whose property id matches
// the tag's high 16 bits.
constexpr std::pair<std::uint32_t, std::string WabRow::*> kColumns[] = {
    {0x3001, &WabRow::displayName},  {0x3003, &WabRow::emailAddress},   {0x3A09, &WabRow::homeTelephone},
    {0x0FFF, &WabRow::entryId},      {kObjectType, &WabRow::objectType}, {0x3A59, &WabRow::homeCity},
    {0x3A5B, &WabRow::homePostalCode}, {0x3A5D, &WabRow::homeStreet},
};

std::string at(std::string_view problem, std::uint64_t offset) {
  char hex[24];
  std::snprintf(hex, sizeof hex, "0x%llx)", static_cast<unsigned long long>(offset));
  return std::string(problem) + std::string(texts::kAtOffset) + hex;
}

std::string decimal(long long value) { return std::to_string(value); }

std::string floating(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  // std::to_chars without a format gives the shortest text that reads back to the same double,
  // e.g. the float 0.1 widened to double gives "0.10000000149011612".
  return std::string(buffer, result.ptr);
}

// FILETIME (100 ns since 1601) to the program's local date text; empty out of any calendar.
std::string timeText(std::uint64_t filetime) {
  // 11644473600 is the number of seconds from 1601 to 1970, so a FILETIME of 116444736000000000
  // becomes 0, the Unix epoch.
  const long long seconds = static_cast<long long>(filetime / 10000000) - 11644473600LL;
  // The upper bound is the last second of the year 9999.
  if (seconds < -11644473600LL || seconds > 253402300799LL) return {};
  return platform::dateText(static_cast<std::time_t>(seconds));
}

std::uint64_t le64(std::string_view bytes) {
  return static_cast<std::uint64_t>(le32(bytes, 0)) | static_cast<std::uint64_t>(le32(bytes, 4)) << 32;
}

// Reads one record: the row, nothing for a deleted record, or a problem.
// budget: the bytes the records may still take (records do not overlap in a sound file).
std::optional<WabRow> readRecord(const ByteSource& file, std::uint32_t offset, std::vector<std::string>& problems,
                                 std::uint64_t& budget) {
  std::string head;
  if (!file.read(offset, kRecordHead, head)) {
    addProblem(problems, at(texts::kWabRecordPastEnd, offset));
    return std::nullopt;
  }
  // A deleted record is neither a problem nor a charge against the budget.
  if (le32(head, 0) == 0) return std::nullopt;  // deleted
  // Held in 64 bits so 4 * count + length cannot overflow, even with both at their 32-bit maximum.
  const std::uint64_t count = le32(head, 12), length = le32(head, 28);
  const std::uint64_t tagsAt = std::uint64_t{offset} + kRecordHead;
  if (!file.holds(tagsAt, 4 * count + length)) {
    addProblem(problems, at(texts::kWabRecordPastEnd, offset));
    return std::nullopt;
  }
  // Each record charges its full size to the budget, which starts at the file size. Records whose
  // total would exceed the file must overlap, so the budget is zeroed and readWabFile reads no
  // further records.
  if (budget < kRecordHead + 4 * count + length) {
    addProblem(problems, at(texts::kWabRecordsOverlap, offset));
    budget = 0;
    return std::nullopt;
  }
  budget -= kRecordHead + 4 * count + length;
  std::string tags, data;
  file.read(tagsAt, static_cast<std::size_t>(4 * count), tags);
  file.read(tagsAt + 4 * count, static_cast<std::size_t>(length), data);

  WabRow row;
  std::size_t p = 0;
  const auto take = [&](std::size_t n) -> std::optional<std::string_view> {
    // p never passes data.size(), so the subtraction cannot wrap.
    if (n > data.size() - p) return std::nullopt;
    const std::string_view bytes = std::string_view(data).substr(p, n);
    p += n;
    return bytes;
  };
  const auto number = [&]() -> std::optional<std::uint32_t> {
    const auto bytes = take(4);
    if (!bytes) return std::nullopt;
    return le32(*bytes, 0);
  };
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t tag = le32(tags, 4 * i);
    const std::uint32_t type = tag & 0xFFFF;
    // In the data area each property repeats its tag, then a number: the value's length, or for a
    // multi-valued type the element count.
    const auto stored = number();
    const auto first = number();
    // One mismatch rejects the whole record, including columns already decoded.
    if (stored != tag || !first) {
      addProblem(problems, at(texts::kWabRecordInvalid, offset));
      return std::nullopt;
    }
    // A multi-valued property: count, total length, then the elements; none of the columns is one.
    const auto length2 = (type & kMultiple) ? number() : first;
    const auto value = length2 ? take(*length2) : std::nullopt;
    if (!value) {
      addProblem(problems, at(texts::kWabRecordInvalid, offset));
      return std::nullopt;
    }
    // A multi-valued property's bytes are consumed above so that the next property starts at the
    // right place; it fills no column.
    if (type & kMultiple) continue;
    std::string* column = nullptr;
    for (const auto& [id, member] : kColumns)
      if (tag >> 16 == id) column = &(row.*member);
    if (!column) continue;
    *column = wabValueText(type, *value);
    // The numeric object type is kept beside its text so that isContact can test it.
    if (tag >> 16 == kObjectType && type == kLong && value->size() >= 4) row.objectTypeValue = le32(*value, 0);
  }
  // A column whose property is absent stays empty text.
  return row;
}

}  // namespace

std::string wabValueText(std::uint32_t type, std::string_view value) {
  const auto fits = [&](std::size_t n) { return value.size() >= n; };
  switch (type) {
    case kI2:
      // Read as signed, so the bytes FF FF give "-1".
      return fits(2) ? decimal(static_cast<std::int16_t>(le16(value, 0))) : std::string();
    case kLong:
      return fits(4) ? decimal(static_cast<std::int32_t>(le32(value, 0))) : std::string();
    case kBoolean:
      // Four bytes are read when present, otherwise two.
      return fits(4) ? decimal(le32(value, 0)) : fits(2) ? decimal(le16(value, 0)) : std::string();
    case kFloat: {
      if (!fits(4)) return {};
      float f;
      const std::uint32_t bits = le32(value, 0);
      std::memcpy(&f, &bits, 4);
      return floating(static_cast<double>(f));
    }
    case kDouble: {
      if (!fits(8)) return {};
      double d;
      const std::uint64_t bits = le64(value);
      std::memcpy(&d, &bits, 8);
      return floating(d);
    }
    case kError:
      return {};
    case kString8:
      // Cut at the first NUL; without one, all the bytes are kept.
      return std::string(value.substr(0, value.find('\0')));
    case kUnicode: {
      std::u16string units;
      // Stops at the first NUL unit; an odd trailing byte is ignored.
      for (std::size_t i = 0; i + 1 < value.size(); i += 2) {
        const char16_t unit = le16(value, i);
        if (unit == 0) break;
        units.push_back(unit);
      }
      return text::utf16ToCp1252(units);
    }
    case kSysTime:
      return fits(8) ? timeText(le64(value)) : std::string();
    case kBinary: {
      char buffer[64];
      if (value.size() == 4)
        std::snprintf(buffer, sizeof buffer, "[Binary - Size: %d bytes] (%.8x)", 4, le32(value, 0));
      else
        std::snprintf(buffer, sizeof buffer, "[Binary - Size: %zu bytes]", value.size());
      return buffer;
    }
    default: {
      char buffer[32];
      std::snprintf(buffer, sizeof buffer, "[Unknown type %x]", type);
      return buffer;
    }
  }
}

WabListing readWabFile(const ByteSource& file) {
  WabListing listing;
  std::string header;
  // A file shorter than the header, or one whose first 16 bytes differ from kSignature, yields
  // only this problem and no rows.
  if (!file.read(0, kHeader, header) || std::memcmp(header.data(), kSignature, sizeof kSignature) != 0) {
    addProblem(listing.problems, at(texts::kWabNotWab, 0));
    return listing;
  }
  // A record listed by two index tables counts once; 4 bytes per entry keep this list smaller than
  // the file.
  std::vector<std::uint32_t> earlier, read;
  std::uint64_t budget = file.size();
  for (std::size_t t = 0; t < 6; ++t) {
    const std::size_t d = 24 + 16 * t;
    // Descriptor layout: type at byte 0, table offset at byte 8, entry count at byte 12.
    if (le32(header, d) != kIndexTable) continue;
    const std::uint32_t offset = le32(header, d + 8);
    std::uint64_t count = le32(header, d + 12);
    if (!file.holds(offset, count * kIndexEntry)) {
      addProblem(listing.problems, at(texts::kWabTablePastEnd, offset));
      // A table running past the end keeps the entries that fit; one starting past the end keeps
      // none.
      count = file.holds(offset, 0) ? (file.size() - offset) / kIndexEntry : 0;
    }
    // Offsets from the previous table join the sorted list only when a new table starts, so the
    // binary search checks against earlier tables only.
    earlier.insert(earlier.end(), read.begin(), read.end());
    std::sort(earlier.begin(), earlier.end());
    read.clear();
    std::string entry;
    for (std::uint64_t i = 0; i < count && budget > 0; ++i) {
      file.read(offset + i * kIndexEntry, kIndexEntry, entry);
      const std::uint32_t recordOffset = le32(entry, 4);
      if (std::binary_search(earlier.begin(), earlier.end(), recordOffset)) continue;
      read.push_back(recordOffset);
      if (auto row = readRecord(file, recordOffset, listing.problems, budget)) listing.rows.push_back(std::move(*row));
    }
  }
  return listing;
}

}  // namespace plumeroc::importers
