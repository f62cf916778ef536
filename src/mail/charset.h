#pragma once
// Text in any character set the system knows, turned into cp1252 for the fields that hold it.
#include <optional>
#include <string>
#include <string_view>

namespace plumeroc::mail {

// Converts bytes in the named charset to cp1252 ("?" for what cp1252 lacks or what is not valid
// in the charset). Nothing when the charset is unknown.
std::optional<std::string> toCp1252(std::string_view bytes, std::string_view charset);

}  // namespace plumeroc::mail
