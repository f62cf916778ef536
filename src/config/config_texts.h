#pragma once
// The configuration's messages, as the user sees them (cp1252).
#include <string_view>

namespace plumeroc::config::texts {

inline constexpr std::string_view kDuplicateAccount = "Item d\xE9j\xE0 existant !";
inline constexpr std::string_view kFolderNameMissing = "Impossible d'ajouter, veuillez donner un nom au dossier !";
inline constexpr std::string_view kFolderExists = "Impossible d'ajouter, le dossier existe d\xE9j\xE0 !";
inline constexpr std::string_view kDefaultAccountName = "Sans-Nom";
// An account's flags, in confpop3.ini and wherever an account is shown.
inline constexpr std::string_view kFlagYes = "Oui";
inline constexpr std::string_view kFlagNo = "Non";
inline constexpr std::string_view kSignatureForOthers = "Pour les autres";
// The notification texts used while reception.txt (read) and lecture.txt (receipt) do not exist.
inline constexpr std::string_view kDefaultReadNotification =
    "Bonjour ,\r\n\r\nVotre correspondant a lu votre message le %date% \xE0 %heure%.\r\n"
    "Une r\xE9ponse vous sera adress\xE9""e prochainement.\r\n\r\nMerci\r\n\r\n"
    "Ce message a \xE9t\xE9 g\xE9n\xE9r\xE9 automatiquement par Plumeroc Plus.";
inline constexpr std::string_view kDefaultReceiptNotification =
    "Bonjour ,\r\n\r\nVotre message a bien \xE9t\xE9 re\xE7u le %date% \xE0 %heure%.\r\n"
    "Il porte l'identifiant %var%.\r\n\r\nMerci\r\n\r\n"
    "Ce message a \xE9t\xE9 g\xE9n\xE9r\xE9 automatiquement par Plumeroc Plus.";

// Failures while loading, shown with the caption "ATTENTION".
inline constexpr std::string_view kCaptionAttention = "ATTENTION";
inline constexpr std::string_view kLoadFoldersFailed = "Chargement des dossiers IMPOSSIBLE";
inline constexpr std::string_view kLoadPasswordsFailed = "Chargement des mots de passes";
inline constexpr std::string_view kLoadAccountsFailed = "Chargement des Comptes POP3 impossible";
inline constexpr std::string_view kLoadSignaturesFailed = "Impossible de lancer le chargement des signatures";

}  // namespace plumeroc::config::texts
