/*
 * Each caption is an inline constexpr string_view, so every file including this header shares one
 * definition. All names live in plumeroc::ui::texts together with the other texts headers, so a
 * name repeated in a header included alongside this one would fail to compile.
 */
#pragma once
// The texts of the anti-spam window, the rule wizard, the spam tab's menu and the recovery
// dialog (cp1252). The settings page's texts of the engine are in settings_texts.h.
#include <string_view>

namespace plumeroc::ui::texts {

// The anti-spam window.
inline constexpr std::string_view kAntispamCaption = "Anti - Spam ";
// Titles the welcome page's group box. The five kChoice captions below, then kPageAntiSpam from
// the settings texts, are its radio buttons, and each button's id is cast to AntispamWindow::Page,
// so their order there follows the enum.
inline constexpr std::string_view kAntispamWelcome = "Bienvenue dans l'outil Anti-Spam";
// Closing and reopening the quotes after the escape ends it there: the next letter is a hex digit
// and would otherwise be read into the escape's value.
inline constexpr std::string_view kChoiceSenders = "Voir et bloquer les exp\xE9""diteurs qui seront filtr\xE9s...";
inline constexpr std::string_view kChoiceTitles = "Voir et bloquer les titres qui seront filtr\xE9s...";
inline constexpr std::string_view kChoiceHelp = "Besoin d'aide ?";
inline constexpr std::string_view kChoiceWhitelist = "Gestion d'une WHITELIST";
inline constexpr std::string_view kChoiceUpdate = "Mettre \xE0 jour vos BLACKLISTS en utilisant internet...";
inline constexpr std::string_view kAntispamNext = "&Suivant";
inline constexpr std::string_view kAntispamQuit = "&Quitter";
// Replaces the Quit caption once a page other than help has been opened from the welcome page;
// both captions sit on the same button, which closes the dialog through the same saving path.
inline constexpr std::string_view kAntispamAccept = "&Accepter la configuration";
inline constexpr std::string_view kBackToMenu = "&Retour au menu";
inline constexpr std::string_view kAddEntry = "&Ajouter";
// One of these three captions titles each list page, picked by list kind; any kind other than
// senders or titles gets the whitelist caption.
inline constexpr std::string_view kSendersList = "Blacklist des expediteurs";
inline constexpr std::string_view kTitlesList = "Blacklist des titres";
inline constexpr std::string_view kWhitelistList = "Whitelist des titres";
// Export buttons exist only on the sender and title pages; the whitelist page has none.
inline constexpr std::string_view kExportSenders = "Sauvegarder la liste";
inline constexpr std::string_view kExportTitles = "&Sauvegarder la liste";
inline constexpr std::string_view kRemoveEntries = "Supprimer";
inline constexpr std::string_view kUpdateButton = "Mettre \xE0 jour mes BlackLists";
inline constexpr std::string_view kMenuAntispam = "Outil &Anti-Spam";

// The rule wizard.
inline constexpr std::string_view kRuleWizardCaption = "Assistant d'instauration de r\xE9gles pour l'Anti-Spam";
inline constexpr std::string_view kRuleWizardTitle = "Instauration de r\xE8gles";
inline constexpr std::string_view kRuleWizardQuestion = "Que voulez vous faire ?";
inline constexpr std::string_view kRuleWizardSplit = "Faire une d\xE9""composition totale des titres s\xE9lectionn\xE9s";
inline constexpr std::string_view kRuleWizardTitles = "Modifier les titres s\xE9lectionn\xE9s";
inline constexpr std::string_view kRuleWizardSenders = "Modifier les expediteurs s\xE9lectionn\xE9s";
inline constexpr std::string_view kRuleWizardWordsTitle = "D\xE9""composition totale des titres...";
inline constexpr std::string_view kRuleWizardWords = "Mots";
inline constexpr std::string_view kRuleWizardAddAndQuit = "&Ajouter et quitter";
inline constexpr std::string_view kRuleWizardModify = "&Modifier";
inline constexpr std::string_view kRuleWizardIntegrate = "&Int\xE9grer et quitter";
inline constexpr std::string_view kRuleWizardQuit = "&Quitter sans int\xE9grer";
inline constexpr std::string_view kListRuleWizard = "&Bloquer avec l'assistant d'instauration de r\xE8gles ( spam )";
inline constexpr std::string_view kListingRuleWizard = "&Bloquer avec l'assistant d'instauration de r\xE8gles";

// The spam tab's menu and the recovery dialog.
inline constexpr std::string_view kRecoverSpam = "R\xE9""cup\xE9rer les mails s\xE9l\xE9""ctionn\xE9s";
inline constexpr std::string_view kDeleteSpam = "&Supprimer les mails s\xE9l\xE9""ctionn\xE9s";
inline constexpr std::string_view kRecoveryCaption = "R\xE9""cup\xE9ration";
inline constexpr std::string_view kRecoveryGroupBefore = "Int\xE9grer ";
// Placed around other text, this trailing space and the next constant's leading space keep a space
// at each join.
inline constexpr std::string_view kRecoveryGroupAfter = " messages SPAM";
inline constexpr std::string_view kRecoveryChoose = "Choisissez un r\xE9pertoire...";
inline constexpr std::string_view kRecoveryButton = "R\xE9""cup\xE9ration";
inline constexpr std::string_view kRecoveryWhitelist = "Ajouter les exp\xE9""diteurs \xE0 la Whitelist";

}  // namespace plumeroc::ui::texts
