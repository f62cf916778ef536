/*
 * Holds the fixed cp1252 texts for the server operations' starters, the warnings shown while an
 * operation already runs, the certificate prompt, the tasks window, the timers' starts and the
 * new-mail notifications. Each is an inline constexpr string_view, so every file that includes the
 * header shares one definition and nothing is built at run time. Several texts are pieces rather
 * than whole sentences: they begin or end with spaces, separators or line breaks so that other
 * text can be joined between them.
 */
#pragma once
// What the starters of the server operations and the new-mail notifications say (cp1252). A hex
// escape followed by a letter a-f or a digit is split ("\xE9""e").
#include <string_view>

namespace plumeroc::app::texts {

// Starters.
inline constexpr std::string_view kUserStartsCheck =
    "L'utilisateur lance le thread de v\xE9rification des messages sur le serveur";
// The escape is split because a hex escape takes every hex digit that follows it: written as one
// literal, the escape and the "c" of the next syllable would be read as a single escape that does
// not fit in a char. Adjacent literals are joined after escapes are read, so the split keeps the
// bytes intended.
inline constexpr std::string_view kUserStartsRetrieval =
    "L'utilisateur lance le thread de r\xE9""cup\xE9ration des messages sur le serveur";
inline constexpr std::string_view kUserStartsSelected =
    "L'utilisateur lance le thread de r\xE9""cup\xE9ration s\xE9lective des messages sur le serveur";
// kAlreadyChecking, kAlreadyRetrieving and kAlreadySending are the messages for a start asked
// while the same operation is already running.
inline constexpr std::string_view kAlreadyChecking = "Chargement d\xE9j\xE0 en cours Verif";
inline constexpr std::string_view kAlreadyRetrieving = "Chargement d\xE9j\xE0 en cours -> r\xE9""ception";
inline constexpr std::string_view kAlreadySending = "La proc\xE9""dure d'envoi s'\xE9""ffectue d\xE9j\xE0";
// The four blocked texts share one sentence shape and differ only in the operation they name; each
// ends by telling the user to end the thread.
inline constexpr std::string_view kSendingBlocked =
    "L'envoi est d\xE9j\xE0 en cours, si celle-ci est bloqu\xE9""e, terminez le thread...";
inline constexpr std::string_view kCheckBlocked =
    "La v\xE9rification est d\xE9j\xE0 en cours, si celle-ci est bloqu\xE9""e, terminez le thread...";
inline constexpr std::string_view kRetrieveBlocked =
    "La r\xE9""cup\xE9ration est d\xE9j\xE0 en cours, si celle-ci est bloqu\xE9""e, terminez le thread...";
inline constexpr std::string_view kDeleteBlocked =
    "La suppression est d\xE9j\xE0 en cours, si celle-ci est bloqu\xE9""e, terminez le thread...";
inline constexpr std::string_view kCaptionWarning = "Attention";
// The junk assistant's button while another operation runs.
inline constexpr std::string_view kJunkBusy = "Impossible de supprimer les spams une autre op\xE9ration est en cours !";
// The deletion of the server listing's selected rows.
inline constexpr std::string_view kConfirmServerDeletion = "\xCAtes vous sur de vouloir supprimer le(s) messsage(s) ?";
// Asks whether the operations already running on the server should be stopped so that the deletion
// can go ahead.
inline constexpr std::string_view kStopOthersForDeletion =
    "Des autres op\xE9rations sont en cours sur le serveur, voulez vous les stopper ?";
// Refuses a selective download of a listing row that cannot be read.
inline constexpr std::string_view kUnreadableSelected =
    "Vous ne pouvez t\xE9l\xE9""charger un mail s\xE9l\xE9""ctivement si celui-ci est illisible !";

// A server certificate that failed verification.
inline constexpr std::string_view kCaptionUntrusted = "Certificat non v\xE9rifi\xE9";
// The certificate pieces carry their own spacing: this one ends with a space and the next starts
// with one, so whatever is put between them needs none of its own.
inline constexpr std::string_view kUntrustedServer = "Le serveur ";
inline constexpr std::string_view kUntrustedCertificate =
    " pr\xE9sente un certificat qui n'a pas pu \xEAtre v\xE9rifi\xE9 : ";
// The CR LF pairs break the modal message into lines, and the fingerprint follows this piece
// directly.
inline constexpr std::string_view kUntrustedFingerprint = ".\r\nEmpreinte SHA-256 : ";
inline constexpr std::string_view kTrustQuestion =
    "\r\n\r\nNe lui faites confiance que si vous savez que ce serveur utilise bien ce certificat "
    "(le v\xF4tre, ou celui de votre fournisseur).\r\nFaire confiance \xE0 ce certificat ?";
// Precedes what was accepted when the user chose to trust the certificate.
inline constexpr std::string_view kCertificateTrusted = "Certificat accept\xE9 par l'utilisateur : ";

// The tasks window ("Taches \xE0 \xE9""ffectuer"): its label and its entries.
inline constexpr std::string_view kCheckRunningLabel = "V\xE9rification en cours";
// The running labels and the task entries come in check and retrieval pairs; deletion has a
// running label but no task entry.
inline constexpr std::string_view kRetrieveRunningLabel = "R\xE9""cup\xE9ration en cours";
inline constexpr std::string_view kDeleteRunningLabel = "Suppression en cours";
inline constexpr std::string_view kCheckTask = "V\xE9rification des messages";
inline constexpr std::string_view kRetrieveTask = "R\xE9""cup\xE9ration des messages";

// The timers' starts.
inline constexpr std::string_view kAutoCheck = "Le logiciel d\xE9marre le thread de v\xE9rification, automatiquement ...";
inline constexpr std::string_view kAutoSend = "Le logiciel d\xE9marre le thread d'envoi, automatiquement ...";
// kAlreadyChecking2 and kAlreadySending2 differ from the starters' texts by their endings, so that
// the log shows which path refused the start.
inline constexpr std::string_view kAlreadyChecking2 = "Chargement d\xE9j\xE0 en cours Verif 2";
inline constexpr std::string_view kAlreadySending2 = "Chargement d\xE9j\xE0 en cours Envoyer";
// The two unblocking texts differ only in their number.
inline constexpr std::string_view kUnblockOnline = "Deblocage du thread N\xB0""1";
inline constexpr std::string_view kUnblockDialUp = "Deblocage du thread N\xB0""2";
// Shown when there is no connection: the check is not started.
inline constexpr std::string_view kOffline =
    "Vous n'\xEAtes pas connect\xE9 au net la v\xE9rification ne sera pas d\xE9marr\xE9""e ...";
inline constexpr std::string_view kDialing = "Connexion \xE0 internet en cours ...";
inline constexpr std::string_view kRetrievalAlreadyRunning = "Le chargement de la proc\xE9""dure est d\xE9j\xE0 en cours ...";

// The new-mail notifications.
inline constexpr std::string_view kYouHave = "Vous avez ";
inline constexpr std::string_view kNewMessages = " nouveau(x) message(s)";
// The scroll pieces open with " ," because each one continues the text built before it.
inline constexpr std::string_view kScrollSenders = " , Les personnes suivantes vous ont \xE9""crit : ";
inline constexpr std::string_view kScrollSubjects = " , avec les sujets : ";
inline constexpr std::string_view kScrollFiltered = " ,les messages des serveurs suivants ont \xE9t\xE9 filtr\xE9s : ";
// The balloon's title; its body is kYouHave, then the count, then kBalloonEnd.
inline constexpr std::string_view kBalloonTitle = "Vous avez des nouveaux messages !";
// After kYouHave and the count of listed messages.
inline constexpr std::string_view kBalloonEnd = " messages sur le serveur !";

}  // namespace plumeroc::app::texts
