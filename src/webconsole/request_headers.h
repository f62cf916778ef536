#pragma once
// The request header fields the console reads itself: Basic credentials and the session cookie.
#include <string>
#include <string_view>

namespace plumeroc::webconsole {

// "user:password" of an "Authorization: Basic ..." value, or "" when it is not one.
std::string basicCredentials(std::string_view authorization);

// The value of one cookie of a Cookie field ("" when absent).
std::string cookieValue(std::string_view header, std::string_view name);

}  // namespace plumeroc::webconsole
