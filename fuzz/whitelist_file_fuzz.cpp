// Any bytes as Whitelist.ovt, and as a downloaded blocked list (mail.spam, titre.spam) merged into
// a list: the whitelist writes back and reads the same; a second merge of the same file adds nothing.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "filtering/antispam_lists.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace plumeroc;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto whitelist = filtering::parseWhitelistFile(bytes);
  if (filtering::parseWhitelistFile(filtering::serializeWhitelistFile(whitelist)) != whitelist) __builtin_trap();

  text::MatchList blocked({"viagra", "CASINO"});
  const auto added = filtering::mergeDownloadedList(blocked, bytes);
  if (blocked.size() != 2 + added.size()) __builtin_trap();
  if (!filtering::mergeDownloadedList(blocked, bytes).empty()) __builtin_trap();
  return 0;
}
