#pragma once
// What the lists' commands on stored messages say (cp1252): questions, log lines, refusals.
#include <string_view>

namespace plumeroc::app::texts {

inline constexpr std::string_view kCaptionAttentionDots = "Attention ...";
inline constexpr std::string_view kCaptionFavouritesDots = "Favoris ...";
inline constexpr std::string_view kCaptionInformations = "Informations";
inline constexpr std::string_view kCaptionErreur = "Erreur";

inline constexpr std::string_view kLogArchiving = "Archivage d'un message";
inline constexpr std::string_view kLogArchivingChosen = "Archivage select d'un message";
// Per row archived into a chosen folder: the first line, then the second followed by the row's
// message, a vertical bar and its base path.
inline constexpr std::string_view kLogMessageFound = "DEBUG : Message trouv\xE9";
inline constexpr std::string_view kLogDebug = "DEBUG :";
inline constexpr std::string_view kLogDeleting = "Suppression d'un message";
inline constexpr std::string_view kLogFavourites = "Envoi du message dans les favoris";
inline constexpr std::string_view kAskArchiveSelected =
    "Voulez-vous archiver le(s) message(s) s\xE9l\xE9""ctionn\xE9(s) ?";
inline constexpr std::string_view kAskDeleteSelected =
    "Voulez-vous supprimer le(s) message(s) s\xE9l\xE9""ctionn\xE9(s) ?";
inline constexpr std::string_view kAskFavouritesSelected = "Envoyer le message vers les favoris ?";

// The mover's log lines; the first three are followed by the source and destination base paths.
inline constexpr std::string_view kLogCopying = "Copie du fichier ";
inline constexpr std::string_view kLogCopied = "Copie OK ";
inline constexpr std::string_view kLogRemoving = "Suppression du fichier ";
inline constexpr std::string_view kLogArchived = "Le mail est archiv\xE9";
inline constexpr std::string_view kLogInFavourites = "Le mail est dans vos favoris !";
inline constexpr std::string_view kLogRemoved = "Le mail est supprim\xE9";
inline constexpr std::string_view kCannotRemove = "Impossible de supprimer ";

// A row whose message cannot be handled; the error text follows.
inline constexpr std::string_view kUnavailableMessage =
    "Le mail est indisponible, n'est pas compatible, ou est introuvable dans la base de donn\xE9""es, il est donc "
    "impossible de le lire.\rSi ce message appara\xEEt trop souvent veuillez contacter Tessaline Merci.\r\n";

// A move's target that is no folder with a list, followed by its name.
inline constexpr std::string_view kUnknownFolder = "Dossier inconnu : ";

// Marking: the first line, then one per changed row naming its list.
inline constexpr std::string_view kLogMarkingRead = "Marquage du messageF2 T4";
inline constexpr std::string_view kLogMarkedReadPrefix = "Marquage du messageF2 ";
inline constexpr std::string_view kLogMarkedUnreadPrefix = "Marquage du message ";
// The list named after the prefix: an account list, a user-folder list, the favourites, the new
// messages; as read, then as unread (one blank more before the last three).
inline constexpr std::string_view kMarkedListRead[] = {"k58i", "y58i", " T4", " T3"};
inline constexpr std::string_view kMarkedListUnread[] = {"k58i", " y58i", " T4", " T3"};

// Blocking and the address book from the lists.
inline constexpr std::string_view kLogBlockingTitles = "Blocage Titre en masse";
inline constexpr std::string_view kLogBlockingSenders = "Blocage EMAIL en masse";
inline constexpr std::string_view kAskBlockTitles =
    "Voulez-vous bloquer le(s) titre(s) de(s) message(s) s\xE9l\xE9""ctionn\xE9(s) ?";
inline constexpr std::string_view kAskBlockSenders =
    "Voulez-vous bloquer le(s) mail(s) de(s) message(s) s\xE9l\xE9""ctionn\xE9(s) ?";
inline constexpr std::string_view kAskAddSenders =
    "Voulez-vous ajouter le(s) mail(s) de(s) message(s) s\xE9l\xE9""ctionn\xE9(s) ?";
// Each followed by the entry, then kBlockedEnd.
inline constexpr std::string_view kTitleStringBlocked = "Chaine titre : ";
inline constexpr std::string_view kMailStringBlocked = "Chaine mail : ";
inline constexpr std::string_view kBlockedEnd = " bloqu\xE9""e !";
// Followed by the sender text, then kSenderAddedEnd.
inline constexpr std::string_view kSenderAdded = "Expediteur : ";
inline constexpr std::string_view kSenderAddedEnd = " ajout\xE9 !";

inline constexpr std::string_view kLogSearchStarts = "D\xE9""but de la fonction recherche";
inline constexpr std::string_view kLogSearchEnds = "Fin de la fonction recherche";

}  // namespace plumeroc::app::texts
