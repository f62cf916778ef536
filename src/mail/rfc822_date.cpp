/*
 * Reads and writes the value of a Date header line. formatRfc822Date renders a local time, taking
 * the offset from tm_gmtoff. parseRfc822Date first lets tokens clean the value: comments are
 * dropped, and commas and Usenet dashes become blanks. It then sorts each token by its shape: a
 * time holds a colon, an offset starts with a sign, digits are a day or a year, and words are a
 * month or a zone. Finally it checks the ranges and turns the civil date, less the offset, into
 * seconds since 1970.
 */
#include "mail/rfc822_date.h"

#include <array>
#include <cstdio>
#include <vector>

#include "text/case.h"

namespace plumeroc::mail {
namespace {

// kDays is indexed by tm_wday and kMonths by tm_mon when writing; when reading, a month word is
// matched against kMonths by prefix.
constexpr std::array<std::string_view, 7> kDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

struct Zone {
  std::string_view name;
  int minutes;
};
// Zone abbreviations with their offsets in minutes east of GMT, matched without regard to case; a
// word not listed here leaves the offset at 0.
constexpr std::array<Zone, 16> kZones = {{{"UT", 0},
                                          {"UTC", 0},
                                          {"GMT", 0},
                                          {"Z", 0},
                                          {"EST", -300},
                                          {"EDT", -240},
                                          {"CST", -360},
                                          {"CDT", -300},
                                          {"MST", -420},
                                          {"MDT", -360},
                                          {"PST", -480},
                                          {"PDT", -420},
                                          {"CET", 60},
                                          {"CEST", 120},
                                          {"MET", 60},
                                          {"MEST", 120}}};

// An empty text is not a number, so "14::09" or a trailing colon fails parseTime.
bool allDigits(std::string_view s) {
  if (s.empty()) return false;
  for (const char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// There is no overflow check; every caller first checks for digits and a length of at most four,
// so n stays below 10000.
int number(std::string_view s) {
  int n = 0;
  for (const char c : s) n = n * 10 + (c - '0');
  return n;
}

// Gregorian rule: 1900 is not a leap year, 2000 is.
bool isLeap(long long y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// m must be 1 to 12; parseRfc822Date only calls this with a month taken from a kMonths index.
int daysInMonth(long long y, int m) {
  static constexpr int kLength[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && isLeap(y) ? 29 : kLength[m - 1];
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
long long daysFromCivil(long long y, int m, int d) {
  // The year is counted from March so that a leap day falls at its end. Example 1970-01-01:
  // y=1969, era=4, yoe=369, doy=306, doe=135080; 4*146097+135080-719468 = 0.
  y -= m <= 2 ? 1 : 0;
  // Rounds toward minus infinity for years before 0, so that yoe stays in 0..399.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  const long long doy = (153LL * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// Comments in parentheses (nested) go; commas separate like blanks.
std::vector<std::string_view> tokens(std::string_view value, std::string& storage) {
  // The returned views point into storage, so the caller's string must outlive them and must not
  // change while they are used.
  storage.clear();
  int depth = 0;
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  const auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    // Nesting is counted. A ")" with no open comment is kept as an ordinary character.
    if (c == '(') ++depth;
    else if (c == ')' && depth > 0) --depth;
    else if (depth > 0) continue;
    // "09-Dec-2026", an old Usenet form: the dashes between day, month and year separate.
    else if (c == '-' && i > 0 && i + 1 < value.size() &&
             ((isDigit(value[i - 1]) && isLetter(value[i + 1])) || (isLetter(value[i - 1]) && isDigit(value[i + 1]))))
      storage += ' ';
    else storage += (c == ',' || c == '\t' || c == '\r' || c == '\n') ? ' ' : c;
  }
  // The second pass splits on blanks; runs of blanks give no empty tokens, so every token has at
  // least one character.
  std::vector<std::string_view> out;
  const std::string_view s = storage;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && s[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < s.size() && s[i] != ' ') ++i;
    if (i > start) out.push_back(s.substr(start, i - start));
  }
  return out;
}

// Only called with a token holding a colon. "H:M" or "H:M:S", one or two digits each, with the
// seconds 0 when missing: "9:5" gives 9, 5, 0. "14:05:09:00" fails, because "09:00" is not all
// digits. 60 seconds is allowed for a leap second.
bool parseTime(std::string_view t, int& h, int& m, int& sec) {
  const std::size_t c1 = t.find(':');
  const std::size_t c2 = t.find(':', c1 + 1);
  const std::string_view hs = t.substr(0, c1);
  const std::string_view ms = t.substr(c1 + 1, c2 == std::string_view::npos ? std::string_view::npos : c2 - c1 - 1);
  const std::string_view ss = c2 == std::string_view::npos ? std::string_view("0") : t.substr(c2 + 1);
  if (!allDigits(hs) || !allDigits(ms) || !allDigits(ss) || hs.size() > 2 || ms.size() > 2 || ss.size() > 2)
    return false;
  h = number(hs);
  m = number(ms);
  sec = number(ss);
  return h <= 23 && m <= 59 && sec <= 60;
}

// Exactly a sign and four digits: "-0130" gives -90 minutes, and "+100" or "+01:00" fail.
bool parseOffset(std::string_view t, int& minutes) {
  if (t.size() != 5 || (t[0] != '+' && t[0] != '-') || !allDigits(t.substr(1))) return false;
  const int h = number(t.substr(1, 2));
  const int m = number(t.substr(3, 2));
  if (h > 23 || m > 59) return false;
  minutes = (t[0] == '-' ? -1 : 1) * (h * 60 + m);
  return true;
}

}  // namespace

// The % 7 and % 12 keep the table indices in range. An offset of -330 minutes is written "-0530",
// as the sign and then the hours and minutes of its absolute value.
std::string formatRfc822Date(std::time_t when) {
  std::tm tm{};
  localtime_r(&when, &tm);
  const long offset = tm.tm_gmtoff / 60;
  const long absOffset = offset < 0 ? -offset : offset;
  char buf[96];
  std::snprintf(buf, sizeof buf, "%s, %d %s %d %02d:%02d:%02d %c%02ld%02ld",
                std::string(kDays[static_cast<std::size_t>(tm.tm_wday % 7)]).c_str(), tm.tm_mday,
                std::string(kMonths[static_cast<std::size_t>(tm.tm_mon % 12)]).c_str(), tm.tm_year + 1900,
                tm.tm_hour, tm.tm_min, tm.tm_sec, offset < 0 ? '-' : '+', absOffset / 60, absOffset % 60);
  return buf;
}

// Fields left at -1 were not seen; minute and second default to 0, and a missing zone means GMT.
std::optional<std::time_t> parseRfc822Date(std::string_view value) {
  std::string storage;
  int day = -1, month = -1, hour = -1, minute = 0, second = 0, offset = 0;
  long long year = -1;
  for (std::string_view t : tokens(value, storage)) {
    // A second time token rejects the whole value, because hour is then already set.
    if (t.find(':') != std::string_view::npos) {
      // A zone glued to the time: "14:05:09+0100".
      const std::size_t sign = t.find_first_of("+-");
      if (sign != std::string_view::npos) {
        if (!parseOffset(t.substr(sign), offset)) return std::nullopt;
        t = t.substr(0, sign);
      }
      // hour >= 0 here means a time was already read.
      if (hour >= 0 || !parseTime(t, hour, minute, second)) return std::nullopt;
    } else if (t[0] == '+' || t[0] == '-') {
      if (!parseOffset(t, offset)) return std::nullopt;
    } else if (allDigits(t)) {
      // At most four digits, which also keeps number from overflowing.
      if (t.size() > 4) return std::nullopt;
      const int n = number(t);
      // The first number of one or two digits is the day, and the next number is the year,
      // wherever each stands, so the asctime form "Dec 9 ... 2026" works too. A third number
      // rejects the value.
      if (day < 0 && t.size() <= 2) {
        day = n;
      } else if (year < 0) {
        // Three digits count from 1900 ("126" gives 2026); two digits below 50 count from 2000
        // ("26" gives 2026), otherwise from 1900 ("99" gives 1999).
        year = t.size() == 4 ? n : (t.size() == 3 ? 1900 + n : (n < 50 ? 2000 + n : 1900 + n));
      } else {
        return std::nullopt;
      }
    } else {
      bool known = false;
      // A word of three letters or more that starts with a month name is that month, so "Dec" and
      // "December" both match. A second month word rejects the value.
      for (std::size_t m = 0; m < kMonths.size() && !known; ++m)
        if (t.size() >= 3 && text::startsWithIgnoreCase(t, kMonths[m])) {
          if (month >= 0) return std::nullopt;
          month = static_cast<int>(m) + 1;
          known = true;
        }
      // Only a word that was not a month can be a zone; a later zone word overrides an earlier
      // offset.
      for (const auto& zone : kZones)
        if (!known && text::equalsIgnoreCase(t, zone.name)) {
          offset = zone.minutes;
          known = true;
        }
      // Day names, military zones (read as GMT, as RFC 2822 advises) and other words are skipped.
    }
  }
  // The day is checked against the real month length, so "29 Feb 2025" fails while "29 Feb 2024"
  // passes.
  if (day < 1 || month < 1 || year < 1900 || year > 9999 || hour < 0 || day > daysInMonth(year, month))
    return std::nullopt;
  if (second == 60) second = 59;  // a leap second names the last second of its minute
  // Local time minus the offset gives GMT: 14:05 at +0100 (offset 60) becomes 13:05 GMT.
  const long long seconds = daysFromCivil(year, month, day) * 86400LL + hour * 3600LL + minute * 60LL + second -
                            offset * 60LL;
  return static_cast<std::time_t>(seconds);
}

}  // namespace plumeroc::mail
