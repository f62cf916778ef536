/*
 * Converts the address book to and from its fixed-size record file, and reads or writes that file
 * for a ContactBook. Both directions take the seven values through recordFields, so their order on
 * disk is set in one place. Loading replaces the book only after a successful read within a size
 * bound; saving an empty book removes the file instead of writing it.
 */
#include "contacts/contact_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <system_error>

#include "platform/file_io.h"
#include "text/case.h"

namespace plumeroc::contacts {
namespace {

// Record order of the seven values.
std::array<std::string*, 7> recordFields(Contact& c) {
  // Must list the values in the same order as the const overload below, or a file would read back
  // into the wrong fields.
  return {&c.name, &c.email, &c.replyAddress, &c.other, &c.group, &c.postalAddress, &c.telephone};
}
std::array<const std::string*, 7> recordFields(const Contact& c) {
  return {&c.name, &c.email, &c.replyAddress, &c.other, &c.group, &c.postalAddress, &c.telephone};
}

// 7 x 203 bytes per contact; a file larger than this is not an address book.
constexpr std::size_t kMaxFileSize = std::size_t{64} << 20;

}  // namespace

std::vector<Contact> parseContactFile(std::string_view bytes) {
  std::vector<Contact> contacts;
  contacts.reserve(bytes.size() / kRecordSize + 1);
  for (std::size_t start = 0; start < bytes.size(); start += kRecordSize) {
    const std::string_view record = bytes.substr(start, kRecordSize);
    Contact contact;
    bool any = false;
    const auto fields = recordFields(contact);
    for (std::size_t f = 0; f < fields.size(); ++f) {
      const std::size_t at = f * kFieldSize;
      // Example: a last record of 500 bytes holds field 0 (bytes 0..202) and field 1 (203..405);
      // field 2 would end at 609, so reading stops there.
      if (at + kFieldSize > record.size()) break;  // cut short: this field and the rest stay empty
      std::size_t length = static_cast<unsigned char>(record[at]);
      if (length > kFieldMaxLength) length = kFieldMaxLength;
      *fields[f] = std::string(text::trim(record.substr(at + 1, length)));
      any = any || !fields[f]->empty();
    }
    // A whole record is kept even when all its values are empty; a partial one only when it holds
    // some value.
    if (record.size() == kRecordSize || any) contacts.push_back(std::move(contact));
  }
  return contacts;
}

std::string serializeContactFile(const std::vector<Contact>& contacts) {
  std::string out(contacts.size() * kRecordSize, '\0');
  for (std::size_t i = 0; i < contacts.size(); ++i) {
    const auto fields = recordFields(contacts[i]);
    for (std::size_t f = 0; f < fields.size(); ++f) {
      const std::size_t at = i * kRecordSize + f * kFieldSize;
      const std::size_t length = std::min(fields[f]->size(), kFieldMaxLength);
      out[at] = static_cast<char>(length);
      // Copies into the zeroed buffer without changing its size; a 250-character value is written
      // with length byte 202 and its first 202 characters.
      out.replace(at + 1, length, *fields[f], 0, length);
    }
  }
  return out;
}

bool loadContactFile(std::string_view path, ContactBook& book) {
  if (!platform::fileExists(path)) return false;
  const auto bytes = platform::readFile(path, kMaxFileSize);
  if (!bytes) throw std::system_error(std::make_error_code(std::errc::io_error), "cannot read " + std::string(path));
  book.assign(parseContactFile(*bytes));
  return true;
}

void saveContactFile(std::string_view path, const ContactBook& book) {
  if (book.empty()) {
    if (!platform::removeFile(path))
      throw std::system_error(errno, std::generic_category(), "cannot remove " + std::string(path));
    return;
  }
  platform::writeFileAtomically(path, serializeContactFile(book.contacts()));
}

}  // namespace plumeroc::contacts
