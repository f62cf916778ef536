/*
 * Holds the French texts the user sees for OAuth2 sign-in, for token errors and for the browser
 * page; the strings are cp1252 bytes, with accented letters written as hex escapes.
 */
#pragma once
// The texts of the OAuth2 sign-in and tokens (cp1252). Messages that name something end with it.
#include <string_view>

namespace plumeroc::oauth::texts {

inline constexpr std::string_view kUnknownProvider = "Fournisseur OAuth2 inconnu : ";
// A "" after an escape ends it: without it, "\xE9fini" would take the f as one more hex digit.
inline constexpr std::string_view kNoClientId =
    "Aucun identifiant client (ClientId) n'est d\xE9""fini pour ce fournisseur : renseignez-le dans le fichier "
    "oauth2.ini du dossier de donn\xE9""es. Fournisseur : ";
inline constexpr std::string_view kInsecureEndpoint =
    "L'adresse du fournisseur OAuth2 doit commencer par https:// : ";
inline constexpr std::string_view kNotSignedIn =
    "Ce compte n'est pas connect\xE9 \xE0 son fournisseur OAuth2 : utilisez \xAB Se connecter\x85 \xBB. Compte : ";
// Shown when the listener cannot bind to 127.0.0.1.
inline constexpr std::string_view kListenFailed =
    "Impossible d'attendre la r\xE9""ponse du navigateur sur 127.0.0.1";
// The waitForCode timeout.
inline constexpr std::string_view kTimedOut = "Aucune r\xE9""ponse du navigateur : connexion abandonn\xE9""e";
// The end of a wait after cancel, which may come from any thread.
inline constexpr std::string_view kCancelled = "Connexion OAuth2 interrompue";
// For a redirect whose state differs from the request's.
inline constexpr std::string_view kStateMismatch =
    "R\xE9""ponse du navigateur refus\xE9""e : elle ne r\xE9""pond pas \xE0 cette demande de connexion (state)";
// For a redirect with this request's state but an empty code.
inline constexpr std::string_view kNoCode = "R\xE9""ponse du navigateur sans code d'autorisation";
// The reason follows: kAccessDenied for "access_denied", else the provider's error code, with its
// description in parentheses when there is one.
inline constexpr std::string_view kAuthorizationRefused = "Le fournisseur a refus\xE9"" l'autorisation : ";
inline constexpr std::string_view kAccessDenied = "acc\xE8""s refus\xE9"" par l'utilisateur";

// The token endpoint's answers (RFC 6749, 5.2).
inline constexpr std::string_view kInvalidGrant =
    "Autorisation expir\xE9""e ou r\xE9""voqu\xE9""e : reconnectez le compte avec \xAB Se connecter\x85 \xBB";
inline constexpr std::string_view kInvalidClient =
    "Identifiant client refus\xE9"" par le fournisseur (ClientId ou ClientSecret de oauth2.ini)";
inline constexpr std::string_view kUnauthorizedClient = "Ce programme n'est pas autoris\xE9"" par le fournisseur";
inline constexpr std::string_view kInvalidScope = "Droits demand\xE9""s refus\xE9""s par le fournisseur (Scopes de oauth2.ini)";
inline constexpr std::string_view kInvalidRequest = "Demande de jeton refus\xE9""e par le fournisseur (demande incorrecte)";
inline constexpr std::string_view kTokenRefused = "Le fournisseur a refus\xE9"" la demande de jeton : ";
inline constexpr std::string_view kBadTokenAnswer = "R\xE9""ponse du fournisseur incompr\xE9""hensible (HTTP ";
inline constexpr std::string_view kNoRefreshToken =
    "Le fournisseur n'a pas donn\xE9"" de jeton de renouvellement : la connexion ne pourra pas durer";

// The page the browser shows after the redirect (HTML, ASCII with entities).
inline constexpr std::string_view kPageDone =
    "<!DOCTYPE html><html lang=\"fr\"><meta charset=\"utf-8\"><title>Plumeroc</title>"
    "<p>Plumeroc a re&ccedil;u la r&eacute;ponse. Vous pouvez fermer cette page.</p></html>";
// ASCII only, with accented letters as entities, so the bytes are valid UTF-8 and match the
// "text/html; charset=utf-8" the handler sends, although the file is cp1252.
inline constexpr std::string_view kPageFailed =
    "<!DOCTYPE html><html lang=\"fr\"><meta charset=\"utf-8\"><title>Plumeroc</title>"
    "<p>La connexion a &eacute;chou&eacute;. Revenez &agrave; Plumeroc.</p></html>";

}  // namespace plumeroc::oauth::texts
