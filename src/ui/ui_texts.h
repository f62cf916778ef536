/*
 * Holds the fixed texts of the main window, its menus, tool bars, tray, notifications and start-up
 * dialogs as inline constexpr string views, so every file that includes the header shares one
 * definition of each constant and no text is built at run time. The values are raw bytes in the
 * Windows code page, not UTF-8, so a widget needs them converted from that code page rather than
 * read as UTF-8. Texts ending in a space, colon or comma are prefixes that take a value written
 * after them. An ampersand marks the mnemonic letter Qt underlines in a menu or button entry.
 */
#pragma once
// What the windows say, as the user sees them (cp1252). A hex escape followed by a letter a-f or
// a digit is split ("\xE9""e") so that the escape ends where it should.
#include <string_view>

namespace plumeroc::ui::texts {

// The program, the splash, the start.
inline constexpr std::string_view kProgramName = "Plumeroc";
inline constexpr std::string_view kSplashText = "Interactivit\xE9 avec Windows pour de meilleures performances";
// Ends with a space, so a name written after it stays apart from the last word.
inline constexpr std::string_view kFirstStart = "Premier d\xE9marrage pour l'utilisateur ";
inline constexpr std::string_view kPasswordCaption = "Password";
// The password dialog's rejection text; the next two constants label its login and password
// fields.
inline constexpr std::string_view kPasswordRejected = "Mot de passe rejet\xE9 !";
inline constexpr std::string_view kPasswordLogin = "Login :";
inline constexpr std::string_view kPasswordField = "Mot de passe :";
inline constexpr std::string_view kOk = "OK";

// The welcome window.
inline constexpr std::string_view kWelcomeCaption = "Bienvenue dans plumeroc PLUS";
// Kept apart from kWelcomeCaption: that one is the window caption, this one the title inside the
// window, with the program name capitalised.
inline constexpr std::string_view kWelcomeTitle = "Bienvenue dans Plumeroc";
inline constexpr std::string_view kWelcomeText = "Pour recevoir et envoyer vos mails il faut configurer le logiciel, cet assistant est l\xE0 pour vous aider.";
// The trailing space separates the frame title from the text written after it.
inline constexpr std::string_view kWelcomeFrame = "Cr\xE9""ation d'un nouveau compte pour ";
inline constexpr std::string_view kWelcomeBeginner = "Utiliser l'assistant pour configurer le compte, je suis d\xE9""butant et j'ai besoin d'\xEAtre guid\xE9.";
inline constexpr std::string_view kWelcomeExpert = "Vous voulez tout configurer vous m\xEAme, vous \xEAtes expert et connaissez Plumeroc.";
// The & is not drawn: Qt underlines the C after it and makes it the Alt-key mnemonic of the
// button.
inline constexpr std::string_view kWelcomeStart = "&Cliquez ici pour commencer la configuration";

// The exception report.
inline constexpr std::string_view kErrorCaption = "Erreur Trouv\xE9""e !";
// Prefix of a report line; the error's name follows the trailing space.
inline constexpr std::string_view kErrorName = "Nom de l'erreur : ";
inline constexpr std::string_view kErrorStep1 = "1) R\xE9""cup\xE9rer le plus d'informations possibles ";
// Ends with a colon, so the contact line is shown after it rather than held in this string.
inline constexpr std::string_view kErrorStep2 = "2) Contactez moi \xE0 l'adresse suivante en expliquant tout :";
inline constexpr std::string_view kErrorThanks = "Merci";
// Generic label for an error that has no specific name.
inline constexpr std::string_view kUnknownError = "Erreur inconnue";

// The main window shell.
inline constexpr std::string_view kMenuFile = "&Fichier";
inline constexpr std::string_view kMenuLog = "Log";
inline constexpr std::string_view kMenuConfiguration = "&Configuration du logiciel";
// The & makes R the mnemonic; the escaped accented letters are not part of the shortcut.
inline constexpr std::string_view kMenuReduce = "&R\xE9""duire dans le Systray ( pr\xE8s de l'horloge syst\xE8me )";
// Menu form with the mnemonic on B; kMenuBlockCheckPlain holds the same words without the marker,
// for a place where an ampersand would appear as a literal character.
inline constexpr std::string_view kMenuBlockCheck = "&Bloquer la v\xE9rification Automatique";
// The & sits on the e, not the R, which leaves R to kMenuReduce.
inline constexpr std::string_view kMenuRestartCheck = "R&elancer la v\xE9rification automatique";
inline constexpr std::string_view kMenuBlockCheckPlain = "Bloquer la v\xE9rification Automatique";
inline constexpr std::string_view kMenuQuit = "&Quitter";
inline constexpr std::string_view kLogRead = "Lire le LOG du logiciel";
inline constexpr std::string_view kLogReportSimple = "Cr\xE9""er un rapport d'erreur ( log simple )";
// The trailing space is part of the text as shown.
inline constexpr std::string_view kLogViewTotal = "Voir le LOG TOTAL du logiciel ";
inline constexpr std::string_view kLogReportTotal = "Cr\xE9""er un rapport d'erreur ( log TOTAL )";
inline constexpr std::string_view kLogClean = "Nettoyer le log";
inline constexpr std::string_view kToolConfiguration = "Configuration";
inline constexpr std::string_view kQuitQuestion = "Voulez-vous Quitter ?";
inline constexpr std::string_view kLoadingConfiguration = "Chargement de la configuration de plumeroc";
inline constexpr std::string_view kConfigurationLoaded = "La configuration a \xE9t\xE9 charg\xE9""e";
// The text reports that the stored configuration was found empty and the defaults are loaded in
// its place.
inline constexpr std::string_view kDefaultConfiguration = "VIDE -> Chargement de la configuration par d\xE9""faut";

// The main window's menus and tool bars. "&Messages", "&Voir" and "Recevoir les mails" are this
// program's own captions; the other texts are those the program has always shown.
inline constexpr std::string_view kMenuMessages = "&Messages";
inline constexpr std::string_view kMenuView = "&Voir";
inline constexpr std::string_view kMenuOpenFile = "&Ouverture d'un message";
inline constexpr std::string_view kOpenFileTitle = "Choisissez le mail \xE0 ouvrir.";
// Qt file-dialog filter syntax: a description followed by the glob pattern in parentheses, so only
// .pvlx files are listed.
inline constexpr std::string_view kOpenFileFilter = "Fichiers mail (*.pvlx)";
inline constexpr std::string_view kMenuCheck = "&V\xE9rifier les messages";
inline constexpr std::string_view kMenuRetrieveAll = "&Recevoir les e-mails qui se trouvent sur le serveur";
inline constexpr std::string_view kMenuSend = "&Envoyer les e-mails en attente";
// The four stop entries put their & on four different letters (A, the accented e, r, t), so each
// keeps a distinct mnemonic when they are listed together.
inline constexpr std::string_view kMenuStopCheck = "&Arr\xEAter la v\xE9rification";
inline constexpr std::string_view kMenuStopRetrieve = "Arr&\xEAter la r\xE9""ception";
inline constexpr std::string_view kMenuStopSend = "A&rr\xEAter l'envoi";
inline constexpr std::string_view kMenuStopDelete = "Arr\xEA&ter la suppression";
inline constexpr std::string_view kViewAll = "&Tout voir";
inline constexpr std::string_view kViewAccounts = "&Voir uniquement les tabs des comptes";
inline constexpr std::string_view kViewFolders = "&Voir uniquement les tabs des dossiers";
inline constexpr std::string_view kViewGeneral = "&Voir uniquement les tabs g\xE9n\xE9raux";
inline constexpr std::string_view kToolCheck = "V\xE9rifier bo\xEEtes";
inline constexpr std::string_view kToolRetrieve = "Recevoir les mails";
inline constexpr std::string_view kToolSend = "Envoyer les mails ";
inline constexpr std::string_view kToolStop = "Arr\xEAter";
// Longer hint for the stop tool button, whose caption is kToolStop.
inline constexpr std::string_view kToolStopHint = "Terminer une op\xE9ration en cours";
// A mnemonic form and a plain form of the same words, like the block-check pair.
inline constexpr std::string_view kRetrieveAllAccounts = "&Sur tous les comptes";
inline constexpr std::string_view kRetrieveAllAccountsPlain = "Sur tous les comptes";

// The lists' menus.
inline constexpr std::string_view kListOpen = "&Ouvrir (lire)";
inline constexpr std::string_view kListTransfer = "&Transferer";
inline constexpr std::string_view kListForward = "&Transmettre";
inline constexpr std::string_view kToolWrite = "Ecrire un mail";
inline constexpr std::string_view kMenuWrite = "&Ecrire un message";
// The optional plural "(s)" lets one string fit a selection of one message or many.
inline constexpr std::string_view kListingDelete = "&Supprimer le(s) message(s) s\xE9lectionn\xE9(s)";
inline constexpr std::string_view kListingRetrieveSelected = "&T\xE9l\xE9""charger uniquement le(s) message(s) s\xE9lectionn\xE9(s)";
inline constexpr std::string_view kListingRetrieveAll = "&T\xE9l\xE9""charger tous les messages";
inline constexpr std::string_view kReadingMessage = "Lecture d'un message";

// The folder tree, the IMAP tabs and the information tab.
inline constexpr std::string_view kTreeTitle = "Dossiers";
inline constexpr std::string_view kTreeHide = "Cacher";
inline constexpr std::string_view kTreeShowAll = "Revoir tout";
// Both end with a colon; they label two counts, one for mail on disk and one for mail on the
// server.
inline constexpr std::string_view kImapStored = "Mail(s) sur le disque dur :";
inline constexpr std::string_view kImapServer = "Mail(s) sur le serveur :";
inline constexpr std::string_view kImapNoFolder = "(Aucun)";
inline constexpr std::string_view kImapRefresh = "&Rafraichir les dossiers";
inline constexpr std::string_view kImapCreate = "&Cr\xE9""er un dossier";
inline constexpr std::string_view kImapRename = "&Renommer un dossier";
inline constexpr std::string_view kImapDelete = "&Supprimer un dossier";
inline constexpr std::string_view kImapShow = "&Voir les mails du dossier";
inline constexpr std::string_view kImapMoveHelp = "&Changer les mails de r\xE9pertoire";
// The two adjacent string literals are joined by the compiler, so the view covers the whole help
// text as one constant.
inline constexpr std::string_view kImapMoveHelpText =
    "Pour changer un message de place, s\xE9lectionnez le(s) mail(s) dans la liste en bas \xE0 droite (Mail(s) sur le "
    "serveur), et glissez le(s) fichier(s) dans le dossier voulu ...";
inline constexpr std::string_view kImapHelpCaption = "Aide";
inline constexpr std::string_view kImapDownload = "&T\xE9l\xE9""charger";
inline constexpr std::string_view kImapDeleteMessages = "&Supprimer";
// The number appears only in the text of this message.
inline constexpr std::string_view kImapTooMany = "S\xE9l\xE9""ctionnez moins de 20 mails svp.";
inline constexpr std::string_view kImapBusy = "Une action sur le m\xEAme serveur est en cours, voulez vous l'arreter ?";
// Ends with a comma and a space, so the item to be deleted follows it.
inline constexpr std::string_view kImapDeleteAsk = "\xCAtes vous sur de vouloir supprimer, ";
inline constexpr std::string_view kImapCreateCaption = "Cr\xE9""er un dossier sur un serveur IMAP";
inline constexpr std::string_view kImapCreateFrame = "Cr\xE9""ation d'un dossier";
inline constexpr std::string_view kImapCreateField = "Nom du dossier";
inline constexpr std::string_view kImapCreateButton = "Cr\xE9""er le dossier";
inline constexpr std::string_view kImapRenameCaption = "Renommer un dossier";
inline constexpr std::string_view kImapRenameOld = "Ancien nom";
inline constexpr std::string_view kImapRenameNew = "Nouveau nom";
inline constexpr std::string_view kImapRenameButton = "Renommer le dossier";
// One line per kind of server activity: check, retrieval, sending and deletion, the same four that
// the stop entries cover.
inline constexpr std::string_view kActivityCheck = "V\xE9rification des messages sur le serveur";
inline constexpr std::string_view kActivityRetrieve = "R\xE9""ception des messages sur le serveur";
inline constexpr std::string_view kActivitySend = "Envoi des messages sur le serveur";
inline constexpr std::string_view kActivityDelete = "Suppression des messages sur le serveur";

// The stop window.
inline constexpr std::string_view kStopCaption = "Arr\xEAter une op\xE9ration";
inline constexpr std::string_view kStopGroup = "Op\xE9rations en cours ...";
inline constexpr std::string_view kStopSending = "Arr\xEAter l'envoi des messages";
inline constexpr std::string_view kStopReception = "Arr\xEAter la r\xE9""ception de messages";
inline constexpr std::string_view kStopCheck = "Arr\xEAter la v\xE9rification des nouveaux messages";
inline constexpr std::string_view kStopDeletion = "Arr\xEAter la suppression des messages";
inline constexpr std::string_view kStopButton = "Arr\xEAter !";
inline constexpr std::string_view kOperationsStopped = "Op\xE9rations arr\xEAt\xE9""es !";

// What a request from outside or a list asks to open, logged until the reading and compose
// windows exist (this program's own wording).
inline constexpr std::string_view kWouldOpen = "Message \xE0 ouvrir : ";
inline constexpr std::string_view kWouldWrite = "Message \xE0 \xE9""crire, \xE0 : ";
inline constexpr std::string_view kWouldWriteSubject = " ; sujet : ";
inline constexpr std::string_view kWouldSendFiles = "Message \xE0 \xE9""crire avec les fichiers : ";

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
// Split around a number: with 3 the balloon reads "Vous avez 3 messages sur le serveur !". The
// trailing space of the first part and the leading space of the second frame the count.
inline constexpr std::string_view kBalloonTextBefore = "Vous avez ";
inline constexpr std::string_view kBalloonTextAfter = " messages sur le serveur !";

// The notification windows.
inline constexpr std::string_view kPopupBefore = "Vous avez ";
inline constexpr std::string_view kPopupAfter = " nouveau(x) message(s)";
// The scrolling text's pieces begin with a space or a comma because each one is appended after a
// count or a list.
inline constexpr std::string_view kScrollAfterCount = " nouveau(x) message(s) ,";
inline constexpr std::string_view kScrollSenders = " Les personnes suivantes vous ont \xE9""crit : ";
inline constexpr std::string_view kScrollSubjects = " , avec les sujets : ";
inline constexpr std::string_view kScrollFiltered = " ,les messages des serveurs suivants ont \xE9t\xE9 filtr\xE9s : ";

// Common captions.
inline constexpr std::string_view kCaptionAttention = "Attention";
inline constexpr std::string_view kCaptionError = "Erreur";
inline constexpr std::string_view kCaptionAttentionUpper = "ATTENTION";


// Subject text for a message that sends files.
inline constexpr std::string_view kSendFilesSubject = "Envoi de fichiers !";

// The main window's menu of the tools: the address book, the agenda, the filtering assistant, ...
inline constexpr std::string_view kMenuTools = "&Outils";

}  // namespace plumeroc::ui::texts
