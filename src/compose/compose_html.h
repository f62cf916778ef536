#pragma once
// The body as the compose window queues it: the sender's signature, the variables of the
// answered message, and the finishing steps of the HTML part.
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/configuration.h"

namespace plumeroc::compose {

// The signature entry that applies to a sending identity (the trimmed "De : " text): its own
// entry, else "Pour les autres" when the identity is not one of the configured ones.
struct SignatureUse {
  const config::Signature* entry = nullptr;
  bool forOthers = false;
};
SignatureUse signatureFor(const config::Configuration& config, std::string_view identity);

// separator + the trimmed signature before the first "</BODY>" (letter case ignored or not),
// else at the very beginning.
std::string insertSignature(std::string_view html, std::string_view separator, std::string_view signatureHtml,
                            bool ignoreCase);

// The values of "%nom%", "%email%", "%daterec%", "%heurerec%", "%date%", "%heure%".
struct Variables {
  std::string senderName, senderAddress, receivedDate, receivedTime, date, time;
};
// From the header block of the answered message B + ".mail" (none: the zero date, empty sender);
// nothing when that header cannot be read, and the variables then stay as written.
std::optional<Variables> variablesFor(std::string_view answeredBase, std::time_t now);
// Every occurrence, letter case significant.
std::string replaceVariables(std::string_view text, const Variables& variables);

// The generator line of the editor's document, as switching editors and saving write it.
std::string generatorFix(std::string_view html);
// Every body tag ("<BODY>", "<body style=...>", any letter case) with the attribute
// background="imageName" put first.
std::string withBackgroundImage(std::string_view html, std::string_view imageName);
// The finishing steps of the HTML part, in order: generator line, character entities, background
// image, variables, generator line at the end of a head, paragraph style.
std::string finishHtml(std::string_view html, std::string_view backgroundImage, bool backgroundColour,
                       const std::optional<Variables>& variables);

// The HTML editor's document as its callers keep it (a signature, a notification text): the
// generator line, the character entities and the paragraph style; nothing of the message's own
// steps (background, variables).
std::string finishEditedHtml(std::string_view html);

// Images of the body that show an attached file refer to it as the sending expects:
// `<img src="NAME">` with its bare file name (the sending turns that into a "cid:" reference).
std::string referToAttachedImages(std::string_view html, const std::vector<std::string>& attachmentPaths);

// A readable text of an HTML body (tags dropped, line breaks kept), for the plain-text part of a
// body that only exists as HTML.
std::string htmlToText(std::string_view html);

// Every line break (CR LF, LF or CR) as CR LF.
std::string crLfLines(std::string_view text);

}  // namespace plumeroc::compose
