#pragma once
// What the anti-spam commands say (cp1252): the download of updated lists, the spam tab switched
// on or off, the recovery of set-aside spam.
#include <string_view>

namespace plumeroc::app::texts {

// The download of updated lists: the program log's line, then the page's log.
inline constexpr std::string_view kSpamUpdateLog = "M.A.J Spam";
inline constexpr std::string_view kDownloadingSenders = "T\xE9l\xE9""chargement de la liste d'expediteur bloqu\xE9";
inline constexpr std::string_view kDownloadingTitles = "T\xE9l\xE9""chargement de la liste de titre bloqu\xE9";
inline constexpr std::string_view kDownloadingTexts = "T\xE9l\xE9""chargement de la liste de texte bloqu\xE9";
inline constexpr std::string_view kDownloadedSenders = "T\xE9l\xE9""chargement OK de la liste d'expediteur bloqu\xE9";
inline constexpr std::string_view kDownloadedTitles = "T\xE9l\xE9""chargement OK de la liste de titre bloqu\xE9";
inline constexpr std::string_view kDownloadedTexts = "T\xE9l\xE9""chargement OK de la liste de texte bloqu\xE9";
inline constexpr std::string_view kProcessingFiles = "Traitement des fichiers";
inline constexpr std::string_view kSpamUpdatedOn = "Spam M.A.J le ";
inline constexpr std::string_view kSpamUpdatedAt = " \xE0 ";
inline constexpr std::string_view kTransferRunning = "Transfert en cours";
inline constexpr std::string_view kTransferEnded = "Fin du transfert";
inline constexpr std::string_view kDisconnected = "D\xE9""connect\xE9.";
inline constexpr std::string_view kUpdateFailed = "Mise \xE0 jour impossible : ";
inline constexpr std::string_view kNoBaseAddress = "Aucune adresse de mise \xE0 jour";

// The spam tab.
inline constexpr std::string_view kSpamFilteringOn = "Filtrage des messages poubelles activ\xE9";
inline constexpr std::string_view kLoadingFiles = "Chargement des fichiers";
inline constexpr std::string_view kSpamEngineOn = "Le moteur Anti-Spam est activ\xE9";
inline constexpr std::string_view kSpamEngineOff = "Le moteur Anti-Spam est d\xE9sactiv\xE9";
inline constexpr std::string_view kSpamFilteringOff = "D\xE9sactivation du filtrage des e-mails";

// Recovery.
inline constexpr std::string_view kNothingRecoverable =
    "Aucun mail s\xE9l\xE9""ctionn\xE9 n'est r\xE9""cup\xE9rable, ou aucun mail s\xE9l\xE9""ctionn\xE9.";
inline constexpr std::string_view kNothingRecoverableCaption = "Impossible";
inline constexpr std::string_view kNotSetAsideSpam = "Ce n'est pas un mail du dossier SPAM : ";

// The rule wizard from the lists.
inline constexpr std::string_view kRuleWizardLog = "Utilisation assistant SPAM";

// The list pages' "Sauvegarder la liste".
inline constexpr std::string_view kSendersExported = "Les emails spams sont sauvegard\xE9s dans ";
inline constexpr std::string_view kTitlesExported = "Les titres spams sont sauvegard\xE9s dans ";
inline constexpr std::string_view kExportCaption = "Information";

}  // namespace plumeroc::app::texts
