/*
 * Holds only constants: each text is a std::string_view over cp1252 bytes, fixed at compile time,
 * with no code or state, so nothing here depends on call order. Texts meant to frame a value are
 * split into a before piece and an after piece. A "&" in a button or menu text marks the letter of
 * its keyboard shortcut, as Qt reads it.
 */
#pragma once
// What the filtering assistant and its rule dialog, the rules' report window, the clean-up window
// and the reply template manager say (cp1252).
#include <string_view>

namespace plumeroc::ui::texts {

inline constexpr std::string_view kFilteringHelp = "Besoin d'aide ?";
// Generic captions for the question and error boxes these windows can open.
inline constexpr std::string_view kCaptionConfirmation = "Confirmation";
inline constexpr std::string_view kFilteringCaptionError = "Erreur";

// In these menu entries the character after "&" is the access key, so no two entries of one menu
// should mark the same letter; these three mark f, A and G.
inline constexpr std::string_view kMenuFilteringAssistant = "Assistant de &filtrage";
inline constexpr std::string_view kMenuCleanup = "&Assistant nettoyage";
// The escape is closed by a string break before "es", since e is a hex digit and would otherwise
// be read into the escape.
inline constexpr std::string_view kMenuTemplates = "&Gestion des r\xE9ponses personnalis\xE9""es";
inline constexpr std::string_view kToolCleanup = "Nettoyage";
inline constexpr std::string_view kToolCleanupHint = "Purification de l'interface";

// The filtering assistant.
inline constexpr std::string_view kAssistantCaption = "Assistant de filtrage";
inline constexpr std::string_view kAssistantRules = "R\xE8gles";
inline constexpr std::string_view kAssistantCreate = "Cr\xE9""er une nouvelle r\xE8gle";
inline constexpr std::string_view kAssistantModify = "Modifier une r\xE8gle :";
inline constexpr std::string_view kAssistantRemove = "Supprimer une r\xE8gle :";
// Question pieces: kAskModifyRule or kAskRemoveRule, then the rule's name, then kAskEnd. Each
// piece keeps its own space, so a rule named Spam gives a question ending in "Spam ?".
inline constexpr std::string_view kAskModifyRule = "Modifier ";
inline constexpr std::string_view kAskRemoveRule = "Supprimer ";
inline constexpr std::string_view kAskEnd = " ?";

// The rule dialog.
inline constexpr std::string_view kRuleCreateCaption = "Cr\xE9""er une nouvelle r\xE8gle";
// Creating and modifying use the same form; only the caption and button texts come in separate
// create and modify pairs.
inline constexpr std::string_view kRuleCreateButton = "Cr\xE9""er la r\xE8gle";
inline constexpr std::string_view kRuleModifyCaption = "Modifier une r\xE8gle";
inline constexpr std::string_view kRuleModifyButton = "Modifier la r\xE8gle";
inline constexpr std::string_view kRuleSortBy = "Trier par :";
inline constexpr std::string_view kRuleBySender = "Exp\xE9""diteurs";
inline constexpr std::string_view kRuleBySubject = "El\xE9ment dans le titre";
// Field labels that match the two sort choices above, one for senders and one for subject
// elements.
inline constexpr std::string_view kRuleSenderLabel = "Entrez ici le nom de l'expediteur :";
inline constexpr std::string_view kRuleSubjectLabel = "Entrez ici l'\xE9l\xE9ment d'un titre :";
inline constexpr std::string_view kRuleName = "Nom de la r\xE8gle :";
inline constexpr std::string_view kRuleTarget = "Entrez ici le nom du dossier de d\xE9placement :";
inline constexpr std::string_view kRuleUserFolder = "Utiliser un dossier dans l'interface principal";
// Fallback texts for the rule name field and the target folder field.
inline constexpr std::string_view kRuleDefaultName = "Sans-Nom";
inline constexpr std::string_view kRuleDefaultTarget = "Nouveau Dossier";
// Openers followed by the rule's name; unlike the kAsk pieces, neither carries its own closing
// question mark.
inline constexpr std::string_view kConfirmRule = "Confirmez-vous ";
inline constexpr std::string_view kConfirmRuleChange = "Confirmez-vous la modification de ";

// The rules' report window.
inline constexpr std::string_view kReportCaption = "Mail(s) filtr\xE9(s)";
inline constexpr std::string_view kReportSubject = "Objet :";
inline constexpr std::string_view kReportSender = "De :";
inline constexpr std::string_view kReportDate = "Date :";
inline constexpr std::string_view kReportRead = "&Lire";
inline constexpr std::string_view kReportDelete = "&Supprimer";
// A complete question with no value to join, asked before a single mail is deleted from the
// report.
inline constexpr std::string_view kReportAskDelete = "\xCAtes-vous s\xFBr de vouloir supprimer ce mail ?";
inline constexpr std::string_view kReportCannotOpen = "Impossible de charger le mail";

// The clean-up window.
inline constexpr std::string_view kCleanupCaption = "Nettoyage automatique et classement des mails";
// The two texts of the clean-up window's on/off choice.
inline constexpr std::string_view kCleanupOn = "Epurer l'interface et acc\xE9l\xE9rer le d\xE9marrage";
inline constexpr std::string_view kCleanupOff = "Ne pas utiliser le nettoyage automatique";
// Frame for an age limit: kCleanupOldBefore, then the number, then kCleanupOldAfter, so 30 gives a
// phrase ending in "30 jours".
inline constexpr std::string_view kCleanupOldBefore = "Archiver le message si plus ancien que ";
inline constexpr std::string_view kCleanupOldAfter = " jours";
// The same framing for a message count: 50 gives a phrase ending in "50 messages".
inline constexpr std::string_view kCleanupCountBefore = "Archiver si il y'a au moins ";
inline constexpr std::string_view kCleanupCountAfter = " messages";
inline constexpr std::string_view kCleanupExempt = "Ne pas archiver les messages :";
inline constexpr std::string_view kCleanupContacts = "Des contacts de votre carnet d'adresses";
inline constexpr std::string_view kCleanupStrings = "Les contacts avec les chaines suivantes dans leur e-mail :";
inline constexpr std::string_view kCleanupAdd = "&Ajouter";
inline constexpr std::string_view kCleanupOptions = "Options d'archivages :";
inline constexpr std::string_view kCleanupUse = "Utiliser :";
inline constexpr std::string_view kCleanupPerSender = "Un dossier par expediteur";
inline constexpr std::string_view kCleanupPerDay = "Un dossier par jour de nettoyage";
inline constexpr std::string_view kCleanupSingle = "Un dossier en tout et pour tout";
// Folder name patterns, one per archiving choice above; %expediteur% and %date% are placeholders,
// and the single-folder pattern has none.
inline constexpr std::string_view kCleanupPatternSender = "D\xE9lestage %expediteur%";
inline constexpr std::string_view kCleanupPatternDay = "D\xE9lestage %date%";
inline constexpr std::string_view kCleanupPatternSingle = "D\xE9lestage automatique";
inline constexpr std::string_view kCleanupFolderName = "Nom de(s) dossier(s)";

// The reply template manager.
inline constexpr std::string_view kTemplatesCaption = "R\xE9ponses personnalis\xE9""es";
inline constexpr std::string_view kTemplatesWelcome = "Bienvenue dans l'outil de gestion de r\xE9ponses automatis\xE9""es";
inline constexpr std::string_view kTemplatesAdd = "Ajouter un mod\xE8le";
inline constexpr std::string_view kTemplatesModify = "Modifier un mod\xE8le";
inline constexpr std::string_view kTemplatesDelete = "Supprimer un mod\xE8le";
inline constexpr std::string_view kTemplatesNext = "&Suivant";
inline constexpr std::string_view kTemplatesQuit = "&Quitter";
inline constexpr std::string_view kTemplatesStep1 = "Etape 1";
inline constexpr std::string_view kTemplatesChooseTitle = "Choisissez le titre du message";
// The add hint is split over two texts, with the sentence continuing in kTemplatesAddHint2, so
// that it can be shown on two lines.
inline constexpr std::string_view kTemplatesAddHint1 =
    "Pour ajouter un mod\xE8le vous devez choisir un titre qui n'est pas pr\xE9sent dans la";
inline constexpr std::string_view kTemplatesAddHint2 = "liste.";
inline constexpr std::string_view kTemplatesModifyHint = "Pour modifier choisissez son titre.";
inline constexpr std::string_view kTemplatesDeleteHint = "Pour supprimer choisissez son titre.";
inline constexpr std::string_view kTemplatesAddButton = "&Ajouter";
inline constexpr std::string_view kTemplatesModifyButton = "&Modifier";
inline constexpr std::string_view kTemplatesDeleteButton = "&Supprimer";
// No string break is needed here: the escapes are followed by a space and by t, and neither is a
// hex digit.
inline constexpr std::string_view kTemplatesToStep2 = "&Passer \xE0 l'\xE9tape 2";
inline constexpr std::string_view kTemplatesStep2 = "Etape 2";
inline constexpr std::string_view kTemplatesHtml = "Ce mail est en html";
inline constexpr std::string_view kTemplatesHtmlEditor = "&Ouvrir l'\xE9""diteur HTML";
// Toggle labels for showing or hiding the list of variables.
inline constexpr std::string_view kTemplatesShowVariables = "Voir les variables modifiables.";
inline constexpr std::string_view kTemplatesHideVariables = "Cacher les variables modifiables.";
inline constexpr std::string_view kTemplatesBack = "&Retour";
// Error text for a template index that is not in the stored data.
inline constexpr std::string_view kTemplatesNoIndex = "Indice inexistant dans la base de donn\xE9""es";
// The variables a reply replaces, as the list shows them.
inline constexpr std::string_view kTemplateVariables[] = {
    "%nom% : le nom du correspondant",
    "%email% : l'adresse e-mail du correspondant",
    "%daterec% : la date de r\xE9""ception du message",
    "%heurerec% : l'heure de r\xE9""ception du message",
    "%date% : la date du jour",
    "%heure% : l'heure actuelle",
};
// The text the field offers to a new template.
inline constexpr std::string_view kTemplateSample =
    "Bonjour %nom%,\n\nVotre message du %daterec% \xE0 %heurerec% nous est bien parvenu ; nous vous "
    "r\xE9pondrons au plus vite \xE0 l'adresse %email%.\n\nCordialement,\nLe service client";

}  // namespace plumeroc::ui::texts
