#pragma once
// The mass mailing ("publipostage"): one message per contact of a group (or of the whole address
// book), each its own outbox item with one recipient, the variables of "%nom%" .. "%autre%"
// filled from the contact. Shared by the customer-service window and plumeroc-cli mailing.
#include <cstddef>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/application.h"
#include "contacts/contact_book.h"

namespace plumeroc::compose {

struct MailingRequest {
  std::string group;    // a group name, or "ALL" (any letter case, blanks around ignored)
  std::string from;     // "De :"
  std::string subject;  // "Titre :", with variables
  std::string body;     // with variables
  bool html = false;    // "Ce mail est en HTML": both text parts are text/html
};

// Whether a contact takes part: the trimmed, upper-cased group text is "ALL" or the contact's
// trimmed, upper-cased group.
bool takesPart(const contacts::Contact& contact, std::string_view group);

// The variables replaced one after the other, every occurrence, without regard to letter case,
// each contact value trimmed; a value holding a later variable is expanded by it.
std::string expandMailingVariables(std::string_view text, const contacts::Contact& contact, std::time_t now);

// A header value that cannot be written on one line: it holds CR, LF or NUL.
bool breaksHeaderLine(std::string_view value);

struct MailingResult {
  std::size_t queued = 0;         // items written by this run
  std::size_t alreadyQueued = 0;  // items of an interrupted run of the same mailing found whole
  bool stopped = false;           // the progress said stop
  // Set when nothing was written: an address (the sender's or a recipient's, named here) holds
  // CR, LF or NUL and cannot be a header line.
  std::string refusedAddress;
  // Set when a write failed: the run stopped there, the items before it stay.
  std::string error;
  std::size_t total() const { return queued + alreadyQueued; }
};

// Called before each contact (index in the address book, contact count); false stops the run.
using MailingProgress = std::function<bool(std::size_t index, std::size_t count)>;

// Queues the mailing in BOITEENVOI/ of dataDir. Every address is checked before anything is
// written. The item of a contact has a name drawn from the mailing's texts and the contact's
// place, so that running the same mailing again after an interruption (a stop, a crash) writes
// only the items that are missing; each item is written whole or not at all.
MailingResult queueMailing(const MailingRequest& request, const contacts::ContactBook& book, std::string_view dataDir,
                           const MailingProgress& progress = {}, std::time_t now = 0);

// The mailing as the customer-service window prepares it: a log line, the run over the core's
// address book, the outbox list read again.
MailingResult queueMailing(app::Application& app, const MailingRequest& request, const MailingProgress& progress);

// What the user is told at the end: the count of messages now waiting, the refused address, or
// the error that stopped the run.
struct MailingReport {
  bool error = false;
  std::string caption;
  std::string text;
};
MailingReport mailingReport(const MailingResult& result);

// The outbox item name of a contact's message in a mailing: "PUBLIPOSTAGE " + the mailing's key
// + "-" + the contact's index.
std::string mailingItemName(const MailingRequest& request, std::size_t contactIndex);

}  // namespace plumeroc::compose
