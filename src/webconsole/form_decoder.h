#pragma once
// The form data of the console's requests (application/x-www-form-urlencoded as browsers send it
// from the console's pages, and the query strings of its links), read as the pages expect it.
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace plumeroc::webconsole {

// Decodes an encoded form text: "%0D%0A" gives CR LF, "&" a line break (CR LF), "+" a blank, "%XX"
// the cp1252 character of the two hexadecimal digits (either case); an escape whose two characters
// are not both hexadecimal, or that the text cuts short, vanishes, and so does a NUL ("%00" or
// the byte itself).
std::string decodeForm(std::string_view encoded);

// The values of fields taken by position from a raw body: each value is the text after its name
// and "=" (only their length counts, given for each field) up to the next "&", still encoded.
// Fields past the end of the body are empty.
std::vector<std::string> positionalValues(std::string_view body, std::initializer_list<std::size_t> nameLengths);

// The value a link's query carries: the query less its first 4 characters ("dir=", "per="), decoded.
std::string queryValue(std::string_view query);

// The raw value of one named parameter of a query ("" when absent).
std::string queryParameter(std::string_view query, std::string_view name);

// The decoded form's lines, split at CR LF (a lone CR or LF ends a line too).
std::vector<std::string> formLines(std::string_view decoded);

}  // namespace plumeroc::webconsole
