/*
 * Holds the fixed cp1252 messages of the address setup as string_view constants. Some are the
 * error texts that go into a DiscoveryError, and the others are the note lines the search hands to
 * its note callback. A text that ends in a space or ": " gets a URL, domain, host or reason
 * appended by its caller.
 */
#pragma once
// The texts of the setup from an address (cp1252).
#include <string_view>

namespace plumeroc::discovery::texts {

// Each accented letter is one cp1252 byte written as a hex escape. The literal is split with ""
// right after the escape because a hex escape swallows every following hex digit, so a next letter
// such as 'e' would otherwise be read into it.
inline constexpr std::string_view kBadAddress = "Adresse \xE9""lectronique incorrecte : ";
// The autoconfig document
inline constexpr std::string_view kDocumentTooLarge = "Document de configuration trop volumineux";
inline constexpr std::string_view kDocumentMalformed = "Document de configuration illisible : ";
inline constexpr std::string_view kDocumentNotConfig = "Ce document n'est pas une configuration de messagerie";
inline constexpr std::string_view kDoctypeRefused = "d\xE9""claration DOCTYPE refus\xE9""e";
inline constexpr std::string_view kTooDeep = "imbrication trop profonde";
inline constexpr std::string_view kTooManyElements = "trop d'\xE9""l\xE9""ments";
inline constexpr std::string_view kUnclosedElement = "\xE9""l\xE9""ment non ferm\xE9";
inline constexpr std::string_view kMismatchedElement = "balise de fin inattendue";
inline constexpr std::string_view kBadEntity = "entit\xE9"" inconnue";
inline constexpr std::string_view kBadSyntax = "syntaxe incorrecte";
// Where the servers came from (the lines of the search's notes)
inline constexpr std::string_view kTrying = "Recherche : ";
inline constexpr std::string_view kFoundAt = "Configuration trouv\xE9""e : ";
// Appended, with its leading space and parentheses, after a found URL that was fetched over plain
// HTTP.
inline constexpr std::string_view kUnencrypted = " (non chiffr\xE9"")";
inline constexpr std::string_view kNotFoundAt = "Pas de configuration : ";
inline constexpr std::string_view kMxOf = "Serveur de courrier (MX) de ";
inline constexpr std::string_view kNoMx = "Aucun serveur de courrier (MX) pour ";
inline constexpr std::string_view kProbing = "Essai : ";
inline constexpr std::string_view kProbeAnswered = "R\xE9""ponse : ";
// Shown in parentheses after a probe's answer whose certificate failed verification.
inline constexpr std::string_view kUnverifiedCertificate = "certificat non v\xE9""rifi\xE9";
// Prefix of Discovery::source for probed servers; the domain follows it.
inline constexpr std::string_view kGuessSource = "essais sur ";
inline constexpr std::string_view kNothingFound = "Aucun serveur trouv\xE9"" pour ";
inline constexpr std::string_view kUnverifiedNote =
    "Le certificat de ce serveur n'a pas pu \xEA""tre v\xE9""rifi\xE9"" : il n'est pas propos\xE9"" en connexion s\xE9""curis\xE9""e.";
inline constexpr std::string_view kOAuth2Note =
    "Ce serveur demande une connexion OAuth2 : choisissez le fournisseur pour vous connecter.";

}  // namespace plumeroc::discovery::texts
