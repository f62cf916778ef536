// Any bytes as a line of database.OVT (and as a whole file): decoding never fails hard, the quick
// path lookup and the typed message read straight from the line agree with the full decoder, a
// decoded record encodes to a line that decodes to itself, and the typed message of a line, once
// written, reads back the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "store/database_line.h"
#include "store/message_database.h"
#include "store/stored_message.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace plumeroc::store;
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const DatabaseRecord r = decodeDatabaseLine(line);
  const FieldSpan span = databaseLinePathSpan(line);
  if (span.offset > line.size() || span.size > line.size() - span.offset ||
      line.substr(span.offset, span.size) != r.path)
    __builtin_trap();
  if (storedMessageOfLine(line) != storedMessageOf(r)) __builtin_trap();
  if (line.find_first_of("\r\n") == std::string_view::npos && r.identifier != "DANGER") {
    const std::string encoded = encodeDatabaseLine(r);
    const DatabaseRecord back = decodeDatabaseLine(encoded);
    if (encodeDatabaseLine(back) != encoded) __builtin_trap();
    const auto written = [](const StoredMessage& m) {
      return storedMessageOf(decodeDatabaseLine(encodeDatabaseLine(databaseRecordOf(m))));
    };
    const StoredMessage once = written(storedMessageOf(r));
    if (written(once) != once) __builtin_trap();
  }
  MessageDatabase db;
  db.load(std::string(line));
  for (std::size_t slot = 0; slot < db.slotCount(); ++slot) {
    const auto path = db.pathInSlot(slot);
    if (!path || !db.contains(*path)) __builtin_trap();
    db.messageForListing(*path);
    db.setReadFlag(*path, "1");
  }
  return 0;
}
