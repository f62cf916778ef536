// Any bytes as a line of database.OVT (and as a whole file): decoding never fails hard, the quick
// path lookup agrees with the full decoder, and a decoded record encodes to a line that decodes
// to itself.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "store/database_line.h"
#include "store/message_database.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace plumeroc::store;
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const TVENCODE r = decodeDatabaseLine(line);
  const FieldSpan span = databaseLinePathSpan(line);
  if (span.offset > line.size() || span.size > line.size() - span.offset ||
      line.substr(span.offset, span.size) != r.path)
    __builtin_trap();
  if (line.find_first_of("\r\n") == std::string_view::npos && r.identifier != "DANGER") {
    const std::string encoded = databaseencode2(r);
    const TVENCODE back = decodeDatabaseLine(encoded);
    if (databaseencode2(back) != encoded) __builtin_trap();
  }
  MessageDatabase db;
  db.loaddatabasemail(std::string(line));
  for (std::size_t slot = 0; slot < db.slotCount(); ++slot) {
    const auto path = db.pathInSlot(slot);
    if (!path || !db.mailexistedansdatabase(*path)) __builtin_trap();
    TVENCODE found;
    db.mailexistedansdatabase2(*path, found);
    db.databasechange2(*path, "1");
  }
  return 0;
}
