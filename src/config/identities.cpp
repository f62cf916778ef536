#include "config/identities.h"

namespace plumeroc::config {

std::string identityLine(std::string_view displayName, std::string_view address) {
  std::string line = "\"";
  line += displayName;
  line += "\" <";
  line += address;
  line += '>';
  return line;
}

bool isAcceptableIdentityName(std::string_view displayName) {
  return displayName.find_first_of("\"<>@,;") == std::string_view::npos;
}

void makePreferredIdentity(IdentityList& identities, std::size_t index) {
  if (index == 0 || index >= identities.size()) return;
  std::string moved = std::move(identities[index]);
  identities.erase(identities.begin() + static_cast<std::ptrdiff_t>(index));
  identities.insert(identities.begin(), std::move(moved));
}

}  // namespace plumeroc::config
