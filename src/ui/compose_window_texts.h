/*
 * Holds every text the compose window shows, from captions, tooltips and menu labels to
 * file-dialog filters and messages, as inline constexpr string_views of cp1252 bytes grouped by
 * window area. The compose window code turns each one into a QString with qs before showing it.
 * Because they are string_views, each text carries its own length and needs no terminator. Because
 * they are inline, every file that includes the header shares one definition of each.
 */
#pragma once
// What the compose window shows (cp1252). A hex escape followed by a letter a-f or a digit is
// split ("\xE9""e") so that the escape ends where it should.
#include <string_view>

namespace plumeroc::ui::texts {

inline constexpr std::string_view kComposeFrom = "De : ";
inline constexpr std::string_view kComposeTo = "A";
inline constexpr std::string_view kComposeCc = "CC";
inline constexpr std::string_view kComposeSubject = "Objet :";
// The escape is followed by a blank, which is not a hex digit, so the string needs no split.
inline constexpr std::string_view kComposePriority = "Priorit\xE9 :";
// The attachment list's caption, on two lines.
inline constexpr std::string_view kComposeAttachmentsFirst = "Pi\xE8""ces";
// Shown on the line below kComposeAttachmentsFirst, so the two values are kept apart.
inline constexpr std::string_view kComposeAttachmentsSecond = "Jointes :";
// The letter d after the escape is a hex digit, which is why the literal is split here as well.
inline constexpr std::string_view kComposeSendNow = "Envoyer im\xE9""diatement le message";
// The trailing blank is part of the text as shown.
inline constexpr std::string_view kComposeQueue = "Mettre le message dans la file d'attente des envois ";
// In Qt menu labels, "&" marks the next letter as the keyboard accelerator and is not shown
// itself.
inline constexpr std::string_view kComposeMenuFile = "&Fichier";
// The blanks before the closing parenthesis and at the end are part of the label as it appears.
inline constexpr std::string_view kComposeQueueMenu = "&Envoyer (Attente dans bo\xEEte d'envoi ) ";
inline constexpr std::string_view kComposeAttachMenu = "&Pi\xE8""ces jointes";
inline constexpr std::string_view kComposeAttachFile = "Joindre un fichier";
inline constexpr std::string_view kComposeInsertImage = "Ins\xE9rer une image";
inline constexpr std::string_view kComposeToggleMode = "Changer de mode";
// This label and the one below name the two ways of switching between the editors.
inline constexpr std::string_view kComposeToSource = "Balancer en mode editeur HTML";
inline constexpr std::string_view kComposeToVisual = "Balancer en mode editeur texte";
inline constexpr std::string_view kComposeTemplates = "&R\xE9ponses personnalis\xE9""es";
inline constexpr std::string_view kComposeGroups = "&Ecrire \xE0 un groupe";
inline constexpr std::string_view kComposeClose = "&Fermer";
inline constexpr std::string_view kComposeBold = "Ecrire en gras";
inline constexpr std::string_view kComposeItalic = "Ecrire en Italique";
inline constexpr std::string_view kComposeUnderline = "Ecrire en soulign\xE9";
inline constexpr std::string_view kComposeOpen = "&Ouvrir";
inline constexpr std::string_view kComposeRemove = "&Supprimer";
// In a Qt filter string, ";;" separates filters and the first one is selected when the dialog
// opens. This string and the next list the same two filters in opposite order.
inline constexpr std::string_view kComposeFileFilter = "Tous les fichiers (*);;Images (*.jpg *.jpeg *.gif *.bmp *.png)";
// Images come first here, so a dialog given this filter opens on image files.
inline constexpr std::string_view kComposeImageFilter = "Images (*.jpg *.jpeg *.gif *.bmp *.png);;Tous les fichiers (*)";
inline constexpr std::string_view kComposeNoIdentity = "Aucune identification SMTP trouv\xE9""e !";
inline constexpr std::string_view kComposeCaptionAttention = "Attention";
inline constexpr std::string_view kComposeCaptionError = "Erreur !";
// Ends with a blank and kComposeBadFileEnd starts with one, so a value placed between the two
// parts is set off on both sides.
inline constexpr std::string_view kComposeBadFile = "Ce fichier n'existe pas ";
inline constexpr std::string_view kComposeBadFileEnd = " ou comporte 0 octeit !";
inline constexpr std::string_view kComposeSaveQuestion = "Voulez vous enregistrer votre mail ?";
// Ends with ": " so that a value can follow it directly.
inline constexpr std::string_view kComposeBackgroundChosen = "Arri\xE8re plan s\xE9l\xE9""ctionn\xE9 : ";
inline constexpr std::string_view kComposeCaptionImage = "Image";
inline constexpr std::string_view kComposeWriting = "Ecriture d'un mail !";

// The format band.
inline constexpr std::string_view kComposeFont = "Changer la police";
inline constexpr std::string_view kComposeSize = "Taille de la police";
inline constexpr std::string_view kComposeColour = "Changer la couleur";
inline constexpr std::string_view kComposeBackColour = "Changer la couleur de fond";
inline constexpr std::string_view kComposeAlignLeft = "Aligner vers la gauche";
inline constexpr std::string_view kComposeAlignCentre = "Aligner au centre";
inline constexpr std::string_view kComposeAlignRight = "Aligner vers la droite";
inline constexpr std::string_view kComposeIndent = "D\xE9placer le paragraphe vers la droite";
inline constexpr std::string_view kComposeOutdent = "D\xE9placer le paragraphe vers la gauche";
inline constexpr std::string_view kComposeList = "Liste";
inline constexpr std::string_view kComposeSmileys = "Smileys";
inline constexpr std::string_view kComposeBackground = "Modifier l'arri\xE8re plan";

// The background dialog.
inline constexpr std::string_view kBackgroundCaption = "Arri\xE8re-plan";
inline constexpr std::string_view kBackgroundColour = "Utiliser une couleur en arri\xE8re-plan";
inline constexpr std::string_view kBackgroundImage = "Utiliser une image en arri\xE8re-plan";
inline constexpr std::string_view kBackgroundUse = "Utiliser";
inline constexpr std::string_view kBackgroundCancel = "Annuler";
// The only filter that chooseBackground's image dialog offers.
inline constexpr std::string_view kBackgroundImageFilter = "Images (*.jpg *.jpeg *.gif *.bmp *.png)";

// Menus of the window.
inline constexpr std::string_view kComposeLoadText = "&Charger du texte";
// Both upper- and lower-case patterns are listed so that files are matched whatever the case of
// their extension.
inline constexpr std::string_view kComposeLoadFilter = "HTML Files (*.HTML *.HTM *.html *.htm);;Text Files (*.TXT *.txt)";
inline constexpr std::string_view kComposeSaveAs = "&Enregistrer Sous";
// Passed to the save dialog by chooseSaveFile as the name it proposes.
inline constexpr std::string_view kComposeSaveName = "Sans-Nom";
// chooseSaveFile offers this filter while the source editor is shown and the next one otherwise.
inline constexpr std::string_view kComposeSaveSourceFilter = "HTML Files (*.HTML *.html)";
// The "Text" prefix matters: chooseSaveFile saves plain text when the filter picked starts with
// "Text", so renaming it would change what is saved.
inline constexpr std::string_view kComposeSaveVisualFilter = "Text Files (*.TXT *.txt);;Fichiers HTML (*.html *.HTML)";
inline constexpr std::string_view kComposePrint = "&Imprimer";
// Set as the printer's document name by printOn.
inline constexpr std::string_view kComposePrintTitle = "Mail HTML de Plumeroc";
inline constexpr std::string_view kComposeMenuEdit = "&Edition";
inline constexpr std::string_view kComposeDateTime = "Date + Heure";
inline constexpr std::string_view kComposeTools = "&Outils";
inline constexpr std::string_view kComposeVariables = "&Remplacement de variables";
inline constexpr std::string_view kComposeSpelling = "&Corriger l'orthographe";
inline constexpr std::string_view kComposeVariablesNeedReply =
    "Impossible -> Pour pouvoir utiliser cette fonction, vous devez REPONDRE \xE0 un E-mail ...";
// The blanks around the word are part of the menu title.
inline constexpr std::string_view kComposeCode = " Code ";
inline constexpr std::string_view kComposeHighlightHtml = "&HTML";
inline constexpr std::string_view kComposeHighlightScript = "&Java Script";
// The Ctrl + Space given here matches the widget shortcut that buildSourceCompletion binds on the
// source editor.
inline constexpr std::string_view kComposeHelpInsert = "&Aide Language HTML - Tessaline  (  Ctrl + Space )";
inline constexpr std::string_view kComposeHelpColours = "&Aide Couleurs HTML";
inline constexpr std::string_view kComposeHelpSpecial = "&Aide Caract\xE8res sp\xE9""ciaux HTML";
inline constexpr std::string_view kComposePreview = "Pr\xE9visualiser le script HTML";
inline constexpr std::string_view kPreviewCaption = "Pr\xE9visualisation du mail";
// Appended to the data directory to name the file the preview loads; PreviewWindow removes that
// file afterwards.
inline constexpr std::string_view kPreviewFile = "buffer.html";
inline constexpr std::string_view kPreviewSelectAll = "&Tout s\xE9lectionner";

// The editors' own menu.
inline constexpr std::string_view kComposeCopy = "&Copier";
inline constexpr std::string_view kComposePaste = "&Coller";
inline constexpr std::string_view kComposeCut = "&Couper";
inline constexpr std::string_view kComposeAddFile = "&Ajouter un fichier";

// Find and replace.
inline constexpr std::string_view kComposeFind = "Chercher .. Remplacer .. Dans le mail";
inline constexpr std::string_view kFindCaption = "Chercher et remplacer dans le mail";
inline constexpr std::string_view kFindWhat = "&Chercher :";
inline constexpr std::string_view kFindReplaceWith = "Remplacer &par :";
inline constexpr std::string_view kFindMatchCase = "Respecter la c&asse (majuscules / minuscules)";
inline constexpr std::string_view kFindWholeWords = "&Mots entiers seulement";
inline constexpr std::string_view kFindNext = "&Suivant";
inline constexpr std::string_view kFindReplace = "&Remplacer";
inline constexpr std::string_view kFindReplaceAll = "Remplacer &tout";
// The same text as kComposeClose, kept separately for the find dialog.
inline constexpr std::string_view kFindClose = "&Fermer";
inline constexpr std::string_view kFindNotFound = "Texte introuvable !";
// Starts with a blank so that a number can be put in front of it.
inline constexpr std::string_view kFindReplacedCount = " remplacement(s) effectu\xE9(s) !";

}  // namespace plumeroc::ui::texts
