#pragma once
// The texts of the setup from an address in the account dialog and the configuration wizard.
#include <string_view>

namespace plumeroc::ui::texts {

inline constexpr std::string_view kDiscoveryAddress = "Adresse \xE9""lectronique :";
inline constexpr std::string_view kDiscoveryFind = "Trouver les serveurs\x85";
inline constexpr std::string_view kDiscoverySearching = "Recherche des serveurs en cours\x85";
inline constexpr std::string_view kDiscoveryFound = "Serveurs trouv\xE9""s (";
inline constexpr std::string_view kDiscoveryFoundEnd = ")";

}  // namespace plumeroc::ui::texts
