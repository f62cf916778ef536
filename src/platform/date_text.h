#pragma once
// The date text of the program: "dd/mm/yyyy hh:mm:ss" in local time (19 characters). It is the
// date shown in lists, written in log lines and part of message keys and file names.
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace plumeroc::platform {

std::string dateText(std::time_t when);
// "dd/mm/yyyy" alone.
std::string shortDateText(std::time_t when);
std::string nowDateText();

// Reads "dd/mm/yyyy" with an optional " hh:mm:ss" (local time); nothing when malformed.
std::optional<std::time_t> parseDateText(std::string_view text);

}  // namespace plumeroc::platform
