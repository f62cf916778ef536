/*
 * Builds, parses and reorders the "\"Name\" <address>" lines of the sending identities.
 */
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

std::string_view identityAddress(std::string_view line) {
  const std::size_t open = line.rfind('<');
  if (open == std::string_view::npos) return line;
  const std::size_t close = line.find('>', open);
  // For "\"A\" <a@b>" this gives a@b; when no '>' follows the '<', it gives the rest of the line.
  return line.substr(open + 1, close == std::string_view::npos ? std::string_view::npos : close - open - 1);
}

bool isAcceptableIdentityName(std::string_view displayName) {
  return displayName.find_first_of("\"<>@,;") == std::string_view::npos;
}

void makePreferredIdentity(IdentityList& identities, std::size_t index) {
  // Index 0 and out-of-range indexes change nothing; the other identities keep their relative
  // order.
  if (index == 0 || index >= identities.size()) return;
  std::string moved = std::move(identities[index]);
  identities.erase(identities.begin() + static_cast<std::ptrdiff_t>(index));
  identities.insert(identities.begin(), std::move(moved));
}

}  // namespace plumeroc::config
