#pragma once
// Texts of the activity log and its menu (cp1252).
#include <string_view>

namespace plumeroc::app::texts {

inline constexpr std::string_view kLogArrow = " ----> ";
inline constexpr std::string_view kLoadingTotalLog = "Chargement du Log total";
inline constexpr std::string_view kTotalLogLoaded = "Chargement du Log total -> termin\xE9";
inline constexpr std::string_view kLogDeleted = "Log supprim\xE9";
inline constexpr std::string_view kLogFileName = "LOG.OVT";

}  // namespace plumeroc::app::texts
