// Any bytes as a folder name a server lists: what decodes comes back byte for byte when encoded
// again (a folder is never renamed by being shown), and any cp1252 text survives the server form.
#include <cstddef>
#include <cstdint>
#include <string>

#include "net/imap_folder_name.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace plumeroc::net;
  const std::string input(reinterpret_cast<const char*>(data), size);
  if (const auto units = decodeModifiedUtf7(input); units && encodeModifiedUtf7(*units) != input) __builtin_trap();
  if (const auto text = folderNameText(input); text && folderNameOnServer(*text) != input) __builtin_trap();
  if (folderNameText(folderNameOnServer(input)) != input) __builtin_trap();
  return 0;
}
