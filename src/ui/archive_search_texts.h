/*
 * Holds the captions of the archive window, its folder name and folder chooser dialogs, the search
 * window, the results window and the message lists' context menu entries, as inline constexpr
 * string_views. They share plumeroc::ui::texts with the other texts headers, so a name also
 * defined in a header included alongside this one would break that translation unit's build.
 */
#pragma once
// What the archive window, its dialogs, the search window and the lists' message commands say
// (cp1252).
#include <string_view>

namespace plumeroc::ui::texts {

// The lists' context menu entries.
inline constexpr std::string_view kMarkUnread = "Marquer &comme non-lu";
// An ampersand comes before the letter Qt underlines and uses as the entry's shortcut; it is not
// shown as text.
inline constexpr std::string_view kMarkRead = "&Marquer comme lu";
inline constexpr std::string_view kToFavourites = "&Envoyer vers mes favoris";
inline constexpr std::string_view kArchiveChosen = "&Archiver et s\xE9lectionner le r\xE9pertoire";
inline constexpr std::string_view kArchive = "&Archiver";
inline constexpr std::string_view kDelete = "&Supprimer";
inline constexpr std::string_view kBlockSender = "&Bloquer l'utilisateur ( spam )";
inline constexpr std::string_view kBlockSubject = "Bloquer le titre ( spam )";
inline constexpr std::string_view kAddSenders = "&Ajouter au carnet d'adresses";
inline constexpr std::string_view kSendAll = "&Envoyer tout";
inline constexpr std::string_view kOpenArchives = "Les &archives";
inline constexpr std::string_view kOpenSearch = "&Recherche";

// The archive window.
inline constexpr std::string_view kArchivesTitle = "Les archives";
inline constexpr std::string_view kFoldersFrame = "Dossiers disponibles";
inline constexpr std::string_view kMessagesFrame = "Message(s) dans le dossier actuel";
// Each archive column caption ends in a colon, and kColumnTo also in a space, while the results
// window's column captions carry none.
inline constexpr std::string_view kColumnSubject = "Objet :";
inline constexpr std::string_view kColumnFrom = "De :";
inline constexpr std::string_view kColumnTo = "A : ";
inline constexpr std::string_view kColumnDate = "Date :";
inline constexpr std::string_view kShowFolder = "&Voir les mails du dossier";
inline constexpr std::string_view kDeleteFolder = "&Supprimer le dossier";
// Closing and reopening the quotes after the escape ends it there: the next letter is a hex digit
// and would otherwise be read into the escape's value.
inline constexpr std::string_view kCreateFolder = "&Cr\xE9""er un dossier";
inline constexpr std::string_view kRenameFolder = "&Renommer un dossier";
inline constexpr std::string_view kForward = "&Transmettre";
inline constexpr std::string_view kSendTo = "&Envoyer Vers";
inline constexpr std::string_view kCancel = "&Annuler";
// No split is needed here, as the letter after the escape is not a hex digit.
inline constexpr std::string_view kAskDeleteFolder = "\xCAtes vous sur de supprimer le r\xE9pertoire ?";
inline constexpr std::string_view kCaptionAttention = "Attention";
inline constexpr std::string_view kIdentifyingFolders = "Identification des dossiers..";
// Ends in a space, so text appended to it stays separate.
inline constexpr std::string_view kLoadingFolder = "Chargement du dossier ";

// The folder name dialog.
inline constexpr std::string_view kCreateFolderTitle = "Cr\xE9""er un dossier";
// A split follows this escape too, since the letter after it is a hex digit.
inline constexpr std::string_view kCreateFolderFrame = "Cr\xE9""ation d'un dossier";
inline constexpr std::string_view kNewFolderName = "Nouveau Dossier";
inline constexpr std::string_view kCreateFolderButton = "Cr\xE9""er le dossier";
// Its trailing space separates it from any text appended after it.
inline constexpr std::string_view kRenameFolderTitle = "Nouveau nom pour ";
inline constexpr std::string_view kRenameFolderFrame = "Renommer d'un dossier";
inline constexpr std::string_view kRenameFolderButton = "Renommer le dossier";

// The folder chooser.
inline constexpr std::string_view kChooserTitle = "Placer dans les archives :";
inline constexpr std::string_view kChooserFrame = "S\xE9lectionnez le repertoire ou vous stockerez les mails :";
inline constexpr std::string_view kChooserRoot = "Archive";
inline constexpr std::string_view kChooserButton = "Archiver !";

// The search window.
inline constexpr std::string_view kSearchTitle = "Recherche";
inline constexpr std::string_view kSearchFrame = "Recherche de mails";
inline constexpr std::string_view kSearchFrom = "Chercher \xE0 partir :";
inline constexpr std::string_view kModeAuthor = "De l'auteur";
inline constexpr std::string_view kModeTitle = "Du titre";
// The date hint is part of the caption itself; nothing here checks a typed date against it.
inline constexpr std::string_view kModeDate = "De la date ( jj/mm/aaaa )";
inline constexpr std::string_view kModeWords = "Des mots pr\xE9sents le texte";
inline constexpr std::string_view kModeIdentifier = "De son ID";
inline constexpr std::string_view kModeHelp = "Besoin d'aide ?";
// kQuit and kNext carry the same text as kAntispamQuit and kAntispamNext, and they can be in scope
// together only because their names differ.
inline constexpr std::string_view kQuit = "&Quitter";
inline constexpr std::string_view kNext = "&Suivant";
inline constexpr std::string_view kSearchAssistant = "Assistant de recherche";
inline constexpr std::string_view kSearchTextFrame =
    "Entrez ici la cha\xEEne \xE0 chercher attention l' assistant ne tient pas compte des majuscules ...";
inline constexpr std::string_view kOpenCalendar = "Ouvrir le calendrier";
inline constexpr std::string_view kClean = "Clean";
inline constexpr std::string_view kSearchRunFrame = "Chercher";
inline constexpr std::string_view kRunSearch = "Lancer la recherche";
inline constexpr std::string_view kBackFrame = "Retour";
inline constexpr std::string_view kBack = "Retour aux options de recherche";
inline constexpr std::string_view kFoundPage = "E-Mail Trouv\xE9s";
// Holds the count 0 as fixed text, with no placeholder to fill.
inline constexpr std::string_view kNoHitYet = "0 mail(s) correspondant(s)";
inline constexpr std::string_view kShowResults = "Montrer les r\xE9sultats";
inline constexpr std::string_view kNewSearch = "&Faire une nouvelle recherche";
inline constexpr std::string_view kCancelSearch = "&Annuler la recherche";

// The results window.
inline constexpr std::string_view kResultsTitle = "R\xE9sultat(s) de la recherche";
inline constexpr std::string_view kColumnAuthor = "Auteur";
inline constexpr std::string_view kColumnTitle = "Titre";
inline constexpr std::string_view kColumnDateOnly = "Date";
inline constexpr std::string_view kRead = "&Lire";
inline constexpr std::string_view kAskDeleteResult = "Voulez-vous supprimer le message s\xE9lectionn\xE9 ?";
// Differs from kCaptionAttention only by its trailing dots, so the two are distinct captions to
// keep apart when reusing one.
inline constexpr std::string_view kCaptionAttentionDots = "Attention ...";

}  // namespace plumeroc::ui::texts
