#pragma once
// What the reading window hands to other parts of the program that it does not own: the compose
// window (reply, forward, new message), the secured texts and attachments, and the outbox (the
// read notification it queues, the outbox items it shows). Each is optional: while a part is not
// there, the window's commands that need it are absent.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mail/message_ids.h"

namespace plumeroc::reading {

class ComposeHooks {
 public:
  virtual ~ComposeHooks() = default;
  // Opens a compose window answering the stored message B with the quoted body as its document;
  // toAll answers every recipient too.
  virtual void reply(std::string_view basePath, std::string_view quotedHtml, bool toAll) = 0;
  // Forwards the stored message B unchanged (the forward dialog and its outbox item).
  virtual void forward(std::string_view basePath) = 0;
  // An empty compose window.
  virtual void newMessage() = 0;
};

class SecuredHooks {
 public:
  virtual ~SecuredHooks() = default;
  // Reads the secured text (".mds") at path.
  virtual void readSecuredText(std::string_view path) = 0;
  // Deciphers the secured attachment (".mdf") at path; caption is its row's caption.
  virtual void decryptAttachment(std::string_view path, std::string_view caption) = 0;
};

// A message to queue: header fields and its text parts (each "text/plain" or "text/html").
struct OutgoingPart {
  std::string contentType;
  std::string text;  // cp1252, lines ended by CR LF
};
struct OutgoingMessage {
  std::string from;
  std::string to;
  std::string subject;
  std::vector<OutgoingPart> parts;
  mail::ReplyThreading threading;  // In-Reply-To and References of the message it answers
};

class Outbox {
 public:
  virtual ~Outbox() = default;
  // Writes the outbox item N + ".mail" with N + ".pack" "   0" (no attachments) into the outbox
  // folder of the data directory, creating the folder when missing. Throws std::exception when
  // it cannot.
  virtual void queue(std::string_view dataDir, std::string_view baseName, const OutgoingMessage& message) = 0;
  // The decoded text parts of an outbox item's ".mail" text, in order; nothing when it cannot be
  // read.
  virtual std::optional<std::vector<std::string>> textParts(std::string_view mailText) = 0;
};

}  // namespace plumeroc::reading
