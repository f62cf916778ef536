#pragma once
// The contacts of a Windows address book file into the address book: each person and
// distribution list becomes a contact of the group "Général" (postal address: street, postal code
// and city joined by blanks). A contact already in the book (same name and same address, without
// regard to case) is not added again, so importing a file twice adds nothing the second time.
#include <optional>
#include <string>
#include <vector>

#include "contacts/contact_book.h"
#include "importers/byte_source.h"
#include "importers/wine_prefix.h"

namespace plumeroc::importers {

struct AddressBookImportReport {
  int added = 0;
  int skipped = 0;
  std::vector<std::string> items;     // one line per contact added or skipped
  std::vector<std::string> problems;  // what the file reader had to leave out
};

AddressBookImportReport importWabFile(const ByteSource& file, contacts::ContactBook& book);

// The default address book file of a prefix's user (the default value of
// "Software\Microsoft\WAB\WAB4\Wab File Name"), found on disk.
std::optional<std::string> defaultWabFile(const WinePrefix& prefix);

}  // namespace plumeroc::importers
