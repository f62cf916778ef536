#pragma once
// What the compose window shows (cp1252). A hex escape followed by a letter a-f or a digit is
// split ("\xE9""e") so that the escape ends where it should.
#include <string_view>

namespace plumeroc::ui::texts {

inline constexpr std::string_view kComposeFrom = "De : ";
inline constexpr std::string_view kComposeTo = "A";
inline constexpr std::string_view kComposeCc = "CC";
inline constexpr std::string_view kComposeSubject = "Objet :";
inline constexpr std::string_view kComposePriority = "Priorit\xE9 :";
inline constexpr std::string_view kComposeAttachments = "Pi\xE8""ces Jointes :";
inline constexpr std::string_view kComposeSendNow = "Envoyer im\xE9""diatement le message";
inline constexpr std::string_view kComposeQueue = "Mettre le message dans la file d'attente des envois ";
inline constexpr std::string_view kComposeMenuFile = "&Fichier";
inline constexpr std::string_view kComposeQueueMenu = "&Envoyer (Attente dans bo\xEEte d'envoi ) ";
inline constexpr std::string_view kComposeAttachMenu = "&Pi\xE8""ces jointes";
inline constexpr std::string_view kComposeAttachFile = "Joindre un fichier";
inline constexpr std::string_view kComposeInsertImage = "Ins\xE9rer une image";
inline constexpr std::string_view kComposeToggleMode = "Changer de mode";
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
inline constexpr std::string_view kComposeFileFilter = "Tous les fichiers (*);;Images (*.jpg *.jpeg *.gif *.bmp *.png)";
inline constexpr std::string_view kComposeImageFilter = "Images (*.jpg *.jpeg *.gif *.bmp *.png);;Tous les fichiers (*)";
inline constexpr std::string_view kComposeNoIdentity = "Aucune identification SMTP trouv\xE9""e !";
inline constexpr std::string_view kComposeCaptionAttention = "Attention";
inline constexpr std::string_view kComposeCaptionError = "Erreur !";
inline constexpr std::string_view kComposeBadFile = "Ce fichier n'existe pas ";
inline constexpr std::string_view kComposeBadFileEnd = " ou comporte 0 octeit !";
inline constexpr std::string_view kComposeSaveQuestion = "Voulez vous enregistrer votre mail ?";
inline constexpr std::string_view kComposeImageDrop = "Ins\xE9rer un fichier image !";
inline constexpr std::string_view kComposeJustAttach = "Ajouter simplement comme pi\xE8""ce jointe";
inline constexpr std::string_view kComposeInsertInMessage = "Ins\xE9rer l'image dans le message";
inline constexpr std::string_view kComposeAsBackground = "Utiliser comme arri\xE8re plan";
inline constexpr std::string_view kComposeBackgroundChosen = "Arri\xE8re plan s\xE9l\xE9""ctionn\xE9 : ";
inline constexpr std::string_view kComposeCaptionImage = "Image";
inline constexpr std::string_view kComposeWriting = "Ecriture d'un mail !";
inline constexpr std::string_view kComposeForwardPrefix = "TR : ";

}  // namespace plumeroc::ui::texts
