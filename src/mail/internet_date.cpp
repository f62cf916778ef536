/*
 * Turns a header date into seconds since 1970 UTC. tokens splits the text on blanks and commas and
 * drops parenthesized comments. parseInternetDate then picks the day, month, year, clock and zone
 * from fixed positions, using a small reader for each part, and assemble checks the calendar date
 * and converts it through a day count. Text that starts "yyyy-mm-dd" goes to parseIsoLike instead,
 * and any failure gives 0.
 */
#include "mail/internet_date.h"

#include <optional>
#include <string>
#include <vector>

#include "text/case.h"

namespace plumeroc::mail {
namespace {

std::vector<std::string_view> tokens(std::string_view s) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == ',' || s[i] == '\r' || s[i] == '\n')) ++i;
    if (i >= s.size()) break;
    if (s[i] == '(') {  // comment, e.g. "(CET)"
      const std::size_t close = s.find(')', i);
      i = close == std::string_view::npos ? s.size() : close + 1;
      continue;
    }
    std::size_t j = i;
    while (j < s.size() && s[j] != ' ' && s[j] != '\t' && s[j] != ',' && s[j] != '(' && s[j] != '\r' && s[j] != '\n') ++j;
    out.push_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

std::optional<int> number(std::string_view s) {
  // At most nine digits, so the value always fits in an int.
  if (s.empty() || s.size() > 9) return std::nullopt;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v;
}

