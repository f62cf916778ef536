// Any bytes as an outbox item's ".mail" file and as its pack: the readers never fail; and any bytes
// as the text of a part come back from a written item exactly (line ends as CR LF).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/outbox_item.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace plumeroc::engine;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  if (const auto loaded = parseOutboxMail(bytes)) {
    for (const auto& part : loaded->parts)
      if (part.contentType.rfind("text/", 0) != 0) __builtin_trap();
    composeWithAttachments(loaded->header, loaded->parts, {{"a.bin", std::string(bytes.substr(0, 64)), "1"}}, "B");
  }
  bool whole = false;
  for (const auto& a : packAttachments(bytes, whole))
    if (a.content.size() > bytes.size()) __builtin_trap();
  addressesOf(bytes);
  withoutFinalDot(bytes);

  std::string expected;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' || bytes[i] == '\n') {
      if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      expected += "\r\n";
    } else {
      expected += bytes[i];
    }
  }
  OutboxMessage message;
  message.from = "a@b.c";
  message.to = "d@e.f";
  message.parts = {{"text/plain", std::string(bytes)}, {"text/html", "x"}};
  const auto back = parseOutboxMail(formatOutboxMail(message, mimeBoundary(1), 1));
  if (!back || back->parts.size() != 2 || back->parts[0].text != expected) __builtin_trap();
  return 0;
}
