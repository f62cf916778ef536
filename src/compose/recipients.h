#pragma once
// The recipient fields of the compose window: what the address book offers for "A" and "CC",
// the normalisation of "A" before queueing, and the header form of a mailbox list.
#include <string>
#include <string_view>
#include <vector>

#include "contacts/contact_book.h"

namespace plumeroc::compose {

// "A"'s completion line for a contact: the name in double quotes, a blank, "<" address ">".
std::string contactLine(const contacts::Contact& contact);
// One completion line per contact, in address-book order.
std::vector<std::string> contactLines(const contacts::ContactBook& book);
// "&Ecrire à un groupe": for each contact whose trimmed group equals the trimmed group name,
// "\"name\"<address>," (an empty address still gives its brackets).
std::string groupRecipients(const contacts::ContactBook& book, std::string_view group);
// Appends an entry to a recipient field, after ", " when the field is not empty.
void appendRecipient(std::string& field, std::string_view entry);

// "A" as it is queued: ";" becomes ","; a text without "," or "@" is resolved as a whole through
// the address book; then every comma-separated piece without "@" is trimmed and resolved, and
// the pieces holding "@" stay as typed.
std::string normaliseRecipients(std::string_view typed, const contacts::ContactBook& book);

// A mailbox list as a header line must carry it: a display name that is not plain ASCII is
// written as encoded words (its quotes dropped), the address part unchanged. Plain ASCII
// mailboxes are kept exactly as typed.
std::string headerMailboxList(std::string_view list);

}  // namespace plumeroc::compose
