#pragma once
// A Windows address book file (".wab"). Its layout: a 16-byte signature, two counts and six table
// descriptors (type, entry size, offset, count); the index tables (type 4000) hold one entry per
// contact, its record id and the offset of its record. A record is a 32-byte head (state, 1, record
// id, property count, 0x20, two more numbers, data length), the property tags (MAPI: type in the
// low 16 bits, id in the high ones), then the data area where each property repeats its tag and
// holds its value: a length and the bytes, or for a multi-valued type a count, a length and that
// many length-prefixed elements. Numbers are little-endian, strings are UTF-16 (or 8-bit).
//
// Every length is checked against the record and the file; a damaged record is reported and left
// out, and the other records are read.
#include <cstdint>
#include <string>
#include <vector>

#include "importers/byte_source.h"

namespace plumeroc::importers {

// One row of the address book, the eight columns an import asks for, each as text (a missing
// property reads as empty text).
struct WabRow {
  std::string displayName;
  std::string emailAddress;
  std::string homeTelephone;
  std::string entryId;
  std::string objectType;
  std::string homeCity;
  std::string homePostalCode;
  std::string homeStreet;
  std::uint32_t objectTypeValue = 0;  // 6: a person, 8: a distribution list

  bool isContact() const { return objectTypeValue == 6 || objectTypeValue == 8; }
};

struct WabListing {
  std::vector<WabRow> rows;           // in index order, deleted records left out
  std::vector<std::string> problems;  // each ends with the offset it is about
};

WabListing readWabFile(const ByteSource& file);

// A property value as text: 16- and 32-bit integers and booleans in decimal, floating-point
// numbers as decimal text, an error value as empty text, 8-bit strings unchanged, UTF-16 strings
// in cp1252, a time as local "dd/mm/yyyy hh:mm:ss", binary data as "[Binary - Size: N bytes]" (with
// " (xxxxxxxx)" for 4 bytes), any other type as "[Unknown type T]".
std::string wabValueText(std::uint32_t type, std::string_view value);

}  // namespace plumeroc::importers
