/*
 * The fixed texts the user sees in the address book and the agenda, as cp1252 byte strings.
 */
#pragma once
// The address book's and the agenda's texts, as the user sees them (cp1252).
#include <string_view>

namespace plumeroc::contacts::texts {

// Address book.
inline constexpr std::string_view kDefaultGroup = "G\xE9n\xE9ral";
// Returned by acceptContact when the name is empty.
inline constexpr std::string_view kNameMissing = "Impossible d'ajouter";
// The literal is split after the escape because a hex escape takes every hex digit that follows
// it, and the next letter, 'c', is one.
inline constexpr std::string_view kInvalidEmail =
    "E-mail INVALIDE doit contenir un point, un arobase, et ne doit pas contenir de caract\xE8res sp\xE9""ciaux !";
inline constexpr std::string_view kAccentsRefused = "Accents interdits";
inline constexpr std::string_view kCaptionError = "Erreur";
inline constexpr std::string_view kCaptionAttention = "Attention";
// Caption of the command that builds the recipients line from the selected contacts.
inline constexpr std::string_view kWriteToSelected = "Ecrire aux contacts s\xE9lectionn\xE9s";
inline constexpr std::string_view kLoadStart = "Chargement du carnet d'adresses";
inline constexpr std::string_view kLoadEnd = "Fin du chargement du carnet d'adresses";
inline constexpr std::string_view kSaveStart = "Sauvegarde du carnet d'adresses";
inline constexpr std::string_view kSaveEnd = "Fin de la Sauvegarde du carnet d'adresses";

// The columns of the contact list, in order.
inline constexpr std::string_view kColumnCaptions[] = {
    "Nom", "Adresse", "Groupe", "Adresse de r\xE9ponse", "Adresse Postale", "T\xE9l\xE9phone", "Autre"};

// Agenda.
inline constexpr std::string_view kAlertTitle = "Titre de l'alerte";
// The text of a created alert is this prefix followed directly by the date.
inline constexpr std::string_view kAlertTextPrefix = "Alerte du ";

}  // namespace plumeroc::contacts::texts
