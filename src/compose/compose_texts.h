/*
 * Holds the fixed cp1252 texts of the compose window: captions and messages for queueing, mass
 * mailing and forwarding; the generator and style strings that the HTML finishing searches for and
 * writes; the editors' starting document; and the priority labels. They are constexpr string
 * views, compared by content wherever they are used.
 */
#pragma once
// What the compose window and its queueing say (cp1252). A hex escape followed by a letter a-f or
// a digit is split ("\xE9""e") so that the escape ends where it should.
#include <string_view>

namespace plumeroc::compose::texts {

inline constexpr std::string_view kWindowCaption = "Ecriture d'un message";
inline constexpr std::string_view kReadyToWrite = "Vous pouvez \xE9""crire votre message...";
inline constexpr std::string_view kReplySubjectPrefix = "R\xE9ponse \xE0 : ";

// Queueing.
inline constexpr std::string_view kNoRecipientCaption = "Destinataire non valide";
inline constexpr std::string_view kNoRecipient = "Un message sans destinataire correct ne peut \xEAtre envoy\xE9";
inline constexpr std::string_view kNoSenderCaption = "Expediteur non valide";
inline constexpr std::string_view kNoSender = "Un message sans expediteur correct ne peut \xEAtre envoy\xE9";
inline constexpr std::string_view kNoSubjectCaption = "Pas de titre ...";
inline constexpr std::string_view kNoSubjectQuestion = "Envoyer un message sans titre ?";
inline constexpr std::string_view kUntitled = "Sans Titre";
inline constexpr std::string_view kQueueing = "Mise en attente du message";
inline constexpr std::string_view kCaptionError = "Erreur";
inline constexpr std::string_view kPackFailed = "ERREUR Impossible de trouver les fichiers \xE0 packer";
inline constexpr std::string_view kWriteFailed =
    "Impossible d'\xE9""crire le message dans la bo\xEEte d'envoi";
inline constexpr std::string_view kSendingRuns = "La proc\xE9""dure d'envoi s'\xE9""ffectue d\xE9j\xE0";

// The mass mailing.
inline constexpr std::string_view kMailingLog = "Pr\xE9paration du publipostage";
// Starts with a space, so the text put before it needs none.
inline constexpr std::string_view kMailingQueued = " messages ajout\xE9s dans votre liste d'attente d'envoi !";
inline constexpr std::string_view kMailingDoneCaption = "Informations";
inline constexpr std::string_view kMailingError = "Une erreur est survenue ";
inline constexpr std::string_view kMailingRefusedAddress =
    "Adresse refus\xE9""e (retour \xE0 la ligne ou caract\xE8re nul), aucun message n'a \xE9t\xE9 pr\xE9par\xE9 : ";

// Forwarding.
inline constexpr std::string_view kForwardCaption = "Transmettre ";
// Has spaces on both sides, so it can be joined directly to the texts around it.
inline constexpr std::string_view kForwardCaptionFrom = " de : ";
inline constexpr std::string_view kForwardSubjectPrefix = "TR : ";
inline constexpr std::string_view kForwardTo = "A :";
inline constexpr std::string_view kForwardButton = "&Transmettre";
inline constexpr std::string_view kForwardNoSmtp = "Votre compte SMTP est mal configur\xE9 !";
inline constexpr std::string_view kForwardUnreadable = "Le mail \xE0 transmettre est illisible !";

// The HTML the editors start from and what the finishing writes into it.
inline constexpr std::string_view kOldGenerator = "<META NAME=\"GENERATOR\" Content=\"Microsoft DHTML Editing Control\">";
inline constexpr std::string_view kGenerator = "<META NAME=\"GENERATOR\" Content=\"Tessaline Plumeroc\">";
// generatorFix compares this case-sensitively with the end of each line. A matching line is
// replaced by kGenerator followed by " </HEAD>".
inline constexpr std::string_view kGeneratorLineEnd = "name=GENERATOR></HEAD>";
// Begins with "<HEAD>", so replacing "<HEAD>" with this keeps the head tag and adds the style
// after it.
inline constexpr std::string_view kHeadStyle = "<HEAD><STYLE> P {margin-top: 0.0pt;margin-bottom:0.0pt;} </STYLE>";
// The uppercase "<HEAD>" and "</BODY>" are the exact forms that the case-sensitive style
// replacement and signature insertion look for. The lines end in CR LF, and the declared charset
// matches the cp1252 texts.
inline constexpr std::string_view kInitialSource =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n<HTML><HEAD>\r\n"
    "<META http-equiv=Content-Type content=\"text/html; charset=windows-1252\">\r\n</HEAD>\r\n"
    "<BODY>Votre texte </BODY></HTML>\r\n";

// Priorities, highest number first as the list shows them.
inline constexpr std::string_view kPriorities[] = {"La plus basse", "Basse", "Normale", "Haute", "La plus haute"};

}  // namespace plumeroc::compose::texts
