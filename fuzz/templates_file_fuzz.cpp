// Any bytes as reponse.dat: reading never fails, and what it read writes back and reads the same,
// unless a field holds a line that is itself a marker (only a forged file can make one; the format
// has no way to write it).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "filtering/reply_templates.h"
#include "text/lines.h"

namespace {

bool holdsMarkerLine(std::string_view field) {
  using namespace plumeroc::filtering;
  for (const auto& line : plumeroc::text::splitLines(field))
    if (line == kTemplateStart || line == kTemplateTitleEnd || line == kTemplateTextEnd || line == kTemplateRecordEnd)
      return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace plumeroc::filtering;
  const auto templates = parseTemplates(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const auto& t : templates)
    if (holdsMarkerLine(t.title) || holdsMarkerLine(t.text) || holdsMarkerLine(t.kind)) return 0;
  if (parseTemplates(serializeTemplates(templates)) != templates) __builtin_trap();
  return 0;
}
