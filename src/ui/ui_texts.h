#pragma once
// What the windows say, as the user sees them (cp1252). A hex escape followed by a letter a-f or
// a digit is split ("\xE9""e") so that the escape ends where it should.
#include <string_view>

namespace plumeroc::ui::texts {

// The program, the splash, the start.
inline constexpr std::string_view kProgramName = "Plumeroc";
inline constexpr std::string_view kSplashText = "Interactivit\xE9 avec Windows pour de meilleures performances";
inline constexpr std::string_view kFirstStart = "Premier d\xE9marrage pour l'utilisateur ";
inline constexpr std::string_view kSafeModeLater = "Le mode de r\xE9paration (safemode) arrivera avec l'assistant de r\xE9paration : cette version ne le contient pas encore.";
inline constexpr std::string_view kPasswordCaption = "Password";
inline constexpr std::string_view kPasswordRejected = "Mot de passe rejet\xE9 !";
inline constexpr std::string_view kPasswordLogin = "Login :";
inline constexpr std::string_view kPasswordField = "Mot de passe :";
inline constexpr std::string_view kOk = "OK";

// The welcome window.
inline constexpr std::string_view kWelcomeCaption = "Bienvenue dans plumeroc PLUS";
inline constexpr std::string_view kWelcomeTitle = "Bienvenue dans Plumeroc";
inline constexpr std::string_view kWelcomeText = "Pour recevoir et envoyer vos mails il faut configurer le logiciel, cet assistant est l\xE0 pour vous aider.";
inline constexpr std::string_view kWelcomeFrame = "Cr\xE9""ation d'un nouveau compte pour ";
inline constexpr std::string_view kWelcomeBeginner = "Utiliser l'assistant pour configurer le compte, je suis d\xE9""butant et j'ai besoin d'\xEAtre guid\xE9.";
inline constexpr std::string_view kWelcomeExpert = "Vous voulez tout configurer vous m\xEAme, vous \xEAtes expert et connaissez Plumeroc.";
inline constexpr std::string_view kWelcomeStart = "&Cliquez ici pour commencer la configuration";

// The exception report.
inline constexpr std::string_view kErrorCaption = "Erreur Trouv\xE9""e !";
inline constexpr std::string_view kErrorName = "Nom de l'erreur : ";
inline constexpr std::string_view kErrorStep1 = "1) R\xE9""cup\xE9rer le plus d'informations possibles ";
inline constexpr std::string_view kErrorStep2 = "2) Contactez moi \xE0 l'adresse suivante en expliquant tout :";
inline constexpr std::string_view kErrorThanks = "Merci";
inline constexpr std::string_view kUnknownError = "Erreur inconnue";

// The main window shell.
inline constexpr std::string_view kMenuFile = "&Fichier";
inline constexpr std::string_view kMenuLog = "Log";
inline constexpr std::string_view kMenuConfiguration = "&Configuration du logiciel";
inline constexpr std::string_view kMenuReduce = "&R\xE9""duire dans le Systray ( pr\xE8s de l'horloge syst\xE8me )";
inline constexpr std::string_view kMenuBlockCheck = "&Bloquer la v\xE9rification Automatique";
inline constexpr std::string_view kMenuRestartCheck = "R&elancer la v\xE9rification automatique";
inline constexpr std::string_view kMenuBlockCheckPlain = "Bloquer la v\xE9rification Automatique";
inline constexpr std::string_view kMenuQuit = "&Quitter";
inline constexpr std::string_view kLogRead = "Lire le LOG du logiciel";
inline constexpr std::string_view kLogReportSimple = "Cr\xE9""er un rapport d'erreur ( log simple )";
inline constexpr std::string_view kLogViewTotal = "Voir le LOG TOTAL du logiciel ";
inline constexpr std::string_view kLogReportTotal = "Cr\xE9""er un rapport d'erreur ( log TOTAL )";
inline constexpr std::string_view kLogClean = "Nettoyer le log";
inline constexpr std::string_view kToolConfiguration = "Configuration";
inline constexpr std::string_view kQuitQuestion = "Voulez-vous Quitter ?";
inline constexpr std::string_view kLoadingConfiguration = "Chargement de la configuration de plumeroc";
inline constexpr std::string_view kConfigurationLoaded = "La configuration a \xE9t\xE9 charg\xE9""e";
inline constexpr std::string_view kDefaultConfiguration = "VIDE -> Chargement de la configuration par d\xE9""faut";

// The attention window.
inline constexpr std::string_view kAttentionCaption = "Attention :";
inline constexpr std::string_view kAttentionGroup = "A votre attention :";

// The tray.
inline constexpr std::string_view kTrayIdleHint = "Plumeroc";
inline constexpr std::string_view kTraySearchingHint = "Le logiciel recherche la pr\xE9sence de nouveaux messages";
inline constexpr std::string_view kTrayNewMailHint = "Vous avez des nouveaux mails";
inline constexpr std::string_view kTrayConfiguration = "&Configuration";
inline constexpr std::string_view kTrayNewMessages = "&Voir les nouveaux messages";
inline constexpr std::string_view kTrayWrite = "&Ecrire un message";
inline constexpr std::string_view kTrayRetrieve = "&T\xE9l\xE9""charger les messages";
inline constexpr std::string_view kTrayCheck = "&V\xE9rifier les messages";
inline constexpr std::string_view kTrayOpen = "&Ouvrir Plumeroc";
inline constexpr std::string_view kTrayClose = "&Fermer Plumeroc";
inline constexpr std::string_view kBalloonTitle = "Vous avez des nouveaux messages !";
inline constexpr std::string_view kBalloonTextBefore = "Vous avez ";
inline constexpr std::string_view kBalloonTextAfter = " messages sur le serveur !";

// The notification windows.
inline constexpr std::string_view kPopupBefore = "Vous avez ";
inline constexpr std::string_view kPopupAfter = " nouveau(x) message(s)";
inline constexpr std::string_view kScrollAfterCount = " nouveau(x) message(s) ,";
inline constexpr std::string_view kScrollSenders = " Les personnes suivantes vous ont \xE9""crit : ";
inline constexpr std::string_view kScrollSubjects = " , avec les sujets : ";
inline constexpr std::string_view kScrollFiltered = " ,les messages des serveurs suivants ont \xE9t\xE9 filtr\xE9s : ";

// Common captions.
inline constexpr std::string_view kCaptionAttention = "Attention";
inline constexpr std::string_view kCaptionError = "Erreur";
inline constexpr std::string_view kCaptionAttentionUpper = "ATTENTION";


}  // namespace plumeroc::ui::texts
