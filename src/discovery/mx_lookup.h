#pragma once
// The domain's mail exchangers (DNS MX through the C resolver), for providers that host the mail
// of domains that are not theirs: their autoconfig document is under the MX host's domain.
#include <string>
#include <string_view>
#include <vector>

namespace plumeroc::discovery {

// The MX hosts of `domain`, best preference first, in lower case without the final dot; empty
// when there are none or the lookup fails (the search then goes on with guesses).
std::vector<std::string> lookUpMx(std::string_view domain);

// The domain a host was registered under: its last two labels, or three under the usual
// second-level labels of country domains ("co.uk", "com.au"...). "mx1.mail.example.co.uk" gives
// "example.co.uk".
std::string registeredDomain(std::string_view host);

}  // namespace plumeroc::discovery
