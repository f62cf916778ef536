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

// The export archive (".evlx").
inline constexpr std::string_view kArchiveDamaged = "Une erreur est survenue le fichier evlx est corrompu ..";
inline constexpr std::string_view kArchiveCutRecord = "Le fichier se termine au milieu d'un enregistrement.";
// Followed by the record's name.
inline constexpr std::string_view kArchiveBadSize = "Taille illisible ou plus grande que le fichier : ";
inline constexpr std::string_view kArchiveRefusedName = "Nom refus\xE9 (hors des dossiers du logiciel) : ";
inline constexpr std::string_view kArchiveUnreadableFile = "Fichier illisible : ";
inline constexpr std::string_view kArchiveNothingImported = "Rien n'a \xE9t\xE9 import\xE9.";
inline constexpr std::string_view kExportFailed = "ERREUR impossible de joindre les fichiers !";
inline constexpr std::string_view kMissingConfigurationFiles = "Il manque des fichiers de configurations !";

// Repair: the folder of the data directory where containers that cannot be unpacked are kept.
inline constexpr std::string_view kQuarantineFolder = "QUARANTAINE";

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