// Only the first three letters count, so "December" and "dec" both give 12.
std::optional<int> month(std::string_view s) {
  static constexpr std::string_view names[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                               "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  if (s.size() < 3) return std::nullopt;
  for (int m = 0; m < 12; ++m)
    if (text::equalsIgnoreCase(s.substr(0, 3), names[m])) return m + 1;
  return std::nullopt;
}

bool isWeekday(std::string_view s) {
  static constexpr std::string_view names[] = {"MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"};
  if (s.size() < 3) return false;
  for (auto n : names)
    if (text::equalsIgnoreCase(s.substr(0, 3), n)) return true;
  return false;
}

// Offset east of UTC in seconds.
std::optional<long> zoneOffset(std::string_view z) {
  // +hhmm or +hh:mm: "+0130" gives 130, so 1 * 3600 + 30 * 60 = 5400 seconds.
  if ((z.size() == 5 || z.size() == 6) && (z[0] == '+' || z[0] == '-')) {
    std::string digits(z.substr(1));
    if (digits.size() == 5 && digits[2] == ':') digits.erase(2, 1);
    const auto n = number(digits);
    if (!n || digits.size() != 4) return std::nullopt;
    const long seconds = (*n / 100) * 3600L + (*n % 100) * 60L;
    return z[0] == '-' ? -seconds : seconds;
  }
  static constexpr struct {
    std::string_view name;
    int hours;
  } named[] = {{"UT", 0},   {"UTC", 0},  {"GMT", 0},  {"Z", 0},    {"EST", -5}, {"EDT", -4}, {"CST", -6},
               {"CDT", -5}, {"MST", -7}, {"MDT", -6}, {"PST", -8}, {"PDT", -7}, {"CET", 1},  {"CEST", 2}};
  for (const auto& n : named)
    if (text::equalsIgnoreCase(z, n.name)) return n.hours * 3600L;
  return std::nullopt;
}

bool readClock(std::string_view s, int& h, int& m, int& sec) {
  const std::size_t c1 = s.find(':');
  if (c1 == std::string_view::npos) return false;
  const std::size_t c2 = s.find(':', c1 + 1);
  const auto hh = number(s.substr(0, c1));
  const auto mm = number(s.substr(c1 + 1, c2 == std::string_view::npos ? std::string_view::npos : c2 - c1 - 1));
  const auto ss = c2 == std::string_view::npos ? std::optional<int>(0) : number(s.substr(c2 + 1));
  // Seconds may be 60 for a leap second; with no second colon, "14:05" reads as 14:05:00.
  if (!hh || !mm || !ss || *hh > 23 || *mm > 59 || *ss > 60) return false;
  h = *hh, m = *mm, sec = *ss;
  return true;
}

int fullYear(std::string_view token, int y) {
  // Two digits: under 50 is 20xx, else 19xx ("99" is 1999); three digits add 1900 ("126" is 2026).
  if (token.size() <= 2) return y < 50 ? 2000 + y : 1900 + y;
  if (token.size() == 3) return 1900 + y;
  return y;
}

// Days from 1970-01-01 to the civil date (proleptic Gregorian).
long daysFromCivil(int y, int m, int d) {
  // Counts years from March so that a leap day ends the year. An era is 400 years, 146097 days,
  // and 719468 is the day count of 1970-01-01. So 1970-01-01 gives y = 1969, doy = 306, doe =
  // 135080, and 4 * 146097 + 135080 - 719468 = 0.
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153L * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

std::time_t assemble(int y, int mo, int d, int h, int mi, int s, long offset) {
  static constexpr int monthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Years before 1970, impossible days and a 29 February outside a leap year give 0, as does any
  // moment at or before the epoch once the offset is taken off.
  if (y < 1970 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > monthDays[mo - 1]) return 0;
  if (mo == 2 && d == 29 && !((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return 0;
  // The offset is subtracted: 14:05 at +0100 is 13:05 UTC.
  const long long t = daysFromCivil(y, mo, d) * 86400LL + h * 3600LL + mi * 60LL + s - offset;
  return t > 0 ? static_cast<std::time_t>(t) : 0;
}

// "yyyy-mm-dd hh:mm[:ss]" (also with a "T").
std::time_t parseIsoLike(std::string_view s) {
  if (s.size() < 10 || s[4] != '-' || s[7] != '-') return 0;
  const auto y = number(s.substr(0, 4)), m = number(s.substr(5, 2)), d = number(s.substr(8, 2));
  if (!y || !m || !d) return 0;
  int h = 0, mi = 0, sec = 0;
  long offset = 0;
  // Index 10 is the blank or 'T'; a zone that is given but cannot be read makes the whole date
  // fail.
  if (s.size() > 10) {
    const auto rest = tokens(s.substr(11));
    if (rest.empty() || !readClock(rest[0], h, mi, sec)) return 0;
    if (rest.size() > 1) {
      const auto z = zoneOffset(rest[1]);
      if (!z) return 0;
      offset = *z;
    }
  }
  return assemble(*y, *m, *d, h, mi, sec, offset);
}

}  // namespace

std::time_t parseInternetDate(std::string_view text) {
  // "09-Dec-2026" (an old Usenet form): the dashes between the day, month and year are blanks.
  std::string spaced(text);
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  const auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  for (std::size_t k = 1; k + 1 < spaced.size(); ++k)
    if (spaced[k] == '-' && ((isDigit(spaced[k - 1]) && isLetter(spaced[k + 1])) ||
                             (isLetter(spaced[k - 1]) && isDigit(spaced[k + 1]))))
      spaced[k] = ' ';
  // text now views spaced, so the positions found in it below match the edited copy.
  text = spaced;
  auto t = tokens(text);
  if (t.empty()) return 0;
  // Only the ISO form has '-' at index 4 of a first token this long; the dash rewrite above leaves
  // digit-dash-digit untouched.
  if (t[0].size() >= 10 && t[0][4] == '-') return parseIsoLike(text.substr(text.find(t[0])));
  std::size_t i = 0;
  if (isWeekday(t[0]) && !number(t[0])) ++i;
  if (i + 3 > t.size()) return 0;

  std::optional<int> day, mon, year;
  int h = 0, mi = 0, sec = 0;
  std::string_view yearToken;
  bool clockRead = false;
  // E.g. "Tue, 9 Dec 2026 14:05:09 +0100": the weekday is skipped and "9" is no month, so the
  // result is day 9, month 12, year 2026, then the clock and +0100.
  if (const auto m = month(t[i])) {
    // asctime: "Dec 9 14:05:09 2026"
    mon = m;
    day = number(t[i + 1]);
    if (i + 3 < t.size() && readClock(t[i + 2], h, mi, sec)) {
      clockRead = true;
      yearToken = t[i + 3];
      i += 4;
    } else {
      yearToken = t[i + 2];
      i += 3;
    }
  } else {
    day = number(t[i]);
    mon = month(t[i + 1]);
    yearToken = t[i + 2];
    i += 3;
  }
  year = number(yearToken);
  if (!day || !mon || !year) return 0;
  if (!clockRead) {
    if (i >= t.size() || !readClock(t[i], h, mi, sec)) return 0;
    ++i;
  }
  long offset = 0;
  if (i < t.size()) {
    // An unknown zone is not an error: the time is taken as UTC.
    if (const auto z = zoneOffset(t[i])) offset = *z;
  }
  return assemble(fullYear(yearToken, *year), *mon, *day, h, mi, sec, offset);
}

}  // namespace plumeroc::mail
