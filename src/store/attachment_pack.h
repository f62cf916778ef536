#pragma once
// The attachment pack (B + ".pack", and the pack of outbox items): the count in 4 characters,
// then per attachment a name of 100 and a size of 20 characters, then the contents one after
// the other. Numbers are decimal, right-aligned and padded with blanks; readers trim names and
// sizes.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plumeroc::store {

inline constexpr std::size_t kPackCountWidth = 4;
inline constexpr std::size_t kPackNameWidth = 100;
inline constexpr std::size_t kPackSizeWidth = 20;
inline constexpr std::size_t kMaxPackEntries = 9999;
// The pack of a message without attachments.
inline constexpr std::string_view kEmptyPack = "   0";

struct Attachment {
  std::string name;  // file name without folder, cp1252
  std::string content;
};

// The pack of the attachments, in their order. A name is cut to its first 100 characters; a
// second attachment of a name already packed replaces the first one's content in its place (the
// working folder holds one file per name). Nothing when there are more than 9999 names.
std::optional<std::string> buildPack(const std::vector<Attachment>& attachments);

struct PackEntry {
  std::string name;  // trimmed, as stored: readers that write it to disk must keep it a bare file name
  std::size_t offset = 0;  // of the content in the pack
  std::size_t size = 0;
};

// The directory of a pack, every entry checked against the pack's length; nothing when the
// count, a name or a size is malformed or the contents run past the end.
std::optional<std::vector<PackEntry>> readPackDirectory(std::string_view pack);

// The attachment count of the first four characters, trimmed; nothing when they are no number.
std::optional<std::size_t> packCount(std::string_view pack);
// Whether the pack announces at least one attachment (the list's attachment flag).
bool packHasAttachments(std::string_view pack);

}  // namespace plumeroc::store
