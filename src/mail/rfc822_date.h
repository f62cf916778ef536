#pragma once
// The Date line of a header block: written in English with the local offset from GMT, read in
// any of the forms mail programs send (RFC 822 and 2822 with their obsolete forms, and the
// asctime form some old programs use).
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace plumeroc::mail {

// "Wed, 9 Dec 2026 14:05:09 +0100": day name, day, month name, year, time, local offset.
std::string formatRfc822Date(std::time_t when);

// The moment a Date value names; nothing when it names none (missing day, month, year or time,
// a value out of range).
std::optional<std::time_t> parseRfc822Date(std::string_view value);

}  // namespace plumeroc::mail
