/*
 * Keeps every user-visible text of the network layer as a cp1252 string_view constant, grouped as
 * connection, TLS, protocol, SMTP status and HTTP texts. A constant ending in a space or in " : "
 * is a prefix: the caller appends a host or the server's answer, as Pop3Client does with kBadReply
 * + serverText(text). Accented letters are written as hex escapes, so the bytes stay cp1252
 * whatever the encoding of the source file. A hex escape swallows every hex digit after it, so
 * each escape is closed by splitting the literal ("\xE9""e") wherever a letter follows.
 */
#pragma once
// The texts the network layer shows (cp1252). Messages that name a server end with its text.
#include <string_view>

namespace plumeroc::net::texts {

// Connection
inline constexpr std::string_view kHostNotFound = "Serveur introuvable : ";
// Ends in a space rather than " : ", so the server follows as part of the sentence.
inline constexpr std::string_view kConnectFailed = "Connexion impossible au serveur ";
// The split matters here: written as one piece, \xE9e would be read as a single escape of value
// 0xE9E, out of range for a char, instead of the accented letter followed by e.
inline constexpr std::string_view kConnectRefused = "connexion refus\xE9""e";
inline constexpr std::string_view kConnectTimedOut = "d\xE9""lai de connexion d\xE9""pass\xE9";
inline constexpr std::string_view kUnreachable = "serveur injoignable";
inline constexpr std::string_view kReadTimedOut = "Le serveur ne r\xE9""pond plus (d\xE9""lai d\xE9""pass\xE9"")";
// The two literals on these lines are joined by the compiler into one constant.
inline constexpr std::string_view kAnswerTooSlow =
    "Le serveur r\xE9""pond trop lentement (d\xE9""lai de la commande d\xE9""pass\xE9"")";
inline constexpr std::string_view kClosedByServer = "La connexion a \xE9""t\xE9"" ferm\xE9""e par le serveur";
inline constexpr std::string_view kCancelled = "Op\xE9""ration interrompue";
inline constexpr std::string_view kNetworkError = "Erreur r\xE9""seau : ";
inline constexpr std::string_view kNotConnected = "Pas de connexion au serveur";
inline constexpr std::string_view kLineTooLong = "Ligne trop longue re\xE7""ue du serveur";

// TLS
inline constexpr std::string_view kTlsFailed = "La connexion s\xE9""curis\xE9""e (TLS) a \xE9""chou\xE9 : ";
inline constexpr std::string_view kCertificateRefused = "Certificat refus\xE9"" pour ";
inline constexpr std::string_view kFingerprint = "Empreinte SHA-256 : ";
// These certificate reasons start in lower case and end without punctuation, so they read only as
// the tail of a longer message.
inline constexpr std::string_view kNoCertificate = "le serveur n'a pr\xE9""sent\xE9"" aucun certificat";
inline constexpr std::string_view kSelfSigned = "certificat auto-sign\xE9";
inline constexpr std::string_view kUnknownAuthority = "autorit\xE9"" de certification inconnue";
inline constexpr std::string_view kNameMismatch = "le certificat ne porte pas le nom du serveur";
inline constexpr std::string_view kExpired = "certificat expir\xE9";
inline constexpr std::string_view kNotYetValid = "certificat pas encore valide";
// Used whole, with nothing appended: Pop3Client throws it when a secure account ends up without
// TLS.
inline constexpr std::string_view kTlsRequired =
    "Connexion s\xE9""curis\xE9""e demand\xE9""e mais le serveur ne propose pas TLS";
// Pop3Client appends the server's refusal of STLS after the final " : ".
inline constexpr std::string_view kStartTlsRefused =
    "Le serveur propose TLS mais refuse de l'\xE9""tablir : connexion abandonn\xE9""e, rien n'est envoy\xE9"" en clair : ";

// Protocols
inline constexpr std::string_view kBadGreeting = "Accueil du serveur incompr\xE9""hensible : ";
// badReply() in the POP3 client builds its Protocol error from this plus serverText() of the
// answer it could not parse.
inline constexpr std::string_view kBadReply = "R\xE9""ponse du serveur incompr\xE9""hensible : ";
// Pop3Client composes kServerRefused + verb + " : " + server text, so a refused DELE names DELE.
inline constexpr std::string_view kServerRefused = "Le serveur a refus\xE9"" la commande ";
// Thrown with the text of the USER or PASS refusal appended.
inline constexpr std::string_view kLoginRefused = "Echec du LOGIN (identification refus\xE9""e) : ";
inline constexpr std::string_view kNoAuthMechanism =
    "Echec du LOGIN : le serveur ne propose ni AUTH LOGIN ni AUTH PLAIN";
inline constexpr std::string_view kLoginDisabled = "Echec du LOGIN : le serveur refuse l'identification sans TLS";
// OAuth2 logins (OAUTHBEARER, XOAUTH2)
inline constexpr std::string_view kNoOAuthMechanism =
    "Echec du LOGIN : le serveur ne propose ni OAUTHBEARER ni XOAUTH2, l'identification OAuth2 est impossible";
inline constexpr std::string_view kTokenRefused = "Echec du LOGIN (jeton d'acc\xE8""s OAuth2 refus\xE9"") : ";
inline constexpr std::string_view kTokenInvalid = "jeton invalide ou expir\xE9";
inline constexpr std::string_view kTokenScopeTooNarrow = "autorisations insuffisantes";
inline constexpr std::string_view kTokenBadRequest = "demande incorrecte";
inline constexpr std::string_view kTokenNoReason = "refus\xE9"" par le serveur";
inline constexpr std::string_view kTokenStatus = "\xE9""tat ";
// Opens a parenthesis without closing it, so whatever appends the scope text must close it.
inline constexpr std::string_view kTokenScopeWanted = " (autorisations demand\xE9""es : ";
inline constexpr std::string_view kTokenServerSays = " ; le serveur r\xE9""pond : ";
inline constexpr std::string_view kNoAccessToken =
    "Echec du LOGIN : aucun jeton d'acc\xE8""s OAuth2 pour ce compte, connectez-vous d'abord au fournisseur";
inline constexpr std::string_view kTokenUnavailable = "Echec du LOGIN (jeton d'acc\xE8""s OAuth2 indisponible) : ";
inline constexpr std::string_view kMessageTooLarge = "Message trop volumineux";
inline constexpr std::string_view kReplyTooLarge = "R\xE9""ponse du serveur trop volumineuse";
// Used as kListingTooLong + limit + kListingTooLongEnd, so the number sits between the two pieces.
inline constexpr std::string_view kListingTooLong = "Liste des messages du serveur trop longue (plus de ";
inline constexpr std::string_view kListingTooLongEnd = " messages)";
inline constexpr std::string_view kAllRecipientsRefused = "Tous les destinataires ont \xE9""t\xE9"" refus\xE9""s : ";
inline constexpr std::string_view kSenderRefused = "Exp\xE9""diteur refus\xE9"" : ";
inline constexpr std::string_view kMessageRefused = "Message refus\xE9"" par le serveur : ";
inline constexpr std::string_view kBadAddress = "Adresse incorrecte : ";

// SMTP status texts (the sending window shows them)
inline constexpr std::string_view kStatusResolving = "Recherche du serveur ";
inline constexpr std::string_view kStatusConnected = "Connect\xE9"" au serveur ";
inline constexpr std::string_view kStatusTls = "N\xE9""gociation de la connexion s\xE9""curis\xE9""e";
inline constexpr std::string_view kStatusAuth = "Identification";
inline constexpr std::string_view kStatusSending = "Envoi du message";
inline constexpr std::string_view kStatusSent = "Message transmis";
inline constexpr std::string_view kStatusDisconnecting = "D\xE9""connexion";

// HTTP
inline constexpr std::string_view kBadUrl = "Adresse incorrecte : ";
inline constexpr std::string_view kHttpError = "Erreur HTTP ";
inline constexpr std::string_view kTooManyRedirects = "Trop de redirections";
inline constexpr std::string_view kDownloadTooLarge = "Fichier trop volumineux";

}  // namespace plumeroc::net::texts
