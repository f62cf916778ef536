/*
 * Holds the message texts of the transfer engine as cp1252 byte strings, one constant each, to be
 * read where the engine reports or names things.
 */
#pragma once
// Texts of the transfer engine (cp1252).
#include <string_view>

namespace plumeroc::engine::texts {

inline constexpr std::string_view kNonConforme = "Non Conforme";
inline constexpr std::string_view kAttachmentsMissing = "Impossible de trouver les fichiers \xE0 joindre";
// The literal is split after each escape because a following letter that is also a hex digit would
// otherwise be read into the escape.
inline constexpr std::string_view kAttDecoded = "<br> - Fichier ATT d\xE9""crypt\xE9 - <br>";
inline constexpr std::string_view kSavedAs = " Enregistr\xE9 sous ";
inline constexpr std::string_view kCannotCreate = "Impossible de cr\xE9""er ";
inline constexpr std::string_view kCannotWrite = "Impossible d'\xE9""crire ";

inline constexpr std::string_view kUnreadableFile = "Fichier ILLISIBLE : ";
inline constexpr std::string_view kMimeImportTab = "Mail import\xE9 MIME ";
inline constexpr std::string_view kDefaultImportFolder = "Import";

}  // namespace plumeroc::engine::texts
