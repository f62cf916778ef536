#pragma once
// What the transfer dialogs, the junk assistant, the tasks window, the agenda alert and the list
// menus of the main window say (cp1252). A hex escape followed by a letter a-f or a digit is split
// ("\xE9""e") so that the escape ends where it should.
#include <string_view>

namespace plumeroc::ui::texts {

// "Mot de passe refusé :"
inline constexpr std::string_view kRefusedCaption = "Mot de passe refus\xE9 :";
inline constexpr std::string_view kPasswordGroup = "Identification";
inline constexpr std::string_view kPasswordServer = "Serveur : ";
inline constexpr std::string_view kPasswordUser = "Username : ";
inline constexpr std::string_view kPasswordChange = "&Changer le mot de passe";

// "Suppression sur le serveur ?"
inline constexpr std::string_view kDownloadCaption = "Suppression sur le serveur ?";
inline constexpr std::string_view kDownloadGroup = "Le mail a \xE9t\xE9 t\xE9l\xE9""charg\xE9";
inline constexpr std::string_view kDownloadCurrent = "Mail en cours :";
inline constexpr std::string_view kDownloadDelete = "Supprimer le message du serveur ?";
inline constexpr std::string_view kDownloadNever = "Ne plus t\xE9l\xE9""charger ce mail ?";
inline constexpr std::string_view kChoiceYes = "Oui";
inline constexpr std::string_view kChoiceNo = "Non";
inline constexpr std::string_view kDownloadSame = "M\xEAme configuration pour les autres mails";
inline constexpr std::string_view kDownloadContinue = "&Continuer";
inline constexpr std::string_view kDownloadCountdown = "Continuer (";
inline constexpr int kDownloadSeconds = 10;

// The junk assistant.
inline constexpr std::string_view kJunkCaption = "Mail(s) poubelle(s) d\xE9t\xE9""ct\xE9(s)";
inline constexpr std::string_view kJunkFiveSeconds = "Vous avez 5 secondes.";
inline constexpr std::string_view kJunkFifteenSeconds = "Vous avez 15 secondes.";
inline constexpr std::string_view kJunkOneMinute = "Vous avez 1 minute.";
inline constexpr std::string_view kJunkAllYourTime = "Vous avez tout votre temps.";
inline constexpr std::string_view kJunkLeftBefore = "Attention il vous reste ";
inline constexpr std::string_view kJunkLeftAfter = " seconde(s) !";
inline constexpr std::string_view kJunkButton = "&Supprimer les messages s\xE9lectionn\xE9s et blanchir les autres.";
inline constexpr std::string_view kJunkColumns[] = {"Serveur", "Username : ", "Objet : ", "De :",
                                                    "Date : ",  "ID :",        "Bytes :"};

// The tasks window.
inline constexpr std::string_view kTasksCaption = "Taches \xE0 \xE9""ffectuer";

// The agenda alert.
inline constexpr std::string_view kAlertCaption = "Alerte du";
inline constexpr std::string_view kAlertFrame = "Agenda :";
inline constexpr std::string_view kAlertDismiss = "Ne plus afficher cette alerte !";

// The server listing's and the outbox list's menus.
inline constexpr std::string_view kListingBlockTitle = "Bloquer ce titre";
inline constexpr std::string_view kListingBlockSender = "Bloquer cet expediteur";
inline constexpr std::string_view kOutboxRead = "&Lire";
inline constexpr std::string_view kOutboxDelete = "&Supprimer (Ne pas envoyer)";
inline constexpr std::string_view kOutboxSend = "&Envoyer le mail s\xE9lectionn\xE9";

// "Créer un rapport d'erreur ( log simple )" and its message.
inline constexpr std::string_view kLogReportSubject = "Log du ";

// "Utiliser Plumeroc par défaut".
inline constexpr std::string_view kDefaultClientButton = "Utiliser Plumeroc par d\xE9""faut";
inline constexpr std::string_view kDefaultClientDone = "Plumeroc est maintenant votre client mail par d\xE9""faut.";
inline constexpr std::string_view kDefaultClientCaption = "Information !";
inline constexpr std::string_view kDefaultClientFailed = "Impossible de faire de Plumeroc votre client mail par d\xE9""faut : ";

// "Envoyer par e-mail" in the user's file managers.
inline constexpr std::string_view kFileManagerActionsButton = "Ajouter \xAB Envoyer par e-mail \xBB aux gestionnaires de fichiers";
inline constexpr std::string_view kFileManagerActionsDone =
    "\xAB Envoyer par e-mail \xBB est propos\xE9 sur les fichiers dans Nautilus, Thunar, Nemo et Dolphin.";
inline constexpr std::string_view kFileManagerActionsNoCommand =
    "La commande shellvlx est introuvable (ni \xE0 c\xF4t\xE9 du programme ni dans PATH).";
inline constexpr std::string_view kFileManagerActionsFailed = "Impossible d'ajouter \xAB Envoyer par e-mail \xBB : ";

}  // namespace plumeroc::ui::texts
