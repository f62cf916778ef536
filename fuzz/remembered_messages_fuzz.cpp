// Any bytes as an account's list of kept or refused messages: what it read writes back and reads
// the same; a listing of the account's sizes keeps every id-less entry of those sizes, and an
// empty mailbox leaves nothing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/remembered_messages.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace plumeroc;
  engine::RememberedMessages list("");
  list.read(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string content = list.content();
  engine::RememberedMessages again("");
  again.read(content);
  if (again.content() != content || again.size() != list.size()) __builtin_trap();

  list.forgetMissing({{1, 0}, {2, 42}}, nullptr);
  if (list.size() > again.size()) __builtin_trap();
  const std::vector<net::Pop3Uid> none;
  list.forgetMissing({}, &none);
  if (list.size() != 0) __builtin_trap();
  return 0;
}
