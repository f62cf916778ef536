#pragma once
// carnadr.dat: one record of 1421 bytes per contact, no header. A record is seven fields of 203
// bytes, each a length byte (0..202) and that many characters; the rest of the field is padding.
// Field order in the record: name, e-mail, reply address, other, group, postal address, telephone.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "contacts/contact_book.h"

namespace plumeroc::contacts {

// The address book's file name in a user's data folder.
inline constexpr std::string_view kContactFileName = "carnadr.dat";

inline constexpr std::size_t kFieldSize = 203;
inline constexpr std::size_t kFieldMaxLength = 202;
inline constexpr std::size_t kRecordSize = 7 * kFieldSize;

// Every whole record, values trimmed of blanks and control characters. A length byte above 202
// reads 202 characters. A record cut short by the end of the file keeps its whole fields (the cut
// one and those after it read empty) when any of them holds a value.
std::vector<Contact> parseContactFile(std::string_view bytes);
// Values cut to 202 characters, padding zeroed.
std::string serializeContactFile(const std::vector<Contact>& contacts);

// When the file exists, the book is replaced by its contacts; true then. A
// missing file leaves the book as it is. A file that exists but cannot be read (or is beyond any
// address book's size) throws std::system_error and leaves the book as it is: the caller must not
// save over it then, or the contacts would be lost.
bool loadContactFile(std::string_view path, ContactBook& book);
// The file is rewritten whole, or removed when the book is empty. Throws
// std::system_error when it cannot be written.
void saveContactFile(std::string_view path, const ContactBook& book);

}  // namespace plumeroc::contacts
