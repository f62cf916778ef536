/*
 * Holds the French texts, in cp1252, that the application writes to the log, the status bar, the
 * account summary and the transfer rows while the jobs run. Many are fragments joined to numbers,
 * names or paths, which is why several begin or end with a space. Letters outside ASCII are
 * written as \x escapes, split from the following letters where needed.
 */
#pragma once
// What the application says of the transfer jobs' events (cp1252): log lines, status texts, the
// account summary's cells, the rows and labels of the transfers.
#include <string_view>

namespace plumeroc::app::texts {

// Server check.
inline constexpr std::string_view kCheckSearching = "Le logiciel recherche les nouveaux messages sur le serveur ...";
inline constexpr std::string_view kNotEnoughInformation = "Contact impossible, pas assez d'information";
inline constexpr std::string_view kConnecting = "Connexion en cours...";
inline constexpr std::string_view kIdentificationImpossible = "Identification Impossible";
// Its spaces at both ends set it apart from the count that follows and from the text before it.
inline constexpr std::string_view kThereAre = " Il y a ";
// Its leading space separates it from the number placed before it.
inline constexpr std::string_view kMessagesOnServer = " message(s) sur le serveur";
inline constexpr std::string_view kNoMessageOnServer = " Aucun message sur le serveur";
// A hex escape takes every hex digit after it, so \xE9chargement would swallow the c; the "" ends
// the escape there. The l after the first \xE9 is not a hex digit and needs no split.
inline constexpr std::string_view kHeadersOf = "T\xE9l\xE9""chargement des en-t\xEAtes ";
inline constexpr std::string_view kUnknownError = "Erreur Inconnue ";
inline constexpr std::string_view kCheckEnd = "Fin de la v\xE9rification.";
inline constexpr std::string_view kCheckThreadEnd =
    "Le thread de v\xE9rification des messages sur le serveur s'est termin\xE9 ...";

// Anti-spam list rows.
inline constexpr std::string_view kNotRecoverable = "Impossible de r\xE9""cup\xE9rer";
inline constexpr std::string_view kNoIdentifier = "Aucun";
inline constexpr std::string_view kSpamRemoved = "ATTENTION : Un message de SPAM a \xE9t\xE9 supprim\xE9";

// Retrieval.
inline constexpr std::string_view kRetrieving = "R\xE9""cup\xE9ration de(s) e-mail(s) sur le(s) serveur(s)";
inline constexpr std::string_view kConnectingTo = "Connexion au serveur : ";
inline constexpr std::string_view kCommunicationEnded = " Communication avec le serveur termin\xE9""e ...";
inline constexpr std::string_view kCannotConnect = "Erreur : Impossible de se connecter  ";
inline constexpr std::string_view kFiltering = "Filtrage du message ";
inline constexpr std::string_view kDownloading = "T\xE9l\xE9""chargement du message ";
// Its spaces at both ends let it sit between two numbers, giving a count such as "2 sur 5".
inline constexpr std::string_view kOf = " sur ";
inline constexpr std::string_view kCannotDecode = "Erreur : Impossible de d\xE9""crypter MIME  ";
inline constexpr std::string_view kFileInfoAt = " info du fichier sur ";
// TransferAnswers::acknowledgeNotStored uses this as the caption of both boxes it shows for a
// message that could not be stored.
inline constexpr std::string_view kCaptionDecodeError = "ERREUR";
inline constexpr std::string_view kCannotDecodeBox = "Impossible de d\xE9""crypter le message au format MIME ";
// acknowledgeNotStored puts the raw copy's path between this text and kRawFileBoxEnd, so the box
// ends with the path followed by "!".
inline constexpr std::string_view kRawFileBoxStart = "ALPHA2 : Le fichier mime probl\xE9matique est stock\xE9 sur ";
inline constexpr std::string_view kRawFileBoxEnd = "!";
// "Message 3 (600000000 octets) laissé sur le serveur, ..." + the reason.
inline constexpr std::string_view kRefusedMessage = "Message ";
inline constexpr std::string_view kRefusedLeftOnServer =
    " octets) laiss\xE9 sur le serveur, il ne sera plus t\xE9l\xE9""charg\xE9 : ";
inline constexpr std::string_view kRetrievalEnd = "Fin de la r\xE9""cup\xE9ration des messages";
inline constexpr std::string_view kRetrievalThreadEnd =
    "Le thread de r\xE9""cup\xE9ration des messages sur le serveur s'est termin\xE9 proprement";
inline constexpr std::string_view kCannotCommit = "Erreur : Impossible d'enregistrer les messages sur le disque  ";

// The transfer labels.
inline constexpr std::string_view kSpeedUnit = " Ko/sec";
// Ends in a space so that the time left follows it apart.
inline constexpr std::string_view kTimeLeft = "Transfert du mail - Tps restant : ";
inline constexpr std::string_view kTransferring = "Transfert du mail";

// Server deletion.
inline constexpr std::string_view kDeletionStarts = "La proc\xE9""dure de suppression de message d\xE9marre";
inline constexpr std::string_view kDeletionEngaged = "Le thread de suppression de message sur le serveur est engag\xE9 !";
inline constexpr std::string_view kConnection = "Connection ";
inline constexpr std::string_view kDeletionEnd = "Fin de la suppression";
inline constexpr std::string_view kServerUnreachable = "Impossible d'acc\xE9""der au serveur";
inline constexpr std::string_view kDeletionImpossible = "La connection au serveur, ou la suppression est impossible ...";
inline constexpr std::string_view kDeletionThreadEnd = "Fin du Thread de suppression de message sur le serveur ...";

// Sending.
inline constexpr std::string_view kNothingToSend = "Aucun message \xE0 envoyer";
inline constexpr std::string_view kConnectingSmtp = "Connexion au serveur S.M.T.P";
inline constexpr std::string_view kCannotConnectSmtp = "Impossible de se connecter au serveur SMTP";
inline constexpr std::string_view kConnectionImpossible = "Connexion Impossible au serveur";
// Its leading space lets it be appended directly after a failure text.
inline constexpr std::string_view kSeeLog = " -> pour plus d'informations voir le log";
inline constexpr std::string_view kConnected = "Connexion \xE9tablie avec le serveur";
inline constexpr std::string_view kMessageNumber = "Message num\xE9ro : ";
inline constexpr std::string_view kCannotLoadMail = "Chargement IMPOSSIBLE DU .MAIL";
inline constexpr std::string_view kIncomplete = "Message incomplet";
inline constexpr std::string_view kBadAttachments = "Les pi\xE8""ces jointes sont invalides elles ne seront pas envoy\xE9""es !";
inline constexpr std::string_view kExtracting = "Extraction des fichiers joints au message ...";
inline constexpr std::string_view kToSmtpServer = "Connexion au serveur SMTP";
inline constexpr std::string_view kSending = "Envoi du message";
inline constexpr std::string_view kCorrupt = "Structure du mail corrompue !";
// The message's title goes between this text and kSentEnd, whose leading space closes the gap
// after the title.
inline constexpr std::string_view kSentStart = "Message avec comme titre ";
inline constexpr std::string_view kSentEnd = " envoy\xE9 avec succ\xE8s !";
inline constexpr std::string_view kTransmissionError = "Erreur de transmission au serveur ";
inline constexpr std::string_view kFourDots = "....";
inline constexpr std::string_view kSent = "Message envoy\xE9";
inline constexpr std::string_view kSendingEnd = "Fin des envois des messages";
inline constexpr std::string_view kSendingThreadEnd =
    "Le thread d'envoi des messages sur le serveur s'est termin\xE9 correctement !";
// A sending that did not send everything, or not everywhere, ends saying so.
inline constexpr std::string_view kSendingThreadFailed =
    "Le thread d'envoi des messages sur le serveur s'est termin\xE9 en \xE9""chec : ";
inline constexpr std::string_view kNotSentCount = " message(s) non envoy\xE9(s) !";
inline constexpr std::string_view kSendingThreadErrors =
    "Le thread d'envoi des messages sur le serveur s'est termin\xE9 avec des erreurs !";
// The attention window's lines of a sending.
inline constexpr std::string_view kNotSent = "Message non envoy\xE9 : ";
inline constexpr std::string_view kRecipientRefused = "Destinataire refus\xE9 pour le message ";
inline constexpr std::string_view kSentCopyFailed =
    "Message envoy\xE9, mais sa copie n'a pas pu \xEAtre enregistr\xE9""e dans les messages envoy\xE9s : ";

// The sending's copy of an item that cannot be written, and an outbox item it cannot read.
inline constexpr std::string_view kCannotWrite = "Impossible d'\xE9""crire ";
inline constexpr std::string_view kUnreadableItem = "Fichier ILLISIBLE : ";

// The journal of received messages (and the new messages list's last column).
inline constexpr std::string_view kReceivedOn = "Recu le ";
// Starts with a space so that it can follow the reception text, and ends with one so that a name
// can follow it.
inline constexpr std::string_view kSavedAs = " Enregistr\xE9 sous ";

}  // namespace plumeroc::app::texts
