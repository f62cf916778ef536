/*
 * Holds the fixed texts the main window shows: tab captions, information-tab phrases, folder-tree
 * names, row fragments, menu pieces, log lines and message-box texts. Several are fragments that
 * code concatenates with counts, names or paths.
 */
#pragma once
// What the main window says and shows, as the user sees it (cp1252). A hex escape followed by a
// letter a-f or a digit is split ("\xE9""e") so that the escape ends where it should.
#include <string_view>

namespace plumeroc::app::texts {

// Captions of the fixed tabs at rest, and their refreshed forms (" ( " + count + " )").
inline constexpr std::string_view kServerListingTab = "Mail(s) sur les serveurs";
// The rest caption; the refreshed form wraps a count in kCountOpen and kCountClose.
inline constexpr std::string_view kAccountSummaryTab = "Contact avec les serveurs";
inline constexpr std::string_view kNewMessagesTab = "Nouveau(x) message(s)";
inline constexpr std::string_view kOutboxTab = "Bo\xEEte d'envoi";
inline constexpr std::string_view kFavouritesTab = "Mes Mails Favoris";
inline constexpr std::string_view kInformationTab = "Informations et aide";
inline constexpr std::string_view kSpamTab = "Courrier Filtr\xE9 AntiSpam";
inline constexpr std::string_view kServerListingCounted = "Mail(s) disponible(s) sur les serveurs";
// Together with kCountClose, this puts a count into a caption. A count of 4 gives "Contact avec
// les serveurs ( 4 )".
inline constexpr std::string_view kCountOpen = " ( ";
inline constexpr std::string_view kCountClose = " )";

// The information tab.
inline constexpr std::string_view kHeadersInMemory = " header(s) charg\xE9(s) en m\xE9moire";
inline constexpr std::string_view kHeadersAdvice =
    " ( Pour un chargement optimal, stockez vos mails dans les archives )";
inline constexpr std::string_view kTabsActive = " tabsheets activ\xE9s";
inline constexpr std::string_view kSlowdown = "Ces \xE9l\xE9ments peuvent ralentir le chargement ";
inline constexpr std::string_view kSlowdownTransparency = "-> transparence ";
inline constexpr std::string_view kSlowdownCleanup = "-> d\xE9lestage automatique ";
inline constexpr std::string_view kStartupOptimal = "Le d\xE9marrage est optimal";
// This and kOpenMailsAfter are placed around the number of open mails.
inline constexpr std::string_view kOpenMailsBefore = "Vous avez ";
inline constexpr std::string_view kOpenMailsAfter = " mail(s) ouvert(s) en m\xE9moire !";

// Folder tree.
inline constexpr std::string_view kTreeGeneral = "G\xE9n\xE9ral";
inline constexpr std::string_view kTreeServers = "Mail(s) sur le(s) serveur(s)";
inline constexpr std::string_view kTreeContact = "Contact avec le(s) serveur(s)";
inline constexpr std::string_view kTreeNewMessages = "Nouveau(x) message(s)";
inline constexpr std::string_view kTreeOutbox = "Bo\xEEte d'envoi";
inline constexpr std::string_view kTreeFavourites = "Mes mails favoris";
inline constexpr std::string_view kTreeSpam = "Mails filtr\xE9s (Publicit\xE9,Spam..)";
inline constexpr std::string_view kTreePop3 = "Comptes POP3";
inline constexpr std::string_view kTreeImap = "Comptes IMAP";
inline constexpr std::string_view kTreeFolders = "Dossiers";

// Rows.
inline constexpr std::string_view kLoadedOn = "Charg\xE9 le ";
inline constexpr std::string_view kLoadedAt = " A ";
inline constexpr std::string_view kSpamCaption = "Inconnu";
inline constexpr std::string_view kRecoverable = "R\xE9""cup\xE9rable";
inline constexpr std::string_view kNoPriority = "N";

// Menus.
inline constexpr std::string_view kRetrieveMenuOn = "Sur ";
// Menu fragments, joined around an account and a target.
inline constexpr std::string_view kRetrieveMenuArrow = " -> ";
inline constexpr std::string_view kTransferAccountSeparator = " : ";

// Loading window and log lines.
inline constexpr std::string_view kLoadingWindow = "Chargement en cours...";
// Application::create appends the user folder when conf.ini is missing.
inline constexpr std::string_view kFirstStart = "Premier d\xE9marrage pour l'utilisateur ";
inline constexpr std::string_view kBuildingTabs =
    "Cr\xE9""ation des fen\xEAtres en fonction des utilisateurs et des comptes";
inline constexpr std::string_view kRemovingTabs = "Suppresions des TABS";
inline constexpr std::string_view kLoadingAccountMails = "Chargement des mails ";
inline constexpr std::string_view kLoadingFavourites = "Chargement des messages favoris";
inline constexpr std::string_view kLoadingConfiguration = "Chargement de la configuration de plumeroc";
// Logged by loadConfigurationAndStore when no conf.ini was found. The split after \xE9 matters
// here: as one literal, "\xE9faut" would read the hex digit f into the escape.
inline constexpr std::string_view kDefaultConfiguration = "VIDE -> Chargement de la configuration par d\xE9""faut";
// Logged at the end of a successful configuration load, after the timers are set.
inline constexpr std::string_view kConfigurationLoaded = "La configuration a \xE9t\xE9 charg\xE9""e";
// saveConfiguration logs this first, then kSaveDone, then kSettingsSaved, which goes to the log
// only.
inline constexpr std::string_view kSavingConfiguration = "Sauvegarde de la configuration de plumeroc";
inline constexpr std::string_view kSaveDone = "Fin de la sauvegarde";
inline constexpr std::string_view kSettingsSaved = "Le logiciel a sauvegard\xE9 ses param\xE8tres";
inline constexpr std::string_view kProcessesEnded = "Fin des processus";
inline constexpr std::string_view kProcessEnded = "Fin du processus";
inline constexpr std::string_view kThreadStoppedByUser = "Le thread  a \xE9t\xE9 stopp\xE9 par l'utilisateur !";
inline constexpr std::string_view kProcessEndedCheck = "Fin du processus pour la v\xE9rification";
inline constexpr std::string_view kProcessEndedRetrieve = "Fin du processus pour la r\xE9""ception";
inline constexpr std::string_view kProcessEndedSend = "Fin du processus pour l'envoi";
inline constexpr std::string_view kProcessEndedDelete = "Fin du processus pour la suppression";
// The four per-operation stop messages line up with the Check, Retrieve, Send and Delete
// operations.
inline constexpr std::string_view kCheckStoppedByUser = "Le thread de v\xE9rification a \xE9t\xE9 stopp\xE9 par l'utilisateur !";
inline constexpr std::string_view kRetrieveStoppedByUser = "Le thread de r\xE9""ception a \xE9t\xE9 stopp\xE9 par l'utilisateur !";
inline constexpr std::string_view kSendStoppedByUser = "Le thread d'envoi a \xE9t\xE9 stopp\xE9 par l'utilisateur !";
inline constexpr std::string_view kDeleteStoppedByUser = "Le thread de suppression a \xE9t\xE9 stopp\xE9 par l'utilisateur !";
inline constexpr std::string_view kUserStartsSending =
    "L'utilisateur lance le thread d'envoi des messages sur le serveur";

// Message boxes.
inline constexpr std::string_view kCaptionError = "Erreur";
// Caption of the boxes for load failures, unreadable files and the menu update failure.
inline constexpr std::string_view kCaptionAttention = "ATTENTION";
inline constexpr std::string_view kCaptionConfirmation = "Confirmation";
inline constexpr std::string_view kCaptionProgram = "Plumeroc";
// The "..." belongs to the box text itself.
inline constexpr std::string_view kBadMailFile = "Un fichier mail est erron\xE9 veuillez lancer l'assistant ...";
// Shown when updateRetrievalMenus throws during finishLoading; loading goes on.
inline constexpr std::string_view kMenuUpdateFailed = "MAJMENU impossible";
// A list file that is there but cannot be read; followed by its path. Nothing is saved over it.
inline constexpr std::string_view kUnreadableFile = "Lecture impossible, le fichier est conserv\xE9 tel quel : ";
// The "\r" inside these box texts starts a new line in the box.
inline constexpr std::string_view kOutboxNotEmpty =
    "Il y'a des mails dans votre bo\xEEte d'envoi.\rVoulez vous les envoyer ?";
inline constexpr std::string_view kOperationsRunning =
    "Attention des op\xE9rations sur le serveur sont encore actives, vous devez arr\xEAter ces op\xE9rations "
    "\rVoulez vous arr\xEAter ces op\xE9rations ?";
// The counts of open mails and open compose windows follow, each before its own fragment below.
inline constexpr std::string_view kWindowsOpen =
    "Des fen\xEAtres sont encore ouvertes, souhaitez vous tout de m\xEAme quitter ?\r\n";
inline constexpr std::string_view kWindowsOpenMails = " Mails ouvert(s)\r\n";
inline constexpr std::string_view kWindowsOpenCompose = " fen\xEAtre d'\xE9""criture(s) ouverte(s)";
inline constexpr std::string_view kReallyQuit = "Voulez-vous Quitter ?";
inline constexpr std::string_view kCaptionSettings = "Attention";
// Asked before settings open while server operations run; the two adjacent literals form one
// sentence.
inline constexpr std::string_view kStopBeforeSettings =
    "Pour configurer le logiciel, les actions sur le serveur en cours doivent \xEAtre stopp\xE9""es ! Voulez vous "
    "continuer ?";

// The server listing's blocking commands and their box.
inline constexpr std::string_view kBlockedBoxCaption = "Spam";
// The blocked title or sender follows the colon.
inline constexpr std::string_view kTitleBlocked = "Titre bloqu\xE9 : ";
inline constexpr std::string_view kSenderBlocked = "Expediteur bloqu\xE9 : ";

// The outbox list's commands.
inline constexpr std::string_view kOutboxDeleteWhileSending =
    "Impossible de supprimer les messages pendant l'envoi de ceux-ci !";
inline constexpr std::string_view kOutboxDeleteWhileSendingCaption = "Attention.";
// The confirmation before outbox messages are deleted unsent; kOutboxDeleteWhileSending refuses
// the deletion while sending runs.
inline constexpr std::string_view kOutboxDeleteQuestion =
    "Etes vous s\xFBr de vouloir supprimer ce(s) message(s) et ne pas l(es)'envoyer ?";
inline constexpr std::string_view kOutboxDeleteCaption = "Supprimer ...";

}  // namespace plumeroc::app::texts
