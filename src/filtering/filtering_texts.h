/*
 * Holds the fixed texts the filtering code shows, logs or puts into names and subjects, as cp1252
 * bytes written with \x escapes. A hex escape takes every hex digit that follows it, so wherever
 * the next letter is one of a to f, the literal is split ("\xE9""ct") to end the escape at two
 * digits.
 */
#pragma once
// The texts of anti-spam, filter rules, clean-up and reply templates, as the user sees them
// (cp1252).
#include <string_view>

namespace plumeroc::filtering::texts {

// Anti-spam.
inline constexpr std::string_view kBlockedLineLog =
    "Un message avec une ligne interdite par l'utilisateur a \xE9t\xE9 bloqu\xE9 -> Le message est consid\xE9r\xE9 "
    "comme un Spam";
inline constexpr std::string_view kBurstLog =
    "Un m\xEAme Message du m\xEAme auteur a \xE9t\xE9 envoy\xE9 il y a moins de 1 minute -> Le message est "
    "consid\xE9r\xE9 comme un Spam";
// Split because "c" is a hex digit and would otherwise be read as part of the escape.
inline constexpr std::string_view kSpamDetectedLog = "Un message spam a \xE9t\xE9 d\xE9t\xE9""ct\xE9";
inline constexpr std::string_view kSaveSpamListsLog = "Sauvegarde des param\xE8tres SPAM";
inline constexpr std::string_view kMergedLinePrefix = "Ajout de ";

// Filter rules.
inline constexpr std::string_view kDefaultRuleName = "Sans-Nom";
inline constexpr std::string_view kDefaultRuleTarget = "Nouveau Dossier";
inline constexpr std::string_view kRuleNameTaken = "Le nom existe d\xE9j\xE0 veuillez en choisir un autre ...";
inline constexpr std::string_view kRuleRemovedPrefix = "R\xE8gle ";
// Split because "e" is a hex digit; removeRule puts the rule name between the prefix and this
// suffix.
inline constexpr std::string_view kRuleRemovedSuffix = " supprim\xE9""e !";
inline constexpr std::string_view kRuleReportCaption = "Mail(s) filtr\xE9(s)";
inline constexpr std::string_view kRuleReportTitlePrefix = "Mail(s) filtr\xE9(s) pour la r\xE8gle ";
inline constexpr std::string_view kCaptionError = "Erreur";

// Clean-up: the folder patterns the window offers.
inline constexpr std::string_view kFolderPerSender = "D\xE9lestage %expediteur%";
// %date% and %expediteur% are the placeholders that archiveFolderName replaces.
inline constexpr std::string_view kFolderPerDay = "D\xE9lestage %date%";
inline constexpr std::string_view kFolderAllInOne = "D\xE9lestage automatique";

// Reply templates.
inline constexpr std::string_view kTemplateTitleRefused =
    "Veuillez donner un titre \xE0 votre message, ou le titre existe d\xE9ja ...";
inline constexpr std::string_view kTemplateTitleUnknown =
    "Le titre donn\xE9 dans la boite de texte en haut n'existe pas dans la base de donn\xE9""es";
inline constexpr std::string_view kTemplatesLoadStart = "Chargement des r\xE9ponses automatiques";
inline constexpr std::string_view kTemplatesLoadEnd = "Fin du Chargement des r\xE9ponses automatiques";
inline constexpr std::string_view kTemplatesSaveStart = "Sauvegarde des r\xE9ponses automatiques";
inline constexpr std::string_view kTemplatesSaveEnd = "Fin de la Sauvegarde des r\xE9ponses automatiques";
inline constexpr std::string_view kTemplatesSaveFailed = "Sauvegarde impossible";

// Notifications.
inline constexpr std::string_view kReceiptSubject = "] Notification de r\xE9""ception pour ";
inline constexpr std::string_view kReadSubject = "] Notification de lecture pour ";
// Opens the identifier tag at the start of both notification subjects.
inline constexpr std::string_view kIdTagStart = "[ID=";
inline constexpr std::string_view kNotificationOutboxPrefix = "REPAUTOMATIQUE ";

}  // namespace plumeroc::filtering::texts
