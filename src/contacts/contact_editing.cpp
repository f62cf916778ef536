/*
 * Checks and completes a contact typed on the edit page, tells which typed e-mail characters are
 * refused, and builds the contact added for a message's sender.
 */
#include "contacts/contact_editing.h"

#include "contacts/contacts_texts.h"

namespace plumeroc::contacts {

std::optional<std::string_view> acceptContact(Contact& fields) {
  if (fields.name.empty()) return texts::kNameMissing;
  // The group is filled before the e-mail test, so a refused e-mail still leaves the group set.
  if (fields.group.empty()) fields.group = texts::kDefaultGroup;
  if (fields.email.find('@') == std::string::npos || fields.email.find('.') == std::string::npos)
    return texts::kInvalidEmail;
  return std::nullopt;
}

bool isRefusedEmailCharacter(unsigned char c) { return c >= 224 && c <= 246; }

Contact senderContact(std::string_view displayName, std::string_view address, bool nameFromAddressWhenEmpty) {
  Contact c;
  c.name = displayName.empty() && nameFromAddressWhenEmpty ? address : displayName;
  c.email = address;
  c.group = texts::kDefaultGroup;
  return c;
}

}  // namespace plumeroc::contacts
