#pragma once
// Stored-message files (".pvlx") open in the program from the file managers: a shared-mime-info
// type for them in the user's data folder, a desktop entry that opens them, and that entry the
// user's default for the type (mimeapps.list). Written at every start, as the association
// always was; the files change only when their text does.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plumeroc::platform {

inline constexpr std::string_view kMessageMimeType = "application/x-plumeroc-message";
inline constexpr std::string_view kMessageEntryName = "plumeroc-message.desktop";

// The type's shared-mime-info definition.
std::string messageMimeTypeDefinition();
// The desktop entry that opens one message file with the program (cp1252 path).
std::string messageDesktopEntry(std::string_view programPath);

// Writes the three files into $XDG_DATA_HOME and $XDG_CONFIG_HOME; when the definition changed,
// runs update-mime-database on the user's MIME folder through runner (its failure is not one of
// ours: the glob is still read by the desktops that read the packages). Throws
// std::runtime_error when a folder or a file cannot be written.
using ProgramRunner = std::function<std::optional<std::string>(const std::vector<std::string>& argv)>;
void registerMessageFileType(std::string_view programPath, const ProgramRunner& runner);
void registerMessageFileType(std::string_view programPath);

}  // namespace plumeroc::platform
