/*
 * Fixed user-facing texts of the console as compile-time string views, with no code. The non-ASCII
 * letters are cp1252 bytes written as hex escapes. A literal is split right after an escape
 * whenever the next letter is a hex digit, as in "T\xE9l\xE9""chargement", because otherwise that
 * letter would be read as part of the escape.
 */
#pragma once
// The web console's texts as the user sees them (cp1252): the window, the request log and the
// fixed lines of the pages.
#include <string_view>

namespace plumeroc::webconsole::texts {

// The window.
inline constexpr std::string_view kWindowTitle = "G\xE9rer Plumeroc du monde entier !";
inline constexpr std::string_view kMenuEntry = "&G\xE9rer Plumeroc du monde entier";
inline constexpr std::string_view kToolButton = "EveryWhere";
inline constexpr std::string_view kAuthenticationFrame = "Authentification";
inline constexpr std::string_view kLoginCaption = "Login :";
inline constexpr std::string_view kPasswordCaption = "Pass :";
inline constexpr std::string_view kFunctionsFrame = "Fonctions";
// Seven captions, given in this order.
inline constexpr std::string_view kFunctionCaptions[] = {
    "Log et informations sur la machine",
    "Gestion du carnet d'adresses",
    "Agenda",
    "V\xE9rification des mails onlines",
    "T\xE9l\xE9""chargement des mails",
    "Lecture des mails",
    "Ecriture des mails",
};
inline constexpr std::string_view kPortFrame = "Activer sur le port";
inline constexpr std::string_view kPortCaption = "Port :";
// "d\xE9""conseill\xE9" is split because 'd' is a hex digit.
inline constexpr std::string_view kPlainHttp = "HTTP simple, sans chiffrement (d\xE9""conseill\xE9)";
inline constexpr std::string_view kFingerprintCaption = "Empreinte SHA-256 du certificat : ";
inline constexpr std::string_view kServerOn = "Activer le WebServer";
inline constexpr std::string_view kTestButton = "Tester le Webserver";
inline constexpr std::string_view kLogFrame = "Log du webserver";

// The activity log.
inline constexpr std::string_view kActivated = "Webserver activ\xE9";
inline constexpr std::string_view kDeactivated = "Webserver desactiv\xE9";

// The request log ("%s" and "%d" filled in order).
inline constexpr std::string_view kWaiting = "En attente de connection sur %s:%d.";
// Receives the failing step's kind and the exception or refusal text, in that order.
inline constexpr std::string_view kActivationFailed = "Exception %s dans l'activation. Error is:\"%s\".";
inline constexpr std::string_view kListeningEnded = "Fin de l'\xE9""coute.";
inline constexpr std::string_view kUserConnected = "User connect\xE9";
inline constexpr std::string_view kUserDisconnected = "User d\xE9""connect\xE9";
// Four placeholders, filled in order by fillIn.
inline constexpr std::string_view kCommandReceived = "Commande %s %s re\xE7u de %s:%d";
inline constexpr std::string_view kFileLine = "Fichier : ";
inline constexpr std::string_view kParametersLine = "Param\xE8tres : ";
inline constexpr std::string_view kFormLine = "Form : ";
// What the console adds to keep a browser on another machine from abusing it.
inline constexpr std::string_view kCredentialsMissing =
    "Activation refus\xE9""e : le login et le mot de passe doivent \xEAtre remplis.";
// Three values: the address, the port and the count of failures.
inline constexpr std::string_view kWrongLogin = "Mauvais login de %s:%d (%d \xE9""chec(s))";
// The peer, then the seconds left to wait.
inline constexpr std::string_view kThrottled = "Trop d'\xE9""checs de %s : attente de %d s avant un nouvel essai";
inline constexpr std::string_view kTokenRefused = "Commande refus\xE9""e (jeton de session absent ou faux) de %s:%d";
inline constexpr std::string_view kStoredMailRefused = "Mail demand\xE9 hors de la base refus\xE9 : %s";
inline constexpr std::string_view kCertificateFailed = "Certificat impossible \xE0 cr\xE9""er";
inline constexpr std::string_view kPlainHttpChosen = "HTTP simple choisi : les mots de passe passent en clair";

// The pages' frame.
inline constexpr std::string_view kBackLink = "<p><a href=\"index.ovt\">Retour \xE0 l'index</a></p>";
// Closes the body and the html, so it has to be the last lines of a page.
inline constexpr std::string_view kFooter[] = {
    "<p>Ce webserver a &eacute;t&eacute; totalement &eacute;crit par Ostrevan cr&eacute;ateur de Plumeroc.<br>",
    "</p>", "</body>", "</html>"};

// Pages refused by the console's own checks.
inline constexpr std::string_view kRefusedPage =
    "<html><head><title>Commande refus&eacute;e</title></head><body><h1>Commande refus&eacute;e</h1>"
    "<p>Cette commande doit venir d'une page de la console (jeton de session absent ou p&eacute;rim&eacute;). "
    "<a href=\"index.ovt\">Retour &agrave; l'index</a></p></body></html>";
inline constexpr std::string_view kThrottledPage =
    "<html><head><title>Mauvais LOGIN</title></head><body><h1>Trop d'essais</h1>"
    "<p>Trop d'&eacute;checs d'authentification : r&eacute;essayez plus tard.</p></body></html>";
// The answer sent for the closing command before the shutdown is posted.
inline constexpr std::string_view kClosingPage =
    "<html><head><title>Fermeture de Plumeroc</title></head><body>Plumeroc se ferme.</body></html>";

// Send results.
inline constexpr std::string_view kSending = "Message en cours d'envoi";
// Short results shown after a send attempt.
inline constexpr std::string_view kSendError = "Erreur lors de l'envoi !";
inline constexpr std::string_view kNoRecipient = "Pas de destinataire valide :( pour envoyer le message";

}  // namespace plumeroc::webconsole::texts
