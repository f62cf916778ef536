/*
 * Holds the fixed texts the importers show or report, as string_view constants of cp1252 bytes,
 * with bytes above 0x7F written as hex escapes so they do not depend on how the source file is
 * encoded. Most are pieces that callers join with a path, a number or a reason, so changing a
 * separator or its spacing changes every line built from it. readSettingsFile compares a registry
 * result with kRegistryNotRegistry by value to decide that a file should be parsed as a settings
 * file, so that text must stay exactly what the registry returns.
 */
#pragma once
// Texts of the importers of other programs' data (cp1252).
#include <string_view>

namespace plumeroc::importers::texts {

// A file or a message that cannot be read: the file's name, then kBecause and why.
inline constexpr std::string_view kUnreadableFile = "Fichier ILLISIBLE : ";
// A message line is kUnreadableMessage, the file path, kMessageNumber, the message's number in its
// file, kBecause and the reason.
inline constexpr std::string_view kUnreadableMessage = "Message ILLISIBLE : ";
inline constexpr std::string_view kMessageNumber = ", message n\xB0 ";
inline constexpr std::string_view kAtOffset = " (position ";
// Joins the path or message to its reason in both file lines and message lines.
inline constexpr std::string_view kBecause = " -> ";
// Importers choose kFileMissing or kFileCannotOpen by whether the path exists, so kFileCannotOpen
// names a file that is there but would not open.
inline constexpr std::string_view kFileMissing = "fichier introuvable";
inline constexpr std::string_view kFileUnreadable = "fichier illisible ou de plus de 512 Mo";
inline constexpr std::string_view kFileEmpty = "fichier vide";
inline constexpr std::string_view kFileCannotOpen = "fichier impossible \xE0 ouvrir";
// Reported when a settings file yields no bytes, and when a named Wine prefix is found but will
// not open.
inline constexpr std::string_view kReadFailed = "lecture impossible";
inline constexpr std::string_view kMessageEmpty = "message vide";
// Reported for a Maildir message file that exists but that readFile did not give within
// MboxReader::kMaxMessage bytes.
inline constexpr std::string_view kMessageTooLarge = "message de plus de 512 Mo";
// Followed by the text of the disk error that ended the import.
inline constexpr std::string_view kInterrupted = "Importation interrompue : ";
inline constexpr std::string_view kMoreProblems = "... (les probl\xE8mes suivants ne sont pas list\xE9s)";

// The message store files ("dbx").
inline constexpr std::string_view kDbxTooShort = "fichier trop court pour un fichier dbx";
inline constexpr std::string_view kDbxNodePastEnd = "n\x9C""ud d'index au-del\xE0 de la fin du fichier";
inline constexpr std::string_view kDbxTreeTooLarge = "arbre d'index plus grand que le fichier ne peut en contenir";
inline constexpr std::string_view kDbxRecordPastEnd = "enregistrement au-del\xE0 de la fin du fichier";
inline constexpr std::string_view kDbxRecordInvalid = "enregistrement incoh\xE9rent (attributs plus longs que lui)";
// The literal is split after the escape because a hex escape takes every hex digit that follows
// it; written as one literal, the escape would swallow the next letter (e, c or f are hex digits).
inline constexpr std::string_view kDbxBlockPastEnd = "bloc de donn\xE9""es au-del\xE0 de la fin du fichier";
inline constexpr std::string_view kDbxBlockTooLarge = "bloc de donn\xE9""es de plus de 512 octets";
inline constexpr std::string_view kDbxChainLoop = "cha\xEEne de blocs de donn\xE9""es qui boucle";
inline constexpr std::string_view kDbxBlocksShared = "messages plus longs que le fichier ne peut en contenir";
// Reported after the store folder's path when no folders.dbx is found in that folder or it does
// not open.
inline constexpr std::string_view kDbxNoFolderList = "folders.dbx introuvable dans ce dossier";
inline constexpr std::string_view kDbxStoreNotFound = "Dossier de stockage de Outlook Express introuvable";
// Each stored message adds a trace line made of this caption and the stored message's subject.
inline constexpr std::string_view kExtracting = "Extraction de : ";
// The user folder of a raw message, mbox or Maildir import: this caption, then its folder name.
inline constexpr std::string_view kMimeImportTab = "Mail import\xE9 MIME ";
// The folder for dropped mail when the user typed no name; every dropped path, whatever its kind,
// goes into it.
inline constexpr std::string_view kDefaultImportFolder = "Import";
// The Outlook Express import always stores into kOutlookImportFolder, which is added under the
// kOutlookImportTab caption once the messages are read.
inline constexpr std::string_view kOutlookImportTab = "Mail import\xE9 de Outlook Express";
inline constexpr std::string_view kOutlookImportFolder = "ImportationOutlook";
// Passed, with the folder's name appended, to the ask callback; a false answer skips that folder's
// messages.
inline constexpr std::string_view kAskFolder = "Voulez vous r\xE9""cuperer les mails du dossier: ";
inline constexpr std::string_view kAskFolderCaption = "Outlook";

// mbox files and Maildir folders.
inline constexpr std::string_view kNotMbox = "ce fichier n'est pas au format mbox (pas de ligne \"From \" au d\xE9""but)";
inline constexpr std::string_view kNotMaildir = "ce dossier n'est pas un dossier Maildir (ni cur ni new)";

// Address book files (".wab").
inline constexpr std::string_view kWabNotWab = "ce fichier n'est pas un carnet d'adresses .wab";
inline constexpr std::string_view kWabTablePastEnd = "table d'index au-del\xE0 de la fin du fichier";
inline constexpr std::string_view kWabRecordPastEnd = "fiche au-del\xE0 de la fin du fichier";
inline constexpr std::string_view kWabRecordInvalid = "fiche incoh\xE9rente";
inline constexpr std::string_view kWabRecordsOverlap = "fiches plus grandes que le fichier ne peut en contenir";
inline constexpr std::string_view kWabDone = "Adresses correctements ajout\xE9""es !!";
inline constexpr std::string_view kWabFailed = "Impossible de charger le carnet d'adresses !!";
inline constexpr std::string_view kWabDoneCaption = "Fin de l'op\xE9ration";
inline constexpr std::string_view kWabGroup = "G\xE9n\xE9ral";
inline constexpr std::string_view kWabNotFound = "Carnet d'adresses par d\xE9""faut introuvable";
inline constexpr std::string_view kContactAdded = "Contact ajout\xE9 : ";
inline constexpr std::string_view kContactSkipped = "Contact d\xE9j\xE0 pr\xE9sent : ";

// Registry text.
inline constexpr std::string_view kRegistryNotRegistry = "ce fichier n'est pas un fichier de registre";
inline constexpr std::string_view kRegistryBadLines = " ligne(s) illisible(s), la premi\xE8re : ligne ";

// Settings of the other programs.
inline constexpr std::string_view kOutlookNotFound = "Outlook non trouv\xE9 ...";
inline constexpr std::string_view kIncrediMailNotFound = "Incredimail non trouv\xE9 ...";
inline constexpr std::string_view kOeLinksFound = "OE : Liens trouv\xE9s : ";
inline constexpr std::string_view kOeTrying = "OE : Tentative d'ouverture de : ";
inline constexpr std::string_view kOeVisiting = "OE : Visite de :";
inline constexpr std::string_view kSmtpFound = "Configuration Smtp trouv\xE9""e";
inline constexpr std::string_view kOePop3Found = "OE : Configuration POP3 trouv\xE9""e";
inline constexpr std::string_view kOeImapFound = "OE : Configuration IMAP trouv\xE9";
inline constexpr std::string_view kOeAskSmtp = "Outlook Express : Voulez-vous utiliser le compte S.M.T.P suivant sur Plumeroc, Serveur : ";
inline constexpr std::string_view kOeAskSmtpAccount = " ,nom du compte : ";
inline constexpr std::string_view kAskSmtpCaption = "Confirmation";
inline constexpr std::string_view kRememberPassword =
    "N'oubliez pas de rentrer votre mot de passe dans l'\xE9tape suivante ...";
inline constexpr std::string_view kRememberPasswordCaption = "Attention";
inline constexpr std::string_view kEudoraPop3Found = "Eudora : Compte POP3 trouv\xE9";
inline constexpr std::string_view kEudoraReturnFound = "Eudora : Return Adress trouv\xE9""e !";
inline constexpr std::string_view kImLinksFound = "Incredimail : Liens trouv\xE9s : ";
inline constexpr std::string_view kImTrying = "Incredimail : Tentative d'ouverture de : ";
inline constexpr std::string_view kImVisiting = "Incredimail : Visite de :";
inline constexpr std::string_view kImPop3Found = "Incredimail : Configuration POP3 trouv\xE9""e";
inline constexpr std::string_view kImAskSmtp = "Incredimail : Voulez-vous utiliser le compte S.M.T.P suivant sur Plumeroc, Serveur : ";
inline constexpr std::string_view kImAskSmtpAccount = " ,sur le compte : ";
inline constexpr std::string_view kSummaryTitle = "Voici le r\xE9sum\xE9 de l'importation :";
inline constexpr std::string_view kSummaryIdentities = " Adresse(s) de renvoie(s) ajout\xE9""e(s)";
inline constexpr std::string_view kSummaryPop3 = " Comptes POP3 ajout\xE9s";
inline constexpr std::string_view kSummaryImap = " Comptes IMAP ajout\xE9s";
inline constexpr std::string_view kSummaryCaption = "Fin de l'Importation";
inline constexpr std::string_view kAccountAdded = "Compte ajout\xE9 : ";
inline constexpr std::string_view kAccountSkipped = "Compte d\xE9j\xE0 existant : ";
inline constexpr std::string_view kIdentityAdded = "Identit\xE9 ajout\xE9""e : ";
inline constexpr std::string_view kIdentitySkipped = "Identit\xE9 d\xE9j\xE0 existante : ";
inline constexpr std::string_view kSmtpTaken = "Serveur d'envoi repris : ";
inline constexpr std::string_view kSmtpNotTaken = "Serveur d'envoi non repris : ";
// Returned alone when there is no source at all, and with " : " and the source appended when a
// folder holds none of the wanted files.
inline constexpr std::string_view kNoSettingsSource = "Aucun r\xE9glage \xE0 importer ici (ni pr\xE9""fixe Wine, ni fichier .reg, ni eudora.ini)";

}  // namespace plumeroc::importers::texts
