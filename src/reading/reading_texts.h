/*
 * Holds the fixed texts of the reading window: captions, box messages, status lines, questions and
 * the HTML pieces of a reply's heading. They are cp1252 byte strings grouped by the step that
 * shows them, each a view over a literal, so they can be compared or joined without a copy.
 */
#pragma once
// What the reading window says (cp1252). A hex escape followed by a letter a-f or a digit is
// split ("\xE9""e") so that the escape ends where it should.
#include <string_view>

namespace plumeroc::reading::texts {

inline constexpr std::string_view kWindowCaption = "Lecture d'un message";

// Opening.
inline constexpr std::string_view kCaptionAttentionDot = "Attention.";
inline constexpr std::string_view kReadingWhileSending = "Impossible de lire les messages pendant l'envoi de ceux-ci !";
inline constexpr std::string_view kOpening = "Ouverture et chargement du message";
// The line break inside is the pair CR LF, as in the other two-line boxes of this file. The two
// blocking questions are the exception: they use a lone CR.
inline constexpr std::string_view kLoadFailed =
    "Impossible de charger correctement le mail.\r\nExecutez une r\xE9paration pour corriger le probl\xE8me.";
inline constexpr std::string_view kOutboxLoadFailed =
    "Impossible de charger le fichier .mail\r\nVeuillez executer une r\xE9paration.";
inline constexpr std::string_view kPasswordCaption = "Password";
inline constexpr std::string_view kPasswordRejected = "Mot de passe rejet\xE9 !";

// The attachment thread.
inline constexpr std::string_view kExtractionStart = "Chargement de l'utilitaire d'extraction de pi\xE8""ces jointes";
inline constexpr std::string_view kFullyLoaded = "Mail enti\xE8rement charg\xE9";
inline constexpr std::string_view kSecuredTextCaption = "Coding";
// Shows the escape rule at work. Written as one piece, "s\xE9curis" would make the escape take
// "\xE9c", because c is a hex digit. That gives the single value 0xE9C, which does not fit in a
// char. The split makes the escape stop after E9.
inline constexpr std::string_view kSecuredTextFound =
    "Un texte s\xE9""curis\xE9 a \xE9t\xE9 d\xE9t\xE9""ct\xE9 !\r\nVoulez vous le d\xE9""crypter ?";
inline constexpr std::string_view kCaptionAttention = "Attention";
inline constexpr std::string_view kPackCorrupt =
    "Les fichiers sont corrompus, ou ont \xE9t\xE9 supprim\xE9s pour une raison de s\xE9""curit\xE9.\r\nCe message ne "
    "s'affiche qu'une seule fois !";
// A prefix: the name of what is repaired is put after it, so it ends with a space. "\xE9p" needs
// no split, because p is not a hex digit.
inline constexpr std::string_view kPackRepaired = "R\xE9paration de ";
// Logged for an attachment whose name would leave the attachment folder; followed by the name.
inline constexpr std::string_view kAttachmentNameRefused = "Pi\xE8""ce jointe ignor\xE9""e (nom de fichier refus\xE9) : ";
// Opening and closing pieces around a size figure. The closing one ends with a space, so whatever
// follows does not touch the figure.
inline constexpr std::string_view kKiloOpen = " (";
inline constexpr std::string_view kKiloClose = " ko) ";

// Browser commands.
inline constexpr std::string_view kCopyStatus = "Copie";
inline constexpr std::string_view kCopyFailed = "Impossible de copier";
inline constexpr std::string_view kPrintStatus = "Impression ...";
inline constexpr std::string_view kPrintFailed = "Impossible d'imprimer";
inline constexpr std::string_view kFindStatus = "Recherche ...";
inline constexpr std::string_view kSaveTextStatus = "Sauvegarde au format TEXTE";
inline constexpr std::string_view kSaveHtmlStatus = "Sauvegarde au format HTML";
inline constexpr std::string_view kMailSaved = "Le message a \xE9t\xE9 sauvegard\xE9 !";
// Captions of the boxes that the messages of this group appear in.
inline constexpr std::string_view kCaptionConfirmation = "Confirmation";
inline constexpr std::string_view kCaptionError = "Erreur";
inline constexpr std::string_view kCaptionInformation = "Informations";
// A copy that could not be written (mail, text or attachment).
inline constexpr std::string_view kSaveFailed = "Impossible de sauvegarder le fichier !";

// Archive, favourites, delete.
inline constexpr std::string_view kWaitForLoading = "Veuillez attendre la fin du chargement du mail";
inline constexpr std::string_view kCaptionAttentionDots = "Attention ...";
inline constexpr std::string_view kAskArchive = "Voulez-vous archiver le message ?";
inline constexpr std::string_view kArchiveDone = "Archivage OK";
// Each failure text of this group starts with "ERREUR -> ", so it can be told apart at once from
// its question and its success text.
inline constexpr std::string_view kArchiveFailed = "ERREUR -> Impossible d'archiver";
inline constexpr std::string_view kCaptionFavouritesAsk = "Favoris ;-)";
inline constexpr std::string_view kAskFavourites = "Voulez-vous ajouter le message aux favoris ?";
inline constexpr std::string_view kCaptionFavourites = "Favoris";
inline constexpr std::string_view kAlreadyFavourite = "Message d\xE9j\xE0 dans vos favoris";
inline constexpr std::string_view kFavouritesFailed = "ERREUR -> Impossible d'ajouter aux favoris";
inline constexpr std::string_view kAskDelete = "Voulez-vous supprimer le message ?";
inline constexpr std::string_view kDeleteFailed = "ERREUR -> Impossible de supprimer";

// Sender and subject.
inline constexpr std::string_view kContactGroup = "G\xE9n\xE9ral";
// "\xE9""e" is split because e is a hex digit: unsplit, the escape would read as 0xE9E.
inline constexpr std::string_view kContactAdded = "Adresse ajout\xE9""e";
inline constexpr std::string_view kAddFailed = "Erreur impossible d'ajouter";
// This text and the next one break their line with a lone CR, not CR LF. Keep each as it stands
// when editing it.
inline constexpr std::string_view kAskBlockAddress =
    "Pour \xE9viter le spam de l'utilisateur vous pouvez bloquer son adresse  , mais il ne faut pas oublier que "
    "les adresses e-mails pr\xE9sentes dans votre carnet d' adresses ne sont pas analys\xE9""es\rdonc si ce contact "
    "est pr\xE9sent dans le carnet d'adresses, vous devrez le supprimer du carnet ...";
inline constexpr std::string_view kAskBlockTitle =
    "Pour \xE9viter le spam vous pouvez bloquer ce titre  , mais il ne faut pas oublier que les adresses e-mails "
    "pr\xE9sentes dans votre carnet d'adresses ne sont pas analys\xE9""es\rdonc si ce contact est pr\xE9sent dans le "
    "carnet d' adresses, vous devrez le supprimer du carnet ...";
inline constexpr std::string_view kAddressBlocked = "Adresse SPAM ajout\xE9""e";
// Ends with the escape itself, so nothing follows that could extend it and no split is needed.
inline constexpr std::string_view kTitleBlocked = "Titre SPAM ajout\xE9";

// Attachments.
inline constexpr std::string_view kVirusQuestion = "Ce message peut contenir un VIRUS voulez-vous l'ouvrir ?";
inline constexpr std::string_view kOpeningAttachment = "Ouverture de : ";

// Closing.
inline constexpr std::string_view kCleanupFailed = "Impossible de nettoyer correctement le mail...";
// Only "\xE9""f" is split, since f is a hex digit. "\xE9r" and "\xEAt" stand as they are, because
// r and t are not.
inline constexpr std::string_view kUnregisterFailed = "Impossible de r\xE9""f\xE9rencer la fen\xEAtre";

// The lines put before the quoted body of a reply.
inline constexpr std::string_view kReplyHeading =
    "<br><br><br><FONT COLOR=\"#330066\"> <STRONG> En r&eacute;ponse &agrave; votre message : </STRONG> </FONT><br> "
    "<STRONG><FONT COLOR=\"#000099\">Informations sur le message</STRONG><br> ";
// The reply heading's pieces go in this order, with the field texts between them. The sender piece
// has no leading break because kReplyHeading already ends with one. Each later piece starts a new
// line with <br>. kReplyDateEnd closes the second FONT that kReplyHeading leaves open, so it must
// come after the date.
inline constexpr std::string_view kReplySender = "Expediteur : ";
inline constexpr std::string_view kReplyRecipients = "<br> Destinataire : ";
inline constexpr std::string_view kReplySubject = "<br> Titre : ";
inline constexpr std::string_view kReplyDate = "<br> Date : ";
inline constexpr std::string_view kReplyDateEnd = "</FONT> <br>";

}  // namespace plumeroc::reading::texts
