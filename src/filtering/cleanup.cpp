/*
 * Decides whether the automatic clean-up takes a stored message and names the archive folder it
 * goes to. CleanupFacts holds the date and sender text, built either from a database line or from
 * a container header. shouldTake tests the settings, the exemption list and the contact book,
 * using ageInDays, which compares local wall-clock times built by localSeconds and daysFromCivil.
 * archiveFolderName expands the folder pattern, and saveCleanupSettings writes Confnett.cof before
 * the configuration.
 */
#include "filtering/cleanup.h"

#include <cstdlib>

#include "config/text_list_file.h"
#include "platform/date_text.h"
#include "text/case.h"
#include "text/name_filters.h"

namespace plumeroc::filtering {
namespace {

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
long long daysFromCivil(long long y, unsigned m, unsigned d) {
  // The year is counted from March, so January and February belong to the year before and a leap
  // day falls at its end. For 1970-01-01: y = 1969, doy = 306, era = 4, yoe = 369, doe = 135080,
  // and 4 * 146097 + 135080 - 719468 = 0.
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // The month shift is done in unsigned arithmetic: m - 3 wraps back to the right value, so March
  // gives 0 and January (m + 9 = 10) gives 306.
  const unsigned doy = (153 * (m + (m > 2 ? static_cast<unsigned>(-3) : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

// The local wall-clock date-time as seconds: differences of these are what the user's calendar
// and clock show, whatever daylight saving did in between.
long long localSeconds(std::time_t when) {
  std::tm tm{};
  localtime_r(&when, &tm);
  const long long days = daysFromCivil(tm.tm_year + 1900LL, static_cast<unsigned>(tm.tm_mon + 1),
                                       static_cast<unsigned>(tm.tm_mday));
  return days * 86400 + tm.tm_hour * 3600LL + tm.tm_min * 60LL + tm.tm_sec;
}

void replaceAll(std::string& s, std::string_view from, std::string_view to) {
  // The search resumes after the inserted text, so a replacement that itself contains the pattern
  // (a sender written "%expediteur%") is not expanded again.
  for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
}

}  // namespace

std::optional<CleanupFacts> CleanupFacts::fromDatabaseLine(std::string_view dateText, std::string_view senderText) {
  const auto date = platform::parseDateText(dateText);
  if (!date) return std::nullopt;
  // A database line carries one sender text, so it serves both for the exemption tests and for the
  // folder name.
  return CleanupFacts{*date, std::string(senderText), std::string(senderText)};
}

CleanupFacts CleanupFacts::fromHeader(std::time_t date, std::string_view fromText, std::string_view address) {
  return CleanupFacts{date, std::string(fromText), std::string(address)};
}

long long ageInDays(std::time_t messageDate, std::time_t now) {
  // The absolute value makes a date in the future age the same way as one in the past. The
  // division truncates, so 47 hours of local clock time give 1 day.
  return std::llabs(localSeconds(now) - localSeconds(messageDate)) / 86400;
}

bool shouldTake(const config::Settings& settings, const text::MatchList& exemptions,
                const contacts::ContactBook& contacts, std::size_t storedCount, const CleanupFacts& facts,
                std::time_t now) {
  if (settings.cleanupMode != 0) return false;
  // An age equal to the limit stays: with a limit of 30, a message 30 days old stays and one 31
  // days old is taken.
  if (ageInDays(facts.date, now) <= settings.cleanupAgeDays) return false;
  // A negative minimum switches the count test off; the cast to size_t happens only after the
  // value is known to be non-negative.
  if (settings.cleanupMinimumCount >= 0 && storedCount <= static_cast<std::size_t>(settings.cleanupMinimumCount))
    return false;
  // The sender is uppercased once, and both exemption tests receive this uppercase form.
  const std::string sender = text::toUpperCp1252(facts.senderText);
  if (settings.cleanupSparesListedAddresses && exemptions.anyOccursIn(sender)) return false;
  if (settings.cleanupSparesContacts && contacts.knowsUpperSender(sender)) return false;
  return true;
}

std::string archiveFolderName(std::string_view pattern, std::string_view sender, std::time_t today) {
  std::string name(pattern);
  replaceAll(name, "%expediteur%", sender);
  // This runs after the sender replacement, so a "%date%" brought in by the sender text also
  // becomes today's date.
  replaceAll(name, "%date%", platform::shortDateText(today));
  name = std::string(text::trim(text::blankFilter(name)));
  // This test runs after the filter and the trim, so it sees the final name.
  if (name == "." || name == "..") name.clear();
  return name;
}

bool addExemption(std::vector<std::string>& exemptions, std::string_view typed) {
  if (text::trim(typed).empty()) return false;
  exemptions.emplace_back(typed);
  return true;
}

void saveCleanupSettings(const config::ConfigFiles& files, config::Configuration& configuration) {
  // Confnett.cof comes first; a throw here returns before saveConfiguration runs.
  config::saveTextList(files.path("Confnett.cof"), configuration.cleanupExceptions);
  config::saveConfiguration(files, configuration);
}

}  // namespace plumeroc::filtering
