// Any bytes as rule.ovt: reading never fails, what it read writes back and reads the same, and
// matching with the rules read stays inside the rule list and the data directory.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "filtering/filter_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace plumeroc::filtering;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto rules = parseRules(bytes);
  if (parseRules(serializeRules(rules)) != rules) __builtin_trap();
  const std::string_view probe = bytes.substr(0, 64);
  if (const auto i = matchRule(rules, probe, probe)) {
    if (*i >= rules.size()) __builtin_trap();
    const auto folder = ruleFolder("/data/", rules[*i]);
    if (!folder || folder->find("/../") != std::string::npos) __builtin_trap();
  }
  return 0;
}
