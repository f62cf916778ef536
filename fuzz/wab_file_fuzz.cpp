// Any bytes as a Windows address book file: never a read outside the bytes; every row comes from
// a record of at least its 32-byte head, so there are never more rows than that allows.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "contacts/contact_book.h"
#include "importers/address_book_import.h"
#include "importers/wab_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace plumeroc;
  const importers::MemorySource file(std::string_view(reinterpret_cast<const char*>(data), size));
  const auto listing = importers::readWabFile(file);
  if (listing.rows.size() > size / 32 || listing.problems.size() > 101) __builtin_trap();
  contacts::ContactBook book;
  const auto report = importers::importWabFile(file, book);
  if (book.size() != static_cast<std::size_t>(report.added)) __builtin_trap();
  return 0;
}
