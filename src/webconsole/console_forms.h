#pragma once
// The forms that change the address book and the agenda, read from the bodies the pages send
// (application/x-www-form-urlencoded, fields in the pages' order).
#include <optional>
#include <string_view>

#include "contacts/agenda.h"
#include "contacts/contact_book.h"

namespace plumeroc::webconsole {

// The contact form's seven fields and its button, in order; nothing for any other shape (an
// encoded line break inside a value adds a line, and so changes the shape).
std::optional<contacts::Contact> contactFromForm(std::string_view body);
// The note form's date, title and text, decoded.
contacts::Note noteFromForm(std::string_view body);
// The date of the note deletion form, decoded.
std::string noteDateFromForm(std::string_view body);

}  // namespace plumeroc::webconsole
