#pragma once
// The files of one stored message, all named from its base path B (the path without extension):
// the container B + ".pvlx" and, while the message is written or read, the four component files
// B + ".info", ".pack", ".tmel" and ".mail". Extensions are compared without regard to case:
// the message writer and the spam record create ".INFO" and ".PACK", readers ask for ".info".
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "store/header_block.h"

namespace plumeroc::store {

inline constexpr std::string_view kContainerExtension = ".pvlx";
inline constexpr std::string_view kInfoExtension = ".info";
inline constexpr std::string_view kPackExtension = ".pack";
inline constexpr std::string_view kTextExtension = ".tmel";
inline constexpr std::string_view kHeaderExtension = ".mail";
// In the order the container holds them.
inline constexpr std::array<std::string_view, 4> kComponentExtensions = {kInfoExtension, kPackExtension,
                                                                         kTextExtension, kHeaderExtension};
// Transient companions (see the store layout).
inline constexpr std::string_view kDirectReadExtension = ".pvld";
inline constexpr std::string_view kDisplayExtension = ".html";
inline constexpr std::string_view kWorkingFolderSuffix = "FI8E";
inline constexpr std::string_view kAttachmentFolderSuffix = "TE8P";

// Body texts of the text file.
inline constexpr std::string_view kMissingBodyText = "...";
inline constexpr std::string_view kUnreadableBodyText = "Message illisible";

// B + ".pvlx".
std::string containerPath(std::string_view basePath);
// The base path of a container path: the path less its last five characters (".pvlx").
std::string basePathOf(std::string_view containerPath);

// The existing file B + extension in any letter case (the lower-case and upper-case names are
// tried first, then the folder is searched); nothing when there is none.
std::optional<std::string> findComponentFile(std::string_view basePath, std::string_view extension);

// The header block of the unpacked message B (its ".mail" file, read up to 1 MB); nothing when the
// file is missing, unreadable or not a header block.
std::optional<ParsedHeader> readHeaderFile(std::string_view basePath);

// The info file: identifier, read flag, notification state, one per line.
struct InfoFile {
  std::string identifier;
  std::string readFlag = "0";
  std::string notification = "00";
};
std::string formatInfoFile(const InfoFile& info);
// Missing lines read as empty texts.
InfoFile parseInfoFile(std::string_view content);

}  // namespace plumeroc::store
