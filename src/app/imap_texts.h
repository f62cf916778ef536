/*
 * Holds the French texts, as cp1252 bytes, that the IMAP operations and the related checks write
 * to the log and to boxes. kImapOperations gives each operation its start, end and error wording,
 * one row per operation, and its rows follow the order of engine::ImapOperation. The other
 * constants are single messages. Several of them are pieces meant to be joined around a value
 * written between them, such as a UIDVALIDITY, a UID list or a folder. Every string is a constexpr
 * view of a literal, so it stays valid for the whole run.
 */
#pragma once
// What the IMAP operations say (cp1252): each operation's start, end and error words, and what
// the program tells about folders and messages. A hex escape followed by a letter a-f or a digit
// is split ("\xE9""e").
#include <string_view>

namespace plumeroc::app::texts {

// One view for each phase of an operation. Each view points at a string literal, so copying the
// struct copies no text.
struct ImapOperationTexts {
  std::string_view start, end, error;
};
// In the order of engine::ImapOperation.
inline constexpr ImapOperationTexts kImapOperations[] = {
    {"Synchronisation du serveur IMAP", "Fin de la Synchronisation du serveur IMAP", "Erreur lors de la synchronisation"},
    {"Cr\xE9""ation d'un dossier du serveur IMAP", "Fin de la cr\xE9""ation sur serveur IMAP", "Erreur lors de la cr\xE9""ation"},
    {"Renommage d'un dossier du serveur IMAP", "Fin du renommage sur serveur IMAP", "Erreur lors du renommage"},
    {"Suppression d'un dossier du serveur IMAP", "Fin de la suppression sur serveur IMAP", "Erreur lors de la r\xE9""ception"},
    {"R\xE9""cup\xE9ration des informations d'un dossier du serveur IMAP", "Fin de la r\xE9""cup\xE9ration sur serveur IMAP",
     "Erreur lors de la r\xE9""ception"},
    {"T\xE9l\xE9""chargement des mails d'un dossier du serveur IMAP", "Fin du T\xE9l\xE9""chargement sur serveur IMAP",
     "Erreur lors du t\xE9l\xE9""chargement"},
    {"Suppression des mails d'un dossier du serveur IMAP", "Fin de la suppression sur serveur IMAP",
     "Erreur lors de la suppression"},
    {"D\xE9placement des mails d'un dossier du serveur IMAP", "Fin du d\xE9placement sur serveur IMAP",
     "Erreur lors du d\xE9placement"},
};
inline constexpr std::string_view kArrow = " -> ";

inline constexpr std::string_view kImapMissingSettings = "Serveur ou nom d'utilisateur du compte manquant";
// This text opens a parenthesis that kImapFolderChangedEnd closes, so the folder's UIDVALIDITY
// value is written between the two.
inline constexpr std::string_view kImapFolderChanged =
    "Le dossier a chang\xE9 sur le serveur depuis sa liste (UIDVALIDITY ";
inline constexpr std::string_view kImapFolderChangedEnd =
    ") : ses num\xE9ros d\xE9signent d'autres mails, rien n'est fait ; affichez \xE0 nouveau les mails du dossier";
// Ends with a colon and a space, so the reason for the failed write is appended after it.
inline constexpr std::string_view kImapNotDurable = "Les mails t\xE9l\xE9""charg\xE9s n'ont pas pu \xEAtre \xE9""crits sur le disque : ";
// Ends with "UID ", so the UIDs of the messages that could not be found follow directly.
inline constexpr std::string_view kImapGone = "Mail(s) introuvable(s) dans le dossier (d\xE9j\xE0 supprim\xE9(s) ou d\xE9plac\xE9(s)), UID ";
// Also ends with "UID ", so the UIDs of the messages only marked as deleted are written after it.
inline constexpr std::string_view kImapLeftFlagged =
    "Le serveur ne sait pas effacer ces seuls mails (pas d'UIDPLUS) et d'autres mails du dossier attendent d'\xEAtre "
    "effac\xE9s : les mails choisis sont marqu\xE9s supprim\xE9s sans \xEAtre effac\xE9s, UID ";
// Starts with a separator, so it can follow a UID list and come before the folder that holds the
// copies.
inline constexpr std::string_view kImapCopiesIn = " ; leurs copies sont dans ";
inline constexpr std::string_view kImapRemoved = "Mail(s) supprim\xE9(s) sur le serveur : ";
inline constexpr std::string_view kImapMoved = "Mail(s) d\xE9plac\xE9(s) vers ";
inline constexpr std::string_view kImapFolderNotEmpty =
    "Impossible de supprimer le r\xE9pertoire n'est pas vide, supprimez les r\xE9pertoires sup\xE9rieurs.";
// The inbox node's caption, shown instead of the server name; imapFolderTree appends the message
// count to it.
inline constexpr std::string_view kImapInboxCaption = "Bo\xEEte de r\xE9""c\xE9ption";
inline constexpr std::string_view kImapInboxKept = "La bo\xEEte de r\xE9""ception ne se renomme ni ne se supprime";
// A check or a retrieval meets an IMAP account.
inline constexpr std::string_view kMailLeftToImap = "Compte IMAP";
// Starts with a colon, so it follows kMailLeftToImap and whatever is written after that text.
inline constexpr std::string_view kMailLeftToImapEnd =
    " : son courrier se consulte par les commandes IMAP (l'onglet du compte, plumeroc-cli imap)";

}  // namespace plumeroc::app::texts
