/*
 * Defines the captions, labels, file filters and default notification texts of the settings window
 * as inline constexpr string views, grouped by page, so each has one definition however many files
 * include the header. The bytes are stored as written, and callers convert them, as the option
 * pages do with qs. Leading and trailing spaces are part of the values. The two default
 * notification texts alias the configuration's own constants, so the settings page and the
 * configuration use the same words.
 */
#pragma once
// What the settings window and its dialogs say (cp1252). A hex escape followed by a letter a-f or
// a digit is split ("\xE9""e") so that the escape ends where it should.
#include <string_view>

#include "config/config_texts.h"

namespace plumeroc::ui::texts {

// The trailing space means text appended directly after it is set apart by one space.
inline constexpr std::string_view kSettingsCaption = "Configuration pour l'utilisateur ";
inline constexpr std::string_view kSettingsFrame = "Configurez simplement votre logiciel mail ...";
inline constexpr std::string_view kSettingsSave = "Sauvegarder la configuration.";
inline constexpr std::string_view kDefaultLogon = "Defaut";

// Page names.
inline constexpr std::string_view kPageGeneral = "Options g\xE9n\xE9rales";
inline constexpr std::string_view kPageAccounts = "Cptes POP & IMAP";
inline constexpr std::string_view kPageSmtp = "Compte SMTP";
inline constexpr std::string_view kPageNotification = "Notification";
inline constexpr std::string_view kPagePlus = "Options Plus";
inline constexpr std::string_view kPageMessageId = "Message + ID";
inline constexpr std::string_view kPageFolders = "Gestion des dossiers";
inline constexpr std::string_view kPageInterface = "Interface";
// A worked case of the split: in one literal, \xE9curit would read \xE9c as a single escape, since
// c is a hex digit and a hex escape takes every hex digit that follows. The closing \xE9 needs no
// split because the literal ends there.
inline constexpr std::string_view kPageSecurity = "S\xE9""curit\xE9";
inline constexpr std::string_view kPageAntiSpam = "Configuration de l'outil Anti-Spam";

// Options générales.
// On Linux the program starts with the desktop session (an autostart entry), not with Windows.
inline constexpr std::string_view kFrameSession = "Session du bureau";
inline constexpr std::string_view kStartWithSession = "D\xE9marrer avec la session";
inline constexpr std::string_view kDontStartWithSession = "Ne pas d\xE9marrer avec la session";
inline constexpr std::string_view kStartWithSessionHint =
    "Plumeroc d\xE9marre dans la zone de notification \xE0 l'ouverture de votre session "
    "(d\xE9marrage automatique du bureau)";
inline constexpr std::string_view kStartRemoveFailed =
    "Impossible de supprimer le d\xE9marrage de Plumeroc avec la session ...";
inline constexpr std::string_view kStartAddFailed = "Impossible de faire d\xE9marrer Plumeroc avec la session";
inline constexpr std::string_view kFrameCheck = "V\xE9rification des nouveaux mails";
// Two spaces matter here: this value ends with a space and kMinutes starts with one, so a count
// placed between them reads with single spaces. The e after the arrival escape is a hex digit,
// hence its split.
inline constexpr std::string_view kCheckEveryBefore = "V\xE9rifier l'arriv\xE9""e de nouveaux mails toutes les ";
inline constexpr std::string_view kFrameSend = "Envoyer les mails";
inline constexpr std::string_view kSendEveryBefore = "Envoyer les mails toutes les ";
inline constexpr std::string_view kMinutes = " minutes";
inline constexpr std::string_view kFrameHelp = "Aide ( Bulles d'aides )";
// The delays in these three captions are words only; nothing in this header sets a tooltip delay.
inline constexpr std::string_view kBubbleBeginner = "Mode d\xE9""butant ( Bulle apr\xE8s 1 ms )";
inline constexpr std::string_view kBubbleNormal = "Mode Normal ( Bulle apr\xE8s 2000 ms )";
inline constexpr std::string_view kBubblePro = "Mode Pro ( Bulle apr\xE8s 10 000 ms )";
inline constexpr std::string_view kFrameStartup = "Option de d\xE9marrage";
inline constexpr std::string_view kStartNothing = "Ne rien faire";
inline constexpr std::string_view kStartCheck = "V\xE9rifier les nouveaux mails";
// Only the second escape is split: l is not a hex digit, but c is.
inline constexpr std::string_view kStartRetrieve = "T\xE9l\xE9""charger les mails sur les serveurs";

// Accounts.
inline constexpr std::string_view kColServer = "Serveur";
inline constexpr std::string_view kColPort = "Port";
inline constexpr std::string_view kColUser = "Nom d'utilisateur";
inline constexpr std::string_view kColPassword = "Mot de passe";
inline constexpr std::string_view kColService = "Service Clientel";
inline constexpr std::string_view kColName = "Nom";
inline constexpr std::string_view kColType = "Type";
inline constexpr std::string_view kColSsl = "SSL/TLS";
inline constexpr std::string_view kColChecking = "Checking";
inline constexpr std::string_view kAdd = "Ajouter";
// In Qt captions an ampersand marks the next letter as the keyboard mnemonic, and the ampersand
// itself is not shown.
inline constexpr std::string_view kMenuModify = "&Modifier";
inline constexpr std::string_view kMenuDelete = "&Supprimer";
inline constexpr std::string_view kMenuPreferred = "&Rendre prioritaire";
inline constexpr std::string_view kAccountAddCaption = "Ajouter";
inline constexpr std::string_view kAccountModifyCaption = "Modifier un compte";
inline constexpr std::string_view kAccountServer = "Serveur :";
inline constexpr std::string_view kAccountPort = "Port :";
inline constexpr std::string_view kAccountUser = "Nom d'utilisateur :";
inline constexpr std::string_view kAccountPassword = "Mot de passe : ";
inline constexpr std::string_view kAccountName = "Pour finir donnez un nom \xE0 la connection";
inline constexpr std::string_view kAccountPop3 = "P.O.P 3";
inline constexpr std::string_view kAccountImap = "I.M.A.P (beta)";
inline constexpr std::string_view kAccountService = "Utiliser le pour cr\xE9""er votre service client\xE8le ( Message Id )";
inline constexpr std::string_view kAccountSsl = "Le serveur demande une connection s\xE9""curis\xE9""e (SLL)";
inline constexpr std::string_view kAccountCheck = "Notifier l'arriv\xE9 de nouveaux mails sur ce compte !";
inline constexpr std::string_view kAccountAddButton = "Ajouter !";
inline constexpr std::string_view kAccountModifyButton = "Modifier !";
inline constexpr std::string_view kChooseServer = "Choisissez votre serveur";
// The login method of an account and of the sending server.
inline constexpr std::string_view kLoginMethod = "Connexion :";
inline constexpr std::string_view kLoginPassword = "Mot de passe";
inline constexpr std::string_view kLoginOAuth2 = "OAuth2";
inline constexpr std::string_view kLoginProvider = "Fournisseur :";
// \x85 ends the literal, so nothing can extend the escape.
inline constexpr std::string_view kSignIn = "Se connecter\x85";
inline constexpr std::string_view kSignInWaiting = "Autorisez Plumeroc dans la page ouverte par le navigateur\x85";
inline constexpr std::string_view kSignedIn = "Connect\xE9"" : le compte peut relever et envoyer";
inline constexpr std::string_view kNotSignedIn = "Pas encore connect\xE9";
inline constexpr std::string_view kSignInNeedsUser = "Indiquez d'abord l'adresse (nom d'utilisateur) du compte";

// SMTP.
inline constexpr std::string_view kSmtpServer = "Serveur : ";
inline constexpr std::string_view kSmtpPort = "Port :";
inline constexpr std::string_view kSmtpType = "Type :";
inline constexpr std::string_view kSmtpNoAuth = "Pas d'authentification";
inline constexpr std::string_view kSmtpAuth = "Authentification User + Pass";
inline constexpr std::string_view kSmtpLogin = "Log-In";
inline constexpr std::string_view kSmtpUsername = "Username :";
inline constexpr std::string_view kSmtpPassword = "Password :";
inline constexpr std::string_view kSmtpSsl = "Le serveur demande une connection s\xE9""curis\xE9""e SSL";
inline constexpr std::string_view kSmtpMore = "Informations suppl\xE9mentaires";
inline constexpr std::string_view kSmtpAddIdentity = "Ajouter un identifiant pour le compte SMTP";
inline constexpr std::string_view kIdentityCaption = "Ajouter une identit\xE9 pour le compte SMTP";
inline constexpr std::string_view kIdentityName = "Votre nom affich\xE9 dans vos mails ";
inline constexpr std::string_view kIdentityAddress = "Votre adresse de messagerie exacte pour les r\xE9ponses";
inline constexpr std::string_view kIdentityAdd = "&Ajouter";

// Notification.
inline constexpr std::string_view kAnnounceInTray = "Dans le systray ...";
inline constexpr std::string_view kAnnounceByPopup = "Avec une petite popup en bas de l' \xE9""cran pr\xE8s du systray";
inline constexpr std::string_view kAnnounceByBanner = "Un bandeau qui d\xE9""file en haut de l' \xE9""cran";
inline constexpr std::string_view kPlaySound = "Lire un son WAV";
inline constexpr std::string_view kShowNotificationImage = "Utiliser une image";
// Caption of the button beside both the sound path and the image path.
inline constexpr std::string_view kChoose = "Choisir";
inline constexpr std::string_view kChooseSoundTitle = "Choisir un fichier AUDIO WAV";
// Qt filter syntax: the text before the parentheses is what the dialog shows, and the pattern
// inside limits the listed files.
inline constexpr std::string_view kChooseSoundFilter = "Fichiers audios (*.wav)";
// Shown in the chooser label when soundFile is empty, including just after a cancelled dialog.
inline constexpr std::string_view kNoSound = "Aucun son s\xE9lectionn\xE9";
inline constexpr std::string_view kChooseImageTitle = "Choisir un fichier image";
// Several patterns inside one pair of parentheses are separated by spaces, and a file matching any
// of them is listed.
inline constexpr std::string_view kChooseImageFilter = "Fichiers Images (*.jpg *.jpeg *.bmp)";
inline constexpr std::string_view kNoImage = "Aucune image s\xE9lectionn\xE9""e";
// Shown as a warning only before the image file dialog, whether or not a file is then chosen.
inline constexpr std::string_view kRestartNeeded = "Pour prendre en compte les changements, vous devez red\xE9marrer le logiciel";

// Options Plus.
inline constexpr std::string_view kNotifyWhileWaiting = "Notifier tant qu' il y a des messages sur le serveur";
inline constexpr std::string_view kNotifySpecial = "Notifier + sp\xE9""cial";
inline constexpr std::string_view kFrameSpecial = "Sp\xE9""cial";
// This half goes on the check box; kWaitForPresenceLine2 goes on a continuation label that ticks
// the same box, so the hyphenated word reads across both lines.
inline constexpr std::string_view kWaitForPresenceLine1 = "Que l'utilisateur clique sur la fen\xEAtre ou montre sa pr\xE9 -";
inline constexpr std::string_view kWaitForPresenceLine2 = "-sence s' il est l\xE0 ... ";
inline constexpr std::string_view kNotifyOnce = "Notifier une seule fois";
inline constexpr std::string_view kFramePro = "Option PRO ( ne touchez que si vous savez )";
// The same split is used for the autoRetrieve box: first half on the box, second half on its
// continuation label.
inline constexpr std::string_view kAutoLine1 = "R\xE9""cup\xE9rer automatiquement les messages et les suppri-";
inline constexpr std::string_view kAutoLine2 = "-mer du serveur ( Une seule notification de nouveau message )";
inline constexpr std::string_view kOfferToKeepOnServer = "Proposer de laisser les messages sur le serveur.(Voir aide)";
inline constexpr std::string_view kFrameLogAtt = "LOG + ATT";
inline constexpr std::string_view kDecodeWebForms = "Utiliser le d\xE9""cryptage des formulaires WEB -> ATT";
// Caption of the box whose user changes call the informationTabChanged hook.
inline constexpr std::string_view kUseInformationTab = "Utiliser le Tab-Informations et aide";
inline constexpr std::string_view kFrameOthers = "Autres";
inline constexpr std::string_view kCleanLeftoversAtStartup = "Activer le d\xE9lestage ( d\xE9marrage moins rapide )";
inline constexpr std::string_view kFullHtmlInReading = "Dans la lecture -> respecter totalement HTML ";

// Message + ID.
inline constexpr std::string_view kUseMessageIds = "Utiliser les ID Messages";
inline constexpr std::string_view kNotifyReading = "Notification de lecture du message";
inline constexpr std::string_view kNotifyReceipt = "Notification de mise en attente du fichier";
inline constexpr std::string_view kHtmlNotifications = "Utiliser du HTML dans les notifications";
// Caption above the receipt text box, beside its HTML editor button; kReadBox plays the same part
// for the read text.
inline constexpr std::string_view kReceiptBox = "Envoyer \xE0 la r\xE9""ception du message";
inline constexpr std::string_view kReadBox = "Envoyer \xE0 la lecture du message";
// This is only a hint label; nothing on the page replaces %var%, %date% or %heure% in the stored
// text.
inline constexpr std::string_view kHintVar = "Utiliser la variable %var% pour donner l'ID du message ";
inline constexpr std::string_view kHintDate = "Utiliser les variables %date% et %heure% pour donner l'heure ";
// When a notification text has no lines at a showing, these texts are split into lines and stored
// as that text.
inline constexpr std::string_view kDefaultReadText = config::texts::kDefaultReadNotification;
inline constexpr std::string_view kDefaultReceiptText = config::texts::kDefaultReceiptNotification;

// Folders.
inline constexpr std::string_view kColFolderTab = "Nom du dossier ";
inline constexpr std::string_view kColFolderDir = "Nom r\xE9""el ";
inline constexpr std::string_view kAddFolder = "&Ajouter un dossier";
inline constexpr std::string_view kFolderCaption = "Gestion des dossiers";
inline constexpr std::string_view kFolderTab = "Nom du dossier (Tab) :";
inline constexpr std::string_view kFolderDir = "Nom r\xE9""el du dossier :";
inline constexpr std::string_view kFolderAddFrame = "Ajouter un dossier";
inline constexpr std::string_view kFolderAddButton = "Ajouter le dossier";
inline constexpr std::string_view kFolderModifyFrame = "Modifier un dossier";
inline constexpr std::string_view kFolderModifyButton = "Modifier le dossier";

// Interface.
inline constexpr std::string_view kUseTransparency = "Utiliser la transparence ( Attention ralenti fortement ! )";
// First button of the tool bar pair; choosing it stores true in toolBarWithText.
inline constexpr std::string_view kBarWithText = "Une barre d'outil avec texte et un s\xE9lecteur de dossier";
inline constexpr std::string_view kBarWithoutText = "Une barre d'outil sans texte (plus belle) sans s\xE9lecteur";
// First button of the selector pair; choosing it stores true in folderTreeOnLeft.
inline constexpr std::string_view kFolderSelector = "Un s\xE9lecteur de dossier sur la gauche";
inline constexpr std::string_view kCleanInterface = "Rien une interface clean !";

// Security.
inline constexpr std::string_view kProtectMessages = "Prot\xE9ger les mails";
inline constexpr std::string_view kAskStartupPassword = "Demander un mot de passe \xE0 l'ouverture de VLX";
// Title of the frame that holds the masked list of known passwords, its entry field and its add
// button.
inline constexpr std::string_view kKnownPasswords = "Mot de passe connus !";
// The ampersand makes A the add button's mnemonic.
inline constexpr std::string_view kKnownAdd = "&Ajouter";

// Anti-spam options.
inline constexpr std::string_view kSpamFiltering = "Activer le filtrage des messages poubelles , et du Mail BOMBING ...";
inline constexpr std::string_view kSpamOffensive = "Offensive";
inline constexpr std::string_view kSpamViolent = "Violente ( suppresion directe sans confirmation, directement sur le serveur )";
inline constexpr std::string_view kSpamModerate = "Mod\xE9r\xE9""e ( Un assistant vous propose les messages de Spam \xE0 supprimer ) ";
inline constexpr std::string_view kSpamProOff = "Attention : L'option Pro du panneau de configuration a \xE9t\xE9 d\xE9sactiv\xE9""e !";
inline constexpr std::string_view kSpamSkippedAtCheck = "Ne pas filtrer les spams pendant la v\xE9rification";
inline constexpr std::string_view kSpamWait5 = "Attendre 5 secondes et d\xE9marrer une proc\xE9""dure automatique";
// The waits named in these captions are text only; no timer is set here.
inline constexpr std::string_view kSpamWait15 = "Attendre 15 secondes et d\xE9marrer une proc\xE9""dure automatique";
inline constexpr std::string_view kSpamWait60 = "Attendre 1 minute et d\xE9marrer une proc\xE9""dure automatique";
inline constexpr std::string_view kSpamNoAuto = "Ne pas engager de proc\xE9""dure automatique, me laisser une libert\xE9 totale";
inline constexpr std::string_view kSpamDelete = "Supprimer les messages";
inline constexpr std::string_view kSpamKeep = "Les garder sur le serveur";
inline constexpr std::string_view kSpamExtremeBlocking = "Extreme Blocking by Tessaline";


}  // namespace plumeroc::ui::texts
