// Any bytes as a request handed over by another launch, and as its two arguments: the request is
// understood as one of its kinds, what it names comes from the text itself, and the copy of a
// message file it names stays in the program directory.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/outside_request.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace plumeroc::app;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const OutsideRequest r = parseOutsideRequest(text);
  std::size_t named = r.to.size() + r.subject.size() + r.path.size();
  for (const auto& f : r.files) named += f.size() + 1;
  if (named > size) __builtin_trap();

  const std::size_t cut = text.find('\0');
  std::vector<std::string> arguments{std::string(text.substr(0, cut))};
  if (cut != std::string_view::npos) arguments.emplace_back(text.substr(cut + 1));
  (void)commandLineRequest(arguments);

  // The copy of a message file stays a plain file of the program directory.
  const std::string copy = messageFileCopyPath("/p/", text);
  if (!copy.starts_with("/p/") || copy.find('/', 3) != std::string::npos || !copy.ends_with(".pvlx")) __builtin_trap();
  return 0;
}
