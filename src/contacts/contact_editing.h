#pragma once
// The checks of the address book's edit page, and the contacts other windows append.
#include <optional>
#include <string_view>

#include "contacts/contact_book.h"

namespace plumeroc::contacts {

// "&Accepter": an empty name or an e-mail without both "@" and "." is refused with the message
// returned; otherwise an empty group becomes "Général" and nothing is returned.
std::optional<std::string_view> acceptContact(Contact& fields);

// The e-mail field refuses the lower-case accented letters à..ö (224..246) as they are typed,
// with "Accents interdits"; upper-case accented letters pass.
bool isRefusedEmailCharacter(unsigned char c);

// The contact added for a message's sender, group "Général". The main window names it by the
// address when the display name is empty; the reading window keeps the empty name.
Contact senderContact(std::string_view displayName, std::string_view address, bool nameFromAddressWhenEmpty);

}  // namespace plumeroc::contacts
