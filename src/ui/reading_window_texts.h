/*
 * Holds every piece of text shown by the reading window, its menus, tool bar, four field labels,
 * remote-content bar, attachment menu, save and find dialogs, and the protected-message dialog, as
 * cp1252 byte strings. Each is a constexpr string_view, so the texts live in the program image and
 * are only borrowed, never copied here. Escaped bytes stand for accented letters, and an ampersand
 * before a letter marks the Qt accelerator key of a menu entry or button.
 */
#pragma once
// What the reading window and its dialog show (cp1252). A hex escape followed by a letter a-f or a
// digit is split ("\xE9""e") so that the escape ends where it should.
#include <string_view>

namespace plumeroc::ui::texts {

// Menus and tool bar.
inline constexpr std::string_view kReadMenuFile = "&Fichier";
// Menu entries carry one ampersand each, so the letter after it is the entry's keyboard
// accelerator within its menu.
inline constexpr std::string_view kReadSaveText = "&Enregistrer le texte";
inline constexpr std::string_view kReadSaveMail = "&Sauvegarder le mail";
inline constexpr std::string_view kReadPrint = "&Imprimer";
inline constexpr std::string_view kReadHelp = "&Besoin d'aide ?";
inline constexpr std::string_view kReadMenuHelp = "&Aide";
inline constexpr std::string_view kReadClose = "&Fermer";
inline constexpr std::string_view kReadMenuMessage = "&Message";
// The ampersand sits after the escape, and since & is not a hex digit the escape needs no split
// here.
inline constexpr std::string_view kReadReply = "R\xE9&pondre au message";
inline constexpr std::string_view kReadReplyAll = "R\xE9pondre \xE0 &tous";
inline constexpr std::string_view kReadForward = "&Transf\xE9rer";
inline constexpr std::string_view kReadArchive = "Archiver le message";
inline constexpr std::string_view kReadFavourites = "Ajouter aux favoris";
inline constexpr std::string_view kReadDelete = "&Supprimer le message";
inline constexpr std::string_view kReadNewMessage = "E&crire un nouveau message";
// Example of the split: written as one literal, the escape would read the following letter d as a
// third hex digit, giving one wrong byte in place of two letters.
inline constexpr std::string_view kReadMenuSender = "E&xp\xE9""diteur";
inline constexpr std::string_view kReadAddSender = "&Ajouter l' exp\xE9""diteur";
inline constexpr std::string_view kReadBlockAddress = "Bloquer cette adresse";
inline constexpr std::string_view kReadBlockTitle = "Bloquer ce genre de titre";
inline constexpr std::string_view kReadMenuEdit = "&Edition";
inline constexpr std::string_view kReadCopy = "&Copier";
inline constexpr std::string_view kReadFind = "&Rechercher";
// The tool bar texts repeat the menu wording without ampersands, so tool buttons take no
// accelerator.
inline constexpr std::string_view kToolReply = "R\xE9pondre";
inline constexpr std::string_view kToolReplyAll = "R\xE9pondre \xE0 tous";
inline constexpr std::string_view kToolForward = "Transf\xE9rer";
inline constexpr std::string_view kToolPrint = "Imprimer";
inline constexpr std::string_view kToolArchive = "Archiver";
inline constexpr std::string_view kToolFavourites = "Favoris";
inline constexpr std::string_view kToolDelete = "Supprimer";
// "Dans la lecture -> respecter totalement HTML": back from a followed link.
inline constexpr std::string_view kToolBackToMessage = "Revenir au mail de d\xE9part !";
// The counterpart of the button above, for when the message cannot be shown again.
inline constexpr std::string_view kBackToMessageFailed = "Impossible de retourner \xE0 l'origine !";

// The four fields.
inline constexpr std::string_view kFieldSender = "De :";
inline constexpr std::string_view kFieldDate = "Date :";
inline constexpr std::string_view kFieldRecipients = "A :";
inline constexpr std::string_view kFieldSubject = "Titre :";

// Remote content.
inline constexpr std::string_view kRemoteBlocked =
    "Le contenu distant de ce message (images, pages) a \xE9t\xE9 bloqu\xE9 pour prot\xE9ger votre vie priv\xE9""e.";
inline constexpr std::string_view kRemoteAllow = "Afficher le contenu distant";

// Attachments.
inline constexpr std::string_view kAttachmentOpen = "&Ouvrir";
inline constexpr std::string_view kAttachmentSaveAs = "&Enregistrer sous";
inline constexpr std::string_view kAttachmentReadSecured = "Lire le texte s\xE9""curis\xE9";
inline constexpr std::string_view kAttachmentDecrypt = "D\xE9""crypter la pi\xE8""ce jointe s\xE9""curis\xE9""e";
// Ends in a space, so it is a prefix that needs text after it, not a whole title.
inline constexpr std::string_view kAttachmentSaveTitle = "Enregistrement de ";
// File-dialog filters use Qt's form, a name followed by wildcard patterns in parentheses.
inline constexpr std::string_view kAttachmentFilter = "Tous (*)";

// Save dialogs.
inline constexpr std::string_view kSaveTextTitle = "Enregistrer le Message Sous ...";
inline constexpr std::string_view kSaveTextFilter = "Fichier TEXTE (*.txt)";
inline constexpr std::string_view kSaveHtmlFilter = "Fichier HTML (*.html)";
inline constexpr std::string_view kSaveMailTitle = "Enregistrer le Mail Sous ...";
inline constexpr std::string_view kSaveMailFilter = "Fichiers mail (*.pvlx)";
inline constexpr std::string_view kFindTitle = "Rechercher";
inline constexpr std::string_view kFindLabel = "Texte \xE0 rechercher :";

// The protected-message dialog.
inline constexpr std::string_view kMessagePasswordCaption = "Mail prot\xE9g\xE9 par mot de passe :";
inline constexpr std::string_view kMessagePasswordFrame = "Pour lire le mail entrez le mot de passe :";
// Two ways to accept the password; the dialog's choice starts as Refused, so leaving it any other
// way refuses.
inline constexpr std::string_view kMessagePasswordRemember = "&Lire le mail et enregistrer le mot de passe";
inline constexpr std::string_view kMessagePasswordJustRead = "&Juste lire le mail";

}  // namespace plumeroc::ui::texts
