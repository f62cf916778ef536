/*
 * Keeps the configuration wizard's page titles, task choices, field labels, button captions and
 * notices, and the texts of the MIME import window. They are inline constexpr views that hold
 * bytes in the Windows code page. Prefixes ending in a space or a colon take a value written after
 * them, and an ampersand marks a button's mnemonic.
 */
#pragma once
// What the configuration wizard ("Configurer le logiciel") and the MIME import window say
// (cp1252). A hex escape followed by a letter a-f or a digit is split ("\xE9""e") so that the
// escape ends where it should.
#include <string_view>

namespace plumeroc::ui::texts {

inline constexpr std::string_view kWizardCaption = "Configurer le logiciel";

// The first page and its five tasks.
inline constexpr std::string_view kWizardWelcome = "Bienvenue dans l'assistant de configuration de Plumeroc";
inline constexpr std::string_view kWizardQuestion = "Que voulez vous faire ?";
inline constexpr std::string_view kTaskImport =
    "Je veux importer mes mails et configuration de Outlook, Incredimail, Eudora. (Rapide)";
inline constexpr std::string_view kTaskReceiving = "Je veux ajouter un compte en r\xE9""ception. (2 minutes)";
inline constexpr std::string_view kTaskSending = "Je veux configurer mon compte en envoi. (2minutes)";
inline constexpr std::string_view kTaskIdentity = "Je veux ajouter une identit\xE9 pour envoyer les messages. (2 minutes)";
inline constexpr std::string_view kTaskGeneral = "Je veux configurer le logiciel Plumeroc en g\xE9n\xE9ral. (5 minutes)";
// Navigation buttons whose mnemonics are C, S and R.
inline constexpr std::string_view kWizardStart = "&Configurer le logiciel";
inline constexpr std::string_view kWizardNext = "&Suivant";
inline constexpr std::string_view kWizardBack = "&Retour";

// The import pages.
inline constexpr std::string_view kImportTitle = "Importation d'informations externes :";
// Three import actions (settings, mail and the default address book), followed by one for a
// separately chosen .wab file.
inline constexpr std::string_view kImportSettings =
    "Cliquez ici pour r\xE9""cuperer la configuration d'un logiciel (Eudora,Incredimail,Outlook)";
inline constexpr std::string_view kImportMail = "Cliquez ici pour r\xE9""cuperer tout les mails de Outlook Express";
inline constexpr std::string_view kImportDefaultWab =
    "Cliquez ici pour r\xE9""cuperer le carnet d'adresses par d\xE9""faut ! (Outlook Express)";
inline constexpr std::string_view kImportChosenWab = "S\xE9lectionner un fichier WAB ind\xE9pendant !";
inline constexpr std::string_view kImportEnd = "Fin de l'import (Suivant)";
inline constexpr std::string_view kWabDialogTitle = "Choisissez un fichier .wav";
// Qt filter in "description (pattern)" form, which limits the dialog to .wab files.
inline constexpr std::string_view kWabDialogFilter = "Fichier .WAB (*.wab)";
// The before and after parts frame the imported count, which is followed by a destination;
// kMailImportStopped is a suffix for an import that was halted.
inline constexpr std::string_view kMailImportedBefore = "Fin de l'importation : ";
inline constexpr std::string_view kMailImportedAfter = " message(s) import\xE9(s) dans ";
inline constexpr std::string_view kMailImportStopped = " (importation arr\xEAt\xE9""e)";
// On Linux the old program's data is a copy: a Wine prefix where it ran, a folder of its files or
// one of its files.
inline constexpr std::string_view kSourceLabel = "Donn\xE9""es de l'ancien logiciel (pr\xE9""fixe Wine, dossier ou fichier) :";
inline constexpr std::string_view kSourceFolder = "Dossier...";
inline constexpr std::string_view kSourceFile = "Fichier...";
inline constexpr std::string_view kSourceFolderTitle = "Choisissez le pr\xE9""fixe Wine ou le dossier de l'ancien logiciel";
inline constexpr std::string_view kSourceFileTitle = "Choisissez un fichier de l'ancien logiciel";
// Two filters separated by ";;", the Qt separator. The settings-file filter comes first and is the
// one preselected; the catch-all comes second.
inline constexpr std::string_view kSourceFileFilter = "R\xE9glages (*.reg *.ini);;Tous les fichiers (*)";
inline constexpr std::string_view kNoticeCaption = "Informations";

// The receiving account.
inline constexpr std::string_view kReceivingTitle = "Connection \xE0 votre serveur de mail...";
inline constexpr std::string_view kServerLabel = "Serveur :";
inline constexpr std::string_view kPortLabel = "Port :";
// Port 143 is the standard IMAP port, and the text names it.
inline constexpr std::string_view kImapBox =
    "Si je rentre une adresse IMAP (Port 143), je clique ici pour pr\xE9venir le logiciel.";
inline constexpr std::string_view kReceivingLoginTitle = "Informations pour la connection \xE0 la bo\xEEte aux lettres";
inline constexpr std::string_view kUserLabel = "Votre nom d'utilisateur :";
inline constexpr std::string_view kPasswordLabel = "Votre mot de passe :";
inline constexpr std::string_view kConnectionNameLabel = "Nom de la connection :";
// Each section's closing button names the part it ends: receiving, sending, identity and general.
inline constexpr std::string_view kReceivingEnd = "&Suivant (Fin POP3 IMAP)";

// The sending server.
inline constexpr std::string_view kSendingTitle = "Connection \xE0 votre serveur d'envoi de mail";
inline constexpr std::string_view kSendingText =
    "Veuillez saisir l'adresse de l'hebergeur (SMTP) de votre bo\xEEtes aux lettres.";
inline constexpr std::string_view kSendingLoginTitle = "Login et informations pour le compte S.M.T.P";
inline constexpr std::string_view kModeLabel = "Choisissez le mode :";
inline constexpr std::string_view kSendingEnd = "&Suivant (Fin SMTP)";

// The sending identity.
inline constexpr std::string_view kIdentityTitle = "Ajouter une identit\xE9";
inline constexpr std::string_view kIdentityNameLabel = "Entrez ici le nom que les destinataires de vos mails verront :";
inline constexpr std::string_view kIdentityAddressLabel =
    "Entrez ici l'adresse \xE0 laquelle vos destinataires r\xE9pondront : :";
// Two short warnings, one for a forbidden character and one for an accented letter.
inline constexpr std::string_view kForbiddenCharacters = "Caract\xE8res interdits";
inline constexpr std::string_view kForbiddenAccents = "Accents interdits";
inline constexpr std::string_view kIdentityEnd = "&Suivant (Fin identit\xE9)";

// The general settings.
inline constexpr std::string_view kGeneralTitle = "Configuration du logiciel";
inline constexpr std::string_view kGeneralQuestion =
    "Souhaitez vous que Plumeroc vous informe de la pr\xE9sence de nouveaux messages .";
inline constexpr std::string_view kNotifyBox = "Oui je souhaite que Plumeroc me notifie la pr\xE9sence de messages.";
// Two notification styles, a discreet one and a clearly visible one.
inline constexpr std::string_view kNotifyDiscreet =
    "Notification discr\xE8te ( l'ic\xF4ne devient rouge en bas pres de l'horloge) ( conseill\xE9 )";
inline constexpr std::string_view kNotifyVisible = "Notification bien visible ( PopupTray )";
inline constexpr std::string_view kSoundBox = "Avertissement sonore. ( conseill\xE9 )";
inline constexpr std::string_view kNotifyOnceBox = "Notifier une seule fois, ne pas r\xE9p\xE9ter.";
// Ends with a space, so the interval written after it reads on.
inline constexpr std::string_view kWizardCheckEvery = "V\xE9rifier toutes les ";
inline constexpr std::string_view kGeneralMoreTitle = "Autes informations sur Plumeroc";
// On Linux the program starts with the desktop session, not with Windows.
inline constexpr std::string_view kStartBox = "D\xE9marrer Plumeroc  ( Minimis\xE9 ) avec la session.";
inline constexpr std::string_view kDefaultClientBox = "Utiliser Plumeroc comme logiciel de messagerie par d\xE9""faut";
inline constexpr std::string_view kToolBarFrame = "Barre d'outils";
inline constexpr std::string_view kToolBarWithText = "Utiliser une barre d'outils avec texte, pour les d\xE9""butants.";
inline constexpr std::string_view kToolBarIconsOnly = "Utiliser une barre d'outils sans texte, plus belle.";
inline constexpr std::string_view kGeneralEnd = "&Fin";

// The end page.
inline constexpr std::string_view kEndTitle = "Fin de la configuration de Plumeroc";
inline constexpr std::string_view kEndButton = "Cliquez ici pour terminer !";

// The MIME import window and its way in.
inline constexpr std::string_view kMimeCaption = "Importation mail au format MIME";
// Two lines of one instruction, kept as separate strings.
inline constexpr std::string_view kMimeDropLine1 = "1.Glissez les fichiers MIME ( .EML par exemple )";
inline constexpr std::string_view kMimeDropLine2 = "dans la liste ci-dessous.";
inline constexpr std::string_view kMimeRemove = "&Supprimer";
inline constexpr std::string_view kMimeFolderLabel = "Nom du dossier :";
inline constexpr std::string_view kMimeImport = "Importer les fichiers MIME :) !";
// Menu entry text for opening the MIME import window.
inline constexpr std::string_view kMenuMimeImport = "Importer des fichiers MIME (.eml etc...)";

}  // namespace plumeroc::ui::texts
