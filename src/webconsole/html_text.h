#pragma once
// Values put into the console's pages: as HTML text, and as a link's query value.
#include <string>
#include <string_view>

namespace plumeroc::webconsole {

// & < > " ' as character references, so that a value shows as the text it is (a subject holding
// "<script>" included) and cannot end an attribute.
std::string escapeHtml(std::string_view value);

// A value for a link's query: every byte but letters, digits, "-", ".", "_", "~" and "/" as
// "%XX" (upper-case hexadecimal), which decodeForm turns back into the same bytes.
std::string encodeQueryValue(std::string_view value);

}  // namespace plumeroc::webconsole
