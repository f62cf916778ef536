#pragma once
// Dates of message headers ("Tue, 9 Dec 2026 14:05:09 +0100" and the variants mail programs
// really write).
#include <ctime>
#include <string_view>

namespace plumeroc::mail {

// The moment the date stands for (seconds since 1970, UTC), or 0 when the text is absent or cannot
// be read. Accepted: an optional weekday, day month year (the month as a name in any case, the
// year in two or four digits), hh:mm or hh:mm:ss, and a zone as +hhmm/-hhmm, a name (UT, GMT,
// EST ... PDT, Z) or none (taken as UTC); a comment in parentheses is ignored. Also
// "yyyy-mm-dd hh:mm:ss" and asctime's "Tue Dec  9 14:05:09 2026".
std::time_t parseInternetDate(std::string_view text);

}  // namespace plumeroc::mail
