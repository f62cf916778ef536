#pragma once
// The extra sending identities (ConfSmtp.cof): one line each, "\"Name\" <address>"; the first
// is the preferred one.
#include <string>
#include <string_view>
#include <vector>

namespace plumeroc::config {

using IdentityList = std::vector<std::string>;

std::string identityLine(std::string_view displayName, std::string_view address);
// The address of an identity line: between its last '<' and the '>' after it (the whole line
// when it has none).
std::string_view identityAddress(std::string_view line);
// The name field is emptied as soon as it holds one of " < > @ , ;
bool isAcceptableIdentityName(std::string_view displayName);
// Moves the identity to the first place.
void makePreferredIdentity(IdentityList& identities, std::size_t index);

}  // namespace plumeroc::config
