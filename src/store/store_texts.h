#pragma once
// What the store says to the user (cp1252).
#include <string_view>

namespace plumeroc::store {

// Shown (caption "Désolé", error icon) when a container cannot be unpacked for reading.
inline constexpr std::string_view kEmptyMessageText =
    "Veuillez nous excuser du d\xE9sagr\xE9ment mais le mail est vide, et ne peut donc \xEAtre affich\xE9.";
inline constexpr std::string_view kEmptyMessageCaption = "D\xE9sol\xE9";
// Added to the attention window, followed by the base path, for a container that cannot be read.
inline constexpr std::string_view kCorruptMessagePrefix = "Mail corrompu -> ";

// A folder of the data directory that cannot be made, followed by the folder.
inline constexpr std::string_view kCannotCreateFolder = "Impossible de cr\xE9""er ";
// The pack holds at most 9999 attachments.
inline constexpr std::string_view kTooManyAttachments =
    "Trop de pi\xE8""ces jointes (plus de 9999), le message ne peut pas \xEA""tre enregistr\xE9";
// The subject stored for a subject whose encoded words cannot be decoded.
inline constexpr std::string_view kUndecodableSubject = "Non Conforme";
// In a stored body, before the decoded text of a web form's ".ATT" attachment.
inline constexpr std::string_view kDecodedFormHeading = "<br> - Fichier ATT d\xE9""crypt\xE9 - <br>";
// The sender, recipient and subject of a server's message whose header cannot be read.
inline constexpr std::string_view kUnreadableHeaderAddress = "expediteur.inconnu@plumeroc.invalid";
inline constexpr std::string_view kUnreadableHeaderSubject =
    "Mail mal cod\xE9 -> vous pouvez quand m\xEAme le t\xE9l\xE9""charger !";

// A container that could not be copied (moved, archived), followed by the source base path, a
// blank and the destination base path.
inline constexpr std::string_view kCannotCopyPrefix = "Impossible de copier ";

// An archive folder name that is refused (outside the archive, or a working folder's ending),
// followed by the name.
inline constexpr std::string_view kRefusedFolderName = "Nom de dossier refus\xE9 : ";
// An archive folder that does not exist, followed by its name.
inline constexpr std::string_view kUnknownArchiveFolder = "Dossier d'archive introuvable : ";
// A folder that cannot be renamed or deleted, followed by its name.
inline constexpr std::string_view kCannotRenameFolder = "Impossible de renommer ";
inline constexpr std::string_view kCannotRemoveFolder = "Impossible de supprimer ";

}  // namespace plumeroc::store
