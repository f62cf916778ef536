/*
 * Writes and reads the attachment pack laid out in the header. buildPack folds attachments that
 * share a cut name, then writes the count, one fixed-width directory entry per name, and the
 * contents in that same order. readPackDirectory reads the count and sizes back and turns them
 * into content offsets, each checked against the pack's length. Writer and reader share the width
 * constants, so changing one changes the format on both sides.
 */
#include "store/attachment_pack.h"

#include <unordered_map>

#include "text/case.h"

namespace plumeroc::store {
namespace {

// A number wider than the field is returned whole, widening it; e.g. 7 at width 4 gives "   7".
std::string rightAligned(std::size_t n, std::size_t width) {
  std::string digits = std::to_string(n);
  return digits.size() >= width ? digits : std::string(width - digits.size(), ' ') + digits;
}

// A decimal number of at most 19 digits (blanks around it removed); nothing otherwise.
std::optional<std::size_t> decimal(std::string_view field) {
  // At most 19 digits keeps the value below 10^19, so on a 64-bit size_t the loop below cannot
  // overflow.
  const std::string_view digits = text::trim(field);
  if (digits.empty() || digits.size() > 19) return std::nullopt;
  std::size_t n = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + static_cast<std::size_t>(c - '0');
  }
  return n;
}

}  // namespace

std::optional<std::string> buildPack(const std::vector<Attachment>& attachments) {
  std::vector<const Attachment*> unique;
  std::vector<std::string> names;
  std::unordered_map<std::string, std::size_t> byName;
  for (const auto& a : attachments) {
    std::string name = a.name.substr(0, kPackNameWidth);
    // A repeated cut name keeps its first position but points to the later attachment; e.g. a (3
    // bytes), b, a (5 bytes) packs two entries, a with 5 bytes first.
    const auto [it, added] = byName.try_emplace(name, unique.size());
    if (added) {
      unique.push_back(&a);
      names.push_back(std::move(name));
    } else {
      unique[it->second] = &a;
    }
  }
  // The limit is checked after folding, so it counts distinct cut names, not attachments.
  if (unique.size() > kMaxPackEntries) return std::nullopt;
  std::string out = rightAligned(unique.size(), kPackCountWidth);
  for (std::size_t i = 0; i < unique.size(); ++i) {
    out += names[i];
    // The name was cut to the field width above, so the padding is never negative.
    out.append(kPackNameWidth - names[i].size(), ' ');
    out += rightAligned(unique[i]->content.size(), kPackSizeWidth);
  }
  for (const auto* a : unique) out += a->content;
  return out;
}

std::optional<std::size_t> packCount(std::string_view pack) { return decimal(pack.substr(0, kPackCountWidth)); }

bool packHasAttachments(std::string_view pack) {
  const auto count = packCount(pack);
  return count && *count > 0;
}

std::optional<std::vector<PackEntry>> readPackDirectory(std::string_view pack) {
  if (pack.size() < kPackCountWidth) return std::nullopt;
  const auto count = packCount(pack);
  if (!count || *count > kMaxPackEntries) return std::nullopt;
  constexpr std::size_t kEntry = kPackNameWidth + kPackSizeWidth;
  // Contents start after the directory: a count of 1 gives 4 + 120 = 124. The count is at most
  // 9999 here, so the product cannot overflow.
  std::size_t offset = kPackCountWidth + *count * kEntry;
  if (offset > pack.size()) return std::nullopt;
  std::vector<PackEntry> entries;
  entries.reserve(*count);
  for (std::size_t i = 0; i < *count; ++i) {
    const std::size_t at = kPackCountWidth + i * kEntry;
    const auto size = decimal(pack.substr(at + kPackNameWidth, kPackSizeWidth));
    // Compared with the bytes left rather than by adding, which cannot underflow because the
    // offset never passes the pack's length; bytes after the last content are not checked.
    if (!size || *size > pack.size() - offset) return std::nullopt;
    entries.push_back({std::string(text::trim(pack.substr(at, kPackNameWidth))), offset, *size});
    offset += *size;
  }
  return entries;
}

}  // namespace plumeroc::store
