/*
 * Holds, as compile-time byte strings, every caption, label and message of the repair window, its
 * progress window, the repair settings page and the export and import wizard. Each constant is an
 * inline constexpr string_view, so every file that includes this header shares one definition and
 * no text is built at run time. Letters outside ASCII are written as single-byte hex escapes.
 * Several constants end in a space, or in a colon and a space, which leaves room for a name or
 * value placed after them.
 */
#pragma once
// What the repair window, its progress window and the export and import wizard say (cp1252).
#include <string_view>

#include "ui/ui_texts.h"  // the common captions

namespace plumeroc::ui::texts {

// The repair window.
inline constexpr std::string_view kRepairTitle = "R\xE9paration";
inline constexpr std::string_view kRepairFrame = "R\xE9parer et nettoyer le logiciel ...";
inline constexpr std::string_view kRepairCheckAll = "V\xE9rifier tout les mails";
inline constexpr std::string_view kRepairGeneralClean =
    "Nettoyage g\xE9neral ( Destruction des restes SPAM, nettoyage LOG, ...)";
inline constexpr std::string_view kRepairDangerFrame = "DANGER !";
inline constexpr std::string_view kRepairEverything = "Tout supprimer";
inline constexpr std::string_view kRepairButton = "R\xE9paration";
inline constexpr std::string_view kSafeModeLabel = "Safe - Mode";
inline constexpr std::string_view kEverythingOnlyInSafeMode = "N'utilisez cette option qu'en Safe-Mode !";
// Two adjacent literals that the compiler joins into one string; each \n puts the next listed item
// on a line of its own.
inline constexpr std::string_view kEverythingQuestion =
    "DANGER : \xCAtes-vous s\xFBr de vouloir supprimer :\n- Tout les mails recus ( archives + comptes )\n"
    "- Les configurations \n- Les logs ";
// Followed by the folders and files, one a line.
inline constexpr std::string_view kEverythingList = "\n\nSeront supprim\xE9s :";
inline constexpr std::string_view kEverythingClosing = "Le logiciel va se fermer \xE0 la fin de l'op\xE9ration ....";

// The progress window.
inline constexpr std::string_view kProgressTitle = "Progression";
inline constexpr std::string_view kProgressFrame = "Avancement de la r\xE9paration";
inline constexpr std::string_view kProgressSearching = "Recherche de tout les mails disponibles...";
// Ends with a space, so a name placed directly after it stays apart from the word; kProgressError
// and kProgressQuarantined end the same way.
inline constexpr std::string_view kProgressChecking = "V\xE9rification de ";
inline constexpr std::string_view kProgressError = "ERREUR SUR ";
// Starts with two spaces, so when it directly follows other text on the same line it is set off
// from that text.
inline constexpr std::string_view kProgressQuarantined = "  mis de c\xF4t\xE9 dans ";
inline constexpr std::string_view kProgressForeign = "Inconnu, laiss\xE9 en place : ";
inline constexpr std::string_view kProgressDone = "Fin des r\xE9parations vous pouvez fermer la fen\xEAtre";
inline constexpr std::string_view kProgressEnd = "Pour finir Plumeroc doit se fermer, vous pourrez le redemarrer ! ";

// The settings page.
inline constexpr std::string_view kPageRepair = "R\xE9parer VLX";
inline constexpr std::string_view kRepairLaunch = "Lancer l'assistant";
// The literal is cut right after the escaped letter because a hex escape takes every hex digit
// that follows it. Written as one piece, the e after it would join the escape and give a value too
// large for a char. kSearchStartLog, kColumnSender and kImportFinished are cut for the same
// reason.
inline constexpr std::string_view kRepairSafeModeNote =
    "En cas de probl\xE8me au d\xE9marrage, lancez Plumeroc avec l'argument \"safemode\" : seule la r\xE9paration "
    "est alors charg\xE9""e.";

// The export and import wizard.
inline constexpr std::string_view kWizardTitle = "Assistant importation et exportation !";
inline constexpr std::string_view kToolImportExport = "Importer exporter";
inline constexpr std::string_view kToolImportExportHint = "Import et Export";
inline constexpr std::string_view kMenuImportExport = "&Assistant Exportation et Importation";
inline constexpr std::string_view kWizardHeading = "Exporter et importer vos messages et votre configuration";
inline constexpr std::string_view kWizardChoice = "Importer, Exporter ?";
inline constexpr std::string_view kChoiceImport = "Importer des messages et une configuration";
inline constexpr std::string_view kChoiceExport = "Exporter vos messages et votre configuration";
inline constexpr std::string_view kChoiceMime = "Importer des fichiers MIME (.eml etc...)";
inline constexpr std::string_view kHighSpeed = "Utiliser la technologie High-Speed de Tessaline ( Voir aide )";
// The ampersand marks the next letter as the keyboard mnemonic on a Qt button or menu entry, as in
// the other captions that contain one; kHelpCaption has none.
inline constexpr std::string_view kHelp = "&Aide";
// What "&Aide" shows (the high-speed box refers to it).
inline constexpr std::string_view kHelpCaption = "Aide";
// Paragraphs are separated by \r\n. The message box code rewrites only a \r that stands alone, so
// these pairs pass through it unchanged. The text is a single literal built from several adjacent
// pieces.
inline constexpr std::string_view kHelpText =
    "Exporter : choisissez les messages à mettre dans l'archive (.evlx), et cochez la configuration pour "
    "l'y joindre.\r\nImporter : les messages de l'archive sont ajoutés sans jamais en remplacer un autre ; "
    "la configuration, si vous la choisissez, remplace la vôtre (l'ancienne est gardé""e à côté) "
    "et Plumeroc se ferme ensuite.\r\nHigh-Speed : la liste des messages à exporter est lue dans la base des "
    "messages au lieu d'ouvrir chaque message ; dé""cochez-la si des messages y manquent ou y sont mal "
    "dé""crits.";
// Two forms of the same button caption, one ending in dots, kept as distinct constants.
inline constexpr std::string_view kContinueDots = "&Continuer ...";
inline constexpr std::string_view kContinue = "&Continuer";
inline constexpr std::string_view kSearching = "Recherche en cours ...";
inline constexpr std::string_view kSearchStartLog = "D\xE9""but de la fonction recherche EXPORT";
inline constexpr std::string_view kSearchEndLog = "Fin de la fonction recherche EXPORT";
inline constexpr std::string_view kSearchEnd = "Fin de la recherche";
inline constexpr std::string_view kExportListTitle = "S\xE9lectionnez les fichiers \xE0 exporter !";
inline constexpr std::string_view kColumnTitle = "Titre";
inline constexpr std::string_view kColumnSender = "Exp\xE9""diteur";
inline constexpr std::string_view kColumnDate = "Date";
inline constexpr std::string_view kColumnLocation = "Emplacement ...";
inline constexpr std::string_view kColumnSize = "Taille";
inline constexpr std::string_view kSelectAllOf = "S\xE9lectionner tous les :";
inline constexpr std::string_view kTickAll = "&Tout cocher";
inline constexpr std::string_view kTickNone = "&Ne rien cocher";
inline constexpr std::string_view kFinalStep = "Etape finale";
inline constexpr std::string_view kChooseDestination = "S\xE9lectionnez la destination :";
inline constexpr std::string_view kChooseFolderButton = "Cliquez ici pour choisir le repertoire !";
inline constexpr std::string_view kSaveDialogTitle = "Choisissez un fichier pour l'exportation ...";
inline constexpr std::string_view kSaveDialogName = "ExportVLX";
// In Qt's file dialog filter syntax, the pattern inside the brackets decides which files are
// listed, so only names ending in .evlx appear; kOpenDialogFilter uses the same pattern.
inline constexpr std::string_view kSaveDialogFilter = "Exportation Plumeroc (*.evlx)";
inline constexpr std::string_view kExportConfiguration = "Exporter la configuration du logiciel ( cl\xE9, comptes... )";
inline constexpr std::string_view kStartExport = "Cliquez ici pour d\xE9marrer l' exportation";
inline constexpr std::string_view kProgressPage = "Notification de l'avancement...";
inline constexpr std::string_view kExportStarting = "D\xE9marrage de l'exportation...";
inline constexpr std::string_view kNoDestination = "Vous n'avez pas indiquez de repertoire de destination !";
inline constexpr std::string_view kExportImpossible = "Exportation impossible";
inline constexpr std::string_view kExportQuestion =
    "La copie va d\xE9marrer, celle ci peut \xEAtre plus ou moins longue, cliquez sur Oui pour d\xE9marrer.";
// Ends in a colon and a space, leaving room for a value after it, as kExtracting and
// kProgressForeign do; kAdding ends with a plain space.
inline constexpr std::string_view kMaximumSize = "Taille Maximum : ";
inline constexpr std::string_view kCaptionConfirmation = "Confirmation";
inline constexpr std::string_view kAdding = "Ajout de ";
inline constexpr std::string_view kExportSucceeded = "L'exportation a \xE9t\xE9 r\xE9ussie avec succ\xE8s !";
inline constexpr std::string_view kCaptionEnd = "Fin";
inline constexpr std::string_view kExportEnding = "Fin de l'exportation...";
inline constexpr std::string_view kImportPage = "Importer";
inline constexpr std::string_view kChooseArchive = "Choisir un fichier EVLX";
inline constexpr std::string_view kOpenDialogTitle = "Choisissez le fichier evlx que vous voulez importer";
inline constexpr std::string_view kOpenDialogFilter = "Importation Plumeroc (*.evlx)";
inline constexpr std::string_view kImportConfiguration = "Importer la configuration (Comptes, Cl\xE9s, Options...)";
inline constexpr std::string_view kLaunchImport = "&Lancer l'importation";
inline constexpr std::string_view kImporting = "Importation";
inline constexpr std::string_view kImportingFiles = "Import des fichiers en cours ...";
inline constexpr std::string_view kExtracting = "Extraction de : ";
inline constexpr std::string_view kImportFinished = "Importation termin\xE9""e !";
inline constexpr std::string_view kRestartForConfiguration =
    "Pour installer la nouvelle configuration Plumeroc doit \xEAtre redemarr\xE9 !";

}  // namespace plumeroc::ui::texts
